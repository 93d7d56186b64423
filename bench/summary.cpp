// Turns bench/run.sh's records into markdown tables. Each record is one line
//   SIZE ROUND PROGRAM KEY VALUE
// (PROGRAM is a label such as floor2_paced). Every ratio is taken inside one round, between runs
// made side by side, and the table shows the median over the rounds with the lowest and highest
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
#include <vector>

namespace {

using Key = std::tuple<std::string, int, std::string, std::string>;  // size, round, program, key

struct Records {
    std::map<Key, double> values;
    std::vector<std::string> sizes;  // in the order they were run
    std::map<std::string, std::set<int>> rounds;

    std::optional<double> Get(const std::string& size, int round, const std::string& program,
                              const std::string& key) const {
        auto it = values.find({size, round, program, key});
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
};

bool Load(const char* path, Records& records) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string size, program, key;
        int round = 0;
        double value = 0;
        if (!(fields >> size >> round >> program >> key >> value)) continue;  // not a record
        records.values[{size, round, program, key}] = value;
        if (std::find(records.sizes.begin(), records.sizes.end(), size) == records.sizes.end())
            records.sizes.push_back(size);
        records.rounds[size].insert(round);
    }
    return true;
}

// A quantity of one round; nullopt when a run of that round is missing or failed.
using Measure = std::function<std::optional<double>(const std::string& size, int round)>;

struct Stats {
    int count = 0;
    double median = NAN, low = NAN, high = NAN;
};

Stats Over(const Records& r, const std::string& size, const Measure& measure) {
    std::vector<double> values;
    for (int round : r.rounds.at(size))
        if (auto v = measure(size, round); v && std::isfinite(*v)) values.push_back(*v);
    Stats s;
    s.count = static_cast<int>(values.size());
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.low = values.front();
    s.high = values.back();
    return s;
}

