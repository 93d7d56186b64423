// The saver never stands between the user and the lock screen on sway 1.7 (two outputs, the
// background magenta): swaylock started while `lumiko /s` runs, or before it, on a seat with a
// keyboard and a pointer (moved over the saver or never moved) and on one with a keyboard alone.
// The lock is what both outputs show, a key typed then is the lock's (it draws its indicator), and
// the saver ends with status 0, never seen over the lock. And swayidle runs the README's own recipes
// (their timeouts shortened, the seat left idle): the saver comes, then the lock over it.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/Commands.h"
#include "support/ReadmeRecipes.h"
#include "support/SaverOnDesktop.h"
#include "support/ScreenPictures.h"
#include "support/Sway.h"
#include "support/TempDir.h"
#include "support/TestSupport.h"
#include "support/WaitUntil.h"

namespace {

using testsupport::IsColour;
using testsupport::kDesktopLimit;
using testsupport::Picture;
using testsupport::Process;
using testsupport::Rgb;
using testsupport::SwaySession;
using testsupport::WaitUntil;
using Clock = std::chrono::steady_clock;

const std::vector<std::string> kOutputs = {"HEADLESS-1", "HEADLESS-2"};

bool AllOf(const Picture& p, unsigned long colour) {
    if (p.Empty()) return false;
    for (const Rgb& pixel : p.pixels)
        if (!IsColour(pixel, colour)) return false;
    return true;
}

// Every output shows only `colour`.
bool Shows(const SwaySession& sway, unsigned long colour) {
    for (const std::string& output : kOutputs)
        if (!AllOf(sway.Screenshot(output), colour)) return false;
    return true;
}

// The lock, shown, draws its indicator when a key is typed at it: the key was the lock's.
void ExpectTheLockTakesAKey(const SwaySession& sway, Process& lock, unsigned long colour) {
    ASSERT_TRUE(lock.Running()) << lock.Stderr();
    ASSERT_TRUE(sway.TypeKey("a"));
    EXPECT_TRUE(WaitUntil([&] { return !AllOf(sway.Screenshot(kOutputs[0]), colour); }, kDesktopLimit))
        << "the lock shows no indicator after a key: the key went elsewhere";
    EXPECT_TRUE(lock.Running()) << "a key at the lock unlocked it: " << lock.Stderr();
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

enum class Seat { KeyboardAndPointerMoved, KeyboardAndPointerUnmoved, KeyboardAlone };
enum class Order { LockerAfterSaver, LockerBeforeSaver };

struct Case {
    Seat seat;
    Order order;
};

std::string SeatName(Seat seat) {
    switch (seat) {
        case Seat::KeyboardAndPointerMoved: return "KeyboardAndPointerMoved";
        case Seat::KeyboardAndPointerUnmoved: return "KeyboardAndPointerUnmoved";
        case Seat::KeyboardAlone: return "KeyboardAlone";
    }
    return "";
}

std::string CaseName(const Case& c) {
    return SeatName(c.seat) + (c.order == Order::LockerAfterSaver ? "_LockerAfterSaver" : "_LockerBeforeSaver");
}

void PrintTo(const Case& c, std::ostream* out) { *out << CaseName(c); }

SwaySession::Options OptionsFor(Seat seat) {
    SwaySession::Options options;
    options.pointer = seat != Seat::KeyboardAlone;
    return options;
}

// The pointer over the saver's second output, as a user's hand on the mouse.
void MovePointerOverTheSaver(const SwaySession& sway, Seat seat) {
    if (seat == Seat::KeyboardAndPointerMoved) {
        ASSERT_TRUE(sway.PointerMoveTo(1024 + 400, 300));
    }
}

#define START_SWAY(sway, options)                                                    \
    if (auto why = SwaySession::Missing(); !why.empty()) GTEST_SKIP() << why;        \
    if (testsupport::Which("swaylock").empty()) GTEST_SKIP() << "swaylock is not installed"; \
    SwaySession sway({{1024, 768}, {800, 600}}, options);                            \
    ASSERT_TRUE(sway.Ready()) << sway.Log()

constexpr unsigned long kLockColour = 0x00FF00;

class LockScreen : public ::testing::TestWithParam<Case> {};

TEST_P(LockScreen, ShowsOnEveryOutputTakesTheKeysAndTheSaverEnds) {
    const Case c = GetParam();
    START_SWAY(sway, OptionsFor(c.seat));
    const std::vector<std::string> lockArgv = {testsupport::Which("swaylock"), "-c", "00ff00"};
    std::unique_ptr<Process> saver, lock;
    if (c.order == Order::LockerAfterSaver) {
        saver = testsupport::StartSaverOn(sway, kOutputs[1], testsupport::kSwayBackground);
        ASSERT_TRUE(saver->Running()) << saver->Stderr();
        MovePointerOverTheSaver(sway, c.seat);
        const auto start = Clock::now();
        lock = sway.Start(lockArgv);
        ASSERT_TRUE(WaitUntil([&] { return !lock->Running() || Shows(sway, kLockColour); }, kDesktopLimit))
            << "the lock's colour is not what every output shows (the saver "
            << (saver->Running() ? "runs" : "ended") << "): " << saver->Stderr();
        std::cout << "[ measured ] " << CaseName(c) << ": the lock seen on both outputs after "
                  << MillisecondsSince(start) << " ms\n";
        ASSERT_TRUE(saver->WaitFor(60000)) << "the saver still runs under the lock";
    } else {
        lock = sway.Start(lockArgv);
        ASSERT_TRUE(WaitUntil([&] { return !lock->Running() || Shows(sway, kLockColour); }, kDesktopLimit))
            << lock->Stderr();
        ASSERT_TRUE(lock->Running()) << lock->Stderr();
        const auto start = Clock::now();
        saver = sway.Start({LUMIKO_BINARY, "/s"});
        MovePointerOverTheSaver(sway, c.seat);
        // Never seen: every picture taken while it runs is the lock's alone.
        while (saver->Running() && Clock::now() - start < kDesktopLimit)
            ASSERT_TRUE(Shows(sway, kLockColour)) << "the saver shows over the lock";
        ASSERT_TRUE(saver->WaitFor(1000)) << "the saver still runs under the lock";
        std::cout << "[ measured ] " << CaseName(c) << ": the saver started under the lock ended after "
                  << MillisecondsSince(start) << " ms\n";
        EXPECT_TRUE(Shows(sway, kLockColour));
    }
    EXPECT_EQ(saver->exitStatus, 0);
    EXPECT_EQ(saver->termSignal, 0);
    EXPECT_EQ(saver->Stderr(), "");
    ExpectTheLockTakesAKey(sway, *lock, kLockColour);
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (Order order : {Order::LockerAfterSaver, Order::LockerBeforeSaver})
        for (Seat seat : {Seat::KeyboardAndPointerMoved, Seat::KeyboardAndPointerUnmoved, Seat::KeyboardAlone})
            cases.push_back({seat, order});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(LockersOnSway, LockScreen, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return CaseName(info.param); });

// --- swayidle, as the README's Locking section writes it

// The line with its timeouts shortened: the first to 2 seconds, each later one 4 seconds after.
std::string Shortened(const std::string& line) {
    static const std::regex timeout("timeout [0-9]+");
    std::string out;
    int seconds = 2;
    auto begin = std::sregex_iterator(line.begin(), line.end(), timeout);
    std::size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        out += line.substr(last, it->position() - last) + "timeout " + std::to_string(seconds);
        seconds += 4;
        last = it->position() + it->length();
    }
    return out + line.substr(last);
}

// The programs named `name` running in `sway`'s session (their XDG_RUNTIME_DIR its own).
std::vector<pid_t> SessionProcesses(const SwaySession& sway, const std::string& name) {
    const std::string runtime = "XDG_RUNTIME_DIR=" + sway.Env().at("XDG_RUNTIME_DIR");
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        const std::string dir = std::string("/proc/") + entry->d_name;
        std::ifstream comm(dir + "/comm"), stat(dir + "/stat");
        std::string command, statLine;
        if (!std::getline(comm, command) || command != name || !std::getline(stat, statLine)) continue;
        const std::size_t close = statLine.rfind(')');
        if (close == std::string::npos || statLine.compare(close + 2, 1, "Z") == 0) continue;  // a zombie is gone
        std::ifstream environ(dir + "/environ");
        std::stringstream all;
        all << environ.rdbuf();
        std::string variable;
        while (std::getline(all, variable, '\0'))
            if (variable == runtime) found.push_back(pid);
    }
    closedir(proc);
    return found;
}

