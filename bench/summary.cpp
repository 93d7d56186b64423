// Turns bench/run.sh's records into markdown tables. Each record is one line
//   SIZE ROUND PROGRAM KEY VALUE
// (PROGRAM is a label such as floor2_paced). Every ratio is taken inside one round, between runs
// made side by side, and a cell shows the median over the rounds with the lowest and highest
// round in brackets, so the spread shows how noisy the machine was.
//   bench_summary RECORDS
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Key = std::tuple<std::string, int, std::string, std::string>;  // size, round, program, key

// Load fills the three members together, so each name in sizes has an entry in rounds with at
// least one round. Over and PrintTable rely on that when they call rounds.at, which throws for an
// unknown size.
struct Records {
    // A later line with the same size, round, program and key replaces the earlier value.
    std::map<Key, double> values;
    std::vector<std::string> sizes;  // in the order they were run
    std::map<std::string, std::set<int>> rounds;

    // A missing value comes back as nullopt, not 0, so that a run that left no record drops out of
    // the statistics and doesn't pull the median down.
    std::optional<double> Get(const std::string& size, int round, const std::string& program,
                              const std::string& key) const {
        auto it = values.find({size, round, program, key});
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
};

// Fails only when the file cannot be opened. A file without a single usable line still loads, and
// main catches that case by the empty sizes.
bool Load(const char* path, Records& records) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string size, program, key;
        int round = 0;
        double value = 0;
        // A line with fewer than five fields, or with a round or value that doesn't start as a
        // number, is skipped whole. Text after the value is ignored.
        if (!(fields >> size >> round >> program >> key >> value)) continue;  // not a record
        records.values[{size, round, program, key}] = value;
        // The linear search keeps the order of first appearance, which a set would lose: sorted as
        // text, 1920x1080 comes before 800x600.
        if (std::find(records.sizes.begin(), records.sizes.end(), size) == records.sizes.end())
            records.sizes.push_back(size);
        records.rounds[size].insert(round);
    }
    return true;
}

// A quantity of one round; nullopt when a run of that round is missing or failed.
using Measure = std::function<std::optional<double>(const std::string& size, int round)>;

// With count 0 the three figures stay NaN, so callers test count before they print or compare.
struct Stats {
    int count = 0;
    double median = NAN, low = NAN, high = NAN;
};

// Evaluates the measure once per recorded round of this size and only then takes the median, so
// values of different rounds never meet inside one ratio.
Stats Over(const Records& r, const std::string& size, const Measure& measure) {
    std::vector<double> values;
    // Rounds without a value are left out, so count can be lower than the number of rounds. NaN
    // must not reach the sort, whose ordering it would break.
    for (int round : r.rounds.at(size))
        if (auto v = measure(size, round); v && std::isfinite(*v)) values.push_back(*v);
    Stats s;
    s.count = static_cast<int>(values.size());
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // For 1.02, 1.04, 1.10 this picks index 1, 1.04; for 1.00, 1.02, 1.04, 1.10 it averages
    // indexes 1 and 2 to 1.03.
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.low = values.front();
    s.high = values.back();
    return s;
}

std::string Cell(const Stats& s, int decimals) {
    if (s.count == 0) return "n/a";
    char text[128];
    std::snprintf(text, sizeof text, "%.*f [%.*f–%.*f]", decimals, s.median, decimals, s.low, decimals, s.high);
    return text;
}

struct Column {
    const char* header;
    Measure measure;
    int decimals;
};

void PrintTable(const Records& r, const char* title, const std::vector<Column>& columns) {
    std::printf("### %s\n\n| size | rounds |", title);
    for (auto& c : columns) std::printf(" %s |", c.header);
    std::printf("\n|---|---|");
    for (std::size_t i = 0; i < columns.size(); ++i) std::printf("---|");
    std::printf("\n");
    for (auto& size : r.sizes) {
        // This counts the rounds with any record for the size; a cell beside it may rest on fewer.
        std::printf("| %s | %zu |", size.c_str(), r.rounds.at(size).size());
        for (auto& c : columns) std::printf(" %s |", Cell(Over(r, size, c.measure), c.decimals).c_str());
        std::printf("\n");
    }
    std::printf("\n");
}

}  // namespace