std::string Cell(const Stats& s, const char* format) {
    if (s.count == 0) return "n/a";
    char text[128];
    char full[160];
    std::snprintf(full, sizeof full, "%s [%s–%s]", format, format, format);
    std::snprintf(text, sizeof text, full, s.median, s.low, s.high);
    return text;
}

}  // namespace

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

    auto get = [&r](const std::string& size, int round, const char* program, const char* key) {
        return r.Get(size, round, program, key);
    };
    auto ratio = [](std::optional<double> a, std::optional<double> b) -> std::optional<double> {
        if (!a || !b || *b == 0) return std::nullopt;
        return *a / *b;
    };
    auto rate = [&](const std::string& s, int k, const char* program, const char* amount, const char* per) {
        return ratio(get(s, k, program, amount), get(s, k, program, per));
    };

    const Measure frame2 = [&](auto& s, int k) {
        return ratio(get(s, k, "saver", "frame_ms"), get(s, k, "floor2", "frame_ms"));
    };
    const Measure frame1 = [&](auto& s, int k) {
        return ratio(get(s, k, "saver", "frame_ms"), get(s, k, "floor1", "frame_ms"));
    };
    // CPU seconds per wall second of the whole process, lumiko /s against floor 2 run as long.
    const Measure cpuWhole = [&](auto& s, int k) {
        return ratio(rate(s, k, "lumiko_paced", "cpu_s", "wall_s"), rate(s, k, "floor2_paced", "cpu_s", "wall_s"));
    };
    // The same inside the paced loop only (saver_paced against floor 2's loop).
    const Measure cpuLoop = [&](auto& s, int k) {
        return ratio(rate(s, k, "saver_paced", "loop_cpu_s", "seconds"),
                     rate(s, k, "floor2_paced", "loop_cpu_s", "seconds"));
    };
    const Measure cpuPerFrame = [&](auto& s, int k) {
        return ratio(rate(s, k, "saver_paced", "loop_cpu_s", "frames"),
                     rate(s, k, "floor2_paced", "loop_cpu_s", "frames"));
    };
    const Measure ticksFloor2 = [&](auto& s, int k) { return rate(s, k, "floor2_paced", "ticks", "seconds"); };
    const Measure ticksSaver = [&](auto& s, int k) { return rate(s, k, "saver_paced", "ticks", "seconds"); };
    const Measure framesSaver = [&](auto& s, int k) { return rate(s, k, "saver_paced", "frames", "seconds"); };
    const Measure startup = [&](auto& s, int k) {
        return ratio(get(s, k, "saver_startup", "startup_ms"), get(s, k, "floor2_startup", "startup_ms"));
    };
    const Measure load = [&](auto& s, int k) { return get(s, k, "machine", "load1"); };
    const Measure rss = [&](auto& s, int k) {
        return ratio(get(s, k, "lumiko_paced", "maxrss_kb"), get(s, k, "floor2_paced", "maxrss_kb"));
    };

    std::printf("### Saver against the floors (median of per-round ratios [lowest–highest round])\n\n");
    std::printf("| size | rounds | frame / floor 2 | frame / floor 1 | CPU per wall s / floor 2 (lumiko /s) "
                "| CPU per wall s / floor 2 (loop only) | CPU per frame / floor 2 | ticks/s floor 2 "
                "| ticks/s saver | frames/s saver | start-up / floor 2 | peak RSS / floor 2 | load (1 min) |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (auto& s : r.sizes) {
        std::printf("| %s | %zu | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", s.c_str(), r.rounds[s].size(),
                    Cell(Over(r, s, frame2), "%.3f").c_str(), Cell(Over(r, s, frame1), "%.2f").c_str(),
                    Cell(Over(r, s, cpuWhole), "%.3f").c_str(), Cell(Over(r, s, cpuLoop), "%.3f").c_str(),
                    Cell(Over(r, s, cpuPerFrame), "%.3f").c_str(), Cell(Over(r, s, ticksFloor2), "%.1f").c_str(),
                    Cell(Over(r, s, ticksSaver), "%.1f").c_str(), Cell(Over(r, s, framesSaver), "%.1f").c_str(),
                    Cell(Over(r, s, startup), "%.3f").c_str(), Cell(Over(r, s, rss), "%.3f").c_str(),
                    Cell(Over(r, s, load), "%.1f").c_str());
    }

    struct Target {
        const char* name;
        const Measure* measure;
        double limit;
    };
    const Target targets[] = {{"frame <= 1.05 x floor 2", &frame2, 1.05},
                              {"CPU (lumiko /s) <= 1.05 x floor 2", &cpuWhole, 1.05},
                              {"start-up <= 1.10 x floor 2", &startup, 1.10},
                              {"peak RSS <= 1.05 x floor 2", &rss, 1.05}};
    std::printf("\n### Targets (on the median)\n\n| target |");
    for (auto& s : r.sizes) std::printf(" %s |", s.c_str());
    std::printf("\n|---|");
    for (std::size_t i = 0; i < r.sizes.size(); ++i) std::printf("---|");
    std::printf("\n");
    for (auto& t : targets) {
        std::printf("| %s |", t.name);
        for (auto& s : r.sizes) {
            Stats st = Over(r, s, *t.measure);
            if (st.count == 0) std::printf(" n/a |");
            else std::printf(" %s (%.3f) |", st.median <= t.limit ? "met" : "missed", st.median);
        }
        std::printf("\n");
    }

    // Where floor 2's frame goes, as shares of its own frame in the same round.
    const Measure clearSwap = [&](auto& s, int k) {
        return ratio(get(s, k, "floor1", "frame_ms"), get(s, k, "floor2", "frame_ms"));
    };
    const Measure tiny = [&](auto& s, int k) {
        return ratio(get(s, k, "floor2_tiny", "frame_ms"), get(s, k, "floor2", "frame_ms"));
    };
    const Measure notex = [&](auto& s, int k) {
        return ratio(get(s, k, "floor2_notex", "frame_ms"), get(s, k, "floor2", "frame_ms"));
    };
    auto splitShare = [&](const char* part) -> Measure {
        return [&, part](auto& s, int k) -> std::optional<double> {
            auto calls = get(s, k, "floor2_split", "calls_ms");
            auto finish = get(s, k, "floor2_split", "finish_ms");
            auto swap = get(s, k, "floor2_split", "swap_ms");
            if (!calls || !finish || !swap) return std::nullopt;
            return ratio(get(s, k, "floor2_split", part), *calls + *finish + *swap);
        };
    };
    std::printf("\n### Where floor 2's frame goes on this renderer (shares of floor 2's frame, same round)\n\n");
    std::printf("| size | clear + swap only (floor 1) | 16 x 16 viewport | no texturing | split: GL calls "
                "| split: glFinish (rasterising, texturing) | split: swap (image to the X server) |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (auto& s : r.sizes) {
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", s.c_str(), Cell(Over(r, s, clearSwap), "%.2f").c_str(),
                    Cell(Over(r, s, tiny), "%.2f").c_str(), Cell(Over(r, s, notex), "%.2f").c_str(),
                    Cell(Over(r, s, splitShare("calls_ms")), "%.2f").c_str(),
                    Cell(Over(r, s, splitShare("finish_ms")), "%.2f").c_str(),
                    Cell(Over(r, s, splitShare("swap_ms")), "%.2f").c_str());
    }
    return 0;
}