constexpr unsigned long kSwaylockDefaultColour = 0xFFFFFF;

class IdleRecipe : public ::testing::TestWithParam<bool> {};

// Left idle, the seat (a keyboard alone) gets the saver, then the lock over it on both outputs;
// the saver is gone and the lock takes the keys.
TEST_P(IdleRecipe, TheSaverComesThenTheLockOverIt) {
    const bool waits = GetParam();
    if (testsupport::Which("swayidle").empty()) GTEST_SKIP() << "swayidle is not installed";
    std::string recipe = testsupport::ReadmeRecipe(waits ? "swayidle" : "swayidle-without-w");
    if (!recipe.empty() && recipe.back() == '\n') recipe.pop_back();
    ASSERT_FALSE(recipe.empty() || recipe.find('\n') != std::string::npos)
        << "the README's swayidle recipe " << (waits ? "with" : "without") << " -w is not one line: " << recipe;
    ASSERT_EQ(recipe.find(" -w ") != std::string::npos, waits) << recipe;
    START_SWAY(sway, SwaySession::Options());
    const std::string line = Shortened(recipe);
    std::cout << "[ running  ] " << line << "\n";
    // `lumiko` is the program built here; swaylock without a configuration of the user's.
    const std::string app = LUMIKO_BINARY;
    std::vector<std::string> env = sway.Environment();
    for (std::string& e : env)
        if (e.rfind("PATH=", 0) == 0) e = "PATH=" + app.substr(0, app.rfind('/')) + ":" + e.substr(5);
    testsupport::TempDir home;
    env.push_back("HOME=" + home.path());
    env.push_back("XDG_CONFIG_HOME=" + home.path());
    Process idle({"/bin/sh", "-c", "exec " + line}, env);

    EXPECT_TRUE(WaitUntil([&] {
        const Picture p = sway.Screenshot(kOutputs[1]);
        return !idle.Running() || (!p.Empty() && IsColour(p.At(5, 5), 0x000000));
    }, kDesktopLimit)) << "the saver never came: " << idle.Stderr();
    EXPECT_FALSE(SessionProcesses(sway, "lumiko").empty()) << "no saver runs";
    const auto start = Clock::now();
    ASSERT_TRUE(WaitUntil([&] { return !idle.Running() || Shows(sway, kSwaylockDefaultColour); }, kDesktopLimit))
        << "the lock never showed on every output (" << SessionProcesses(sway, "lumiko").size()
        << " savers run): " << idle.Stderr();
    std::cout << "[ measured ] the lock seen on both outputs " << MillisecondsSince(start)
              << " ms after the saver was\n";
    EXPECT_TRUE(WaitUntil([&] { return SessionProcesses(sway, "lumiko").empty(); }, kDesktopLimit))
        << "a saver still runs under the lock";
    // swaylock -f goes to the background once locked (with its password checker, a second
    // process of the same name): they are not the Process's to end.
    const std::vector<pid_t> locks = SessionProcesses(sway, "swaylock");
    ASSERT_FALSE(locks.empty());
    ASSERT_TRUE(sway.TypeKey("a"));
    EXPECT_TRUE(WaitUntil([&] { return !AllOf(sway.Screenshot(kOutputs[0]), kSwaylockDefaultColour); }, kDesktopLimit))
        << "the lock shows no indicator after a key: the key went elsewhere";
    for (pid_t lock : locks) {
        EXPECT_EQ(kill(lock, 0), 0) << "the lock ended";
        kill(lock, SIGTERM);
    }
}

INSTANTIATE_TEST_SUITE_P(LockersOnSway, IdleRecipe, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "SwayidleWaiting" : "SwayidleNotWaiting");
                         });

}  // namespace