// Returns 2 for wrong arguments or an unreadable file and 1 when there are no records. A missed
// target shows only in the table and still returns 0.
int main(int argc, char** argv) {
    Records r;
    if (argc != 2 || !Load(argv[1], r)) {
        std::fprintf(stderr, "usage: bench_summary RECORDS\n");
        return 2;
    }
    if (r.sizes.empty()) {
        std::fprintf(stderr, "bench_summary: no records in %s\n", argv[1]);
        return 1;
    }

    // The returned measure refers to r and keeps the two name pointers, so r must outlive it; the
    // names passed here are string literals.
    auto value = [&r](const char* program, const char* key) -> Measure {
        return [&r, program, key](const std::string& s, int k) { return r.Get(s, k, program, key); };
    };
    // Holds copies of both measures, so temporaries can be passed and ratios nested. A slowdown
    // that hits a whole round cancels out: 2.1 / 2.0 and 4.2 / 4.0 both give 1.05. A zero divisor
    // counts as a missing value.
    auto ratio = [](Measure a, Measure b) -> Measure {
        return [a, b](const std::string& s, int k) -> std::optional<double> {
            auto x = a(s, k), y = b(s, k);
            if (!x || !y || *y == 0) return std::nullopt;
            return *x / *y;
        };
    };
    auto per = [&](const char* program, const char* amount, const char* unit) {
        return ratio(value(program, amount), value(program, unit));
    };

    const Measure frame2 = ratio(value("saver", "frame_ms"), value("floor2", "frame_ms"));
    // Dividing by each run's own wall time first makes runs of unequal length comparable: 0.6 s in
    // 10 s against 0.25 s in 5 s is 0.06 / 0.05 = 1.2.
    const Measure cpuWhole = ratio(per("lumiko_paced", "cpu_s", "wall_s"), per("floor2_paced", "cpu_s", "wall_s"));
    const Measure startup = ratio(value("saver_startup", "startup_ms"), value("floor2_startup", "startup_ms"));
    const Measure rss = ratio(value("lumiko_paced", "maxrss_kb"), value("floor2_paced", "maxrss_kb"));

    std::printf("Each cell: the median over the rounds of a ratio taken inside one round [lowest–highest round].\n\n");
    PrintTable(r, "Frames drawn back to back",
               {{"saver / floor 2 (mean)", frame2, 3},
                {"saver / floor 2 (fastest 10 frames)",
                 ratio(value("saver", "frame_best_ms"), value("floor2", "frame_best_ms")), 3},
                {"saver / floor 1 (mean)", ratio(value("saver", "frame_ms"), value("floor1", "frame_ms")), 2},
                {"machine load (1 min)", value("machine", "load1"), 1}});
    // The last three columns are rates of a single program, not ratios between two.
    PrintTable(r, "Running on the 10 ms timer",
               {{"CPU per wall s: lumiko /s / floor 2 (whole processes)", cpuWhole, 3},
                {"CPU per wall s: saver loop / floor 2 loop",
                 ratio(per("saver_paced", "loop_cpu_s", "seconds"), per("floor2_paced", "loop_cpu_s", "seconds")), 3},
                {"CPU per frame: saver / floor 2",
                 ratio(per("saver_paced", "loop_cpu_s", "frames"), per("floor2_paced", "loop_cpu_s", "frames")), 3},
                {"ticks/s floor 2", per("floor2_paced", "ticks", "seconds"), 1},
                {"ticks/s saver", per("saver_paced", "ticks", "seconds"), 1},
                {"frames/s saver", per("saver_paced", "frames", "seconds"), 1}});
    PrintTable(r, "Start-up and memory",
               {{"start-up to the first frame: saver / floor 2", startup, 3},
                {"peak RSS: lumiko /s / floor 2", rss, 3}});

    // The measure is pointed to, not copied, so it has to be one of main's named measures and not
    // a temporary.
    struct Target {
        const char* name;
        const Measure* measure;
        double limit;
    };
    const Target targets[] = {{"frame <= 1.05 x floor 2", &frame2, 1.05},
                              {"CPU (lumiko /s) <= 1.05 x floor 2", &cpuWhole, 1.05},
                              {"start-up <= 1.10 x floor 2", &startup, 1.10},
                              {"peak RSS <= 1.05 x floor 2", &rss, 1.05}};
    std::printf("### Targets (on the medians)\n\n| target |");
    for (auto& s : r.sizes) std::printf(" %s |", s.c_str());
    std::printf("\n|---|");
    for (std::size_t i = 0; i < r.sizes.size(); ++i) std::printf("---|");
    std::printf("\n");
    for (auto& t : targets) {
        std::printf("| %s |", t.name);
        for (auto& s : r.sizes) {
            // The verdict uses the unrounded median and the limit itself still passes: with a
            // limit of 1.05, a median of 1.0504 prints as missed (1.050).
            Stats st = Over(r, s, *t.measure);
            if (st.count == 0) std::printf(" n/a |");
            else std::printf(" %s (%.3f) |", st.median <= t.limit ? "met" : "missed", st.median);
        }
        std::printf("\n");
    }
    std::printf("\n");

    // Where floor 2's frame goes, as shares of its own frame in the same round.
    auto splitShare = [&](const char* part) -> Measure {
        // part is captured by value because splitShare's parameter is gone by the time the measure
        // runs. All three timings must be present even for one share, since each is needed for the
        // total.
        return [&, part](const std::string& s, int k) -> std::optional<double> {
            auto calls = r.Get(s, k, "floor2_split", "calls_ms");
            auto finish = r.Get(s, k, "floor2_split", "finish_ms");
            auto swap = r.Get(s, k, "floor2_split", "swap_ms");
            auto mine = r.Get(s, k, "floor2_split", part);
            if (!calls || !finish || !swap || !mine) return std::nullopt;
            // Timings of 2, 5 and 3 ms give shares of 0.2, 0.5 and 0.3. If all three are zero the
            // result is NaN, which Over discards.
            return *mine / (*calls + *finish + *swap);
        };
    };
    // The first three columns divide by floor2's separately recorded frame_ms, while the last
    // three divide by floor2_split's own total. Only those last three add up to 1 within a round,
    // and their medians need not.
    PrintTable(r, "Where floor 2's frame goes (shares of floor 2's frame in the same round)",
               {{"clear + swap only (floor 1)", ratio(value("floor1", "frame_ms"), value("floor2", "frame_ms")), 2},
                {"16 x 16 viewport", ratio(value("floor2_tiny", "frame_ms"), value("floor2", "frame_ms")), 2},
                {"no texturing", ratio(value("floor2_notex", "frame_ms"), value("floor2", "frame_ms")), 2},
                {"timed apart: GL calls", splitShare("calls_ms"), 2},
                {"timed apart: glFinish (rasterising, texturing)", splitShare("finish_ms"), 2},
                {"timed apart: swap (image to the X server)", splitShare("swap_ms"), 2}});
    return 0;
}
