// The README's X11 recipe, run as it writes it, with the seat left idle: xset gives the X server's
// idle time, xss-lock starts the locker (i3lock, or xsecurelock as the README's comment says) when
// the server's screen saver comes on, and xautolock starts `lumiko /s`. Its times are shortened:
// xautolock's shortest, one minute, for the saver, and for the lock 70 s (it comes over the running
// saver) or 5 s (it is up when the saver starts). The lock shows whole with the input, and the saver
// ends with status 0; the lines are read from the README itself, so they cannot drift apart.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/Backdrop.h"
#include "support/ReadmeRecipes.h"
#include "support/ScreenPictures.h"
#include "support/TempDir.h"
#include "support/TestSupport.h"
#include "support/WaitUntil.h"
#include "support/WindowManagers.h"
#include "support/XServers.h"

namespace {

using namespace std::chrono_literals;
using testsupport::KeyboardHeldElsewhere;
using testsupport::Process;
using testsupport::WaitUntil;
using testsupport::XServer;

constexpr int kWidth = 1024, kHeight = 768;

// The README's X11 recipe (`<!-- recipe: xss-lock -->`): its three lines, without their comments
// and trailing "&"; the second line's comment names the other locker.
struct Recipe {
    std::string xset, xssLock, otherXssLock, xautolock;
};

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t&");
    const auto last = text.find_last_not_of(" \t&");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

Recipe ReadRecipe() {
    std::istringstream lines(testsupport::ReadmeRecipe("xss-lock"));
    Recipe recipe;
    for (std::string line; std::getline(lines, line);) {
        const auto hash = line.find('#');
        const std::string command = Trim(line.substr(0, hash));
        const std::string comment = hash == std::string::npos ? "" : line.substr(hash + 1);
        if (command.rfind("xset ", 0) == 0) recipe.xset = command;
        if (command.rfind("xss-lock ", 0) == 0) {
            recipe.xssLock = command;
            const auto other = comment.find("or:");
            if (other != std::string::npos) recipe.otherXssLock = Trim(comment.substr(other + 3));
        }
        if (command.rfind("xautolock ", 0) == 0) recipe.xautolock = command;
    }
    return recipe;
}

enum class Order { LockOverTheSaver, LockFirst };

struct Case {
    std::string manager;
    bool otherLocker;  // the README's alternative (xsecurelock) instead of i3lock
    Order order;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.manager << ", " << (c.otherLocker ? "xsecurelock" : "i3lock")
         << (c.order == Order::LockOverTheSaver ? ", the lock over the saver" : ", the lock first");
}

// What each locker shows while locked: i3lock's default grey, xsecurelock's blank.
unsigned long LockColour(const Case& c) { return c.otherLocker ? 0x000000 : 0xA3A3A3; }

// The locker outlives xss-lock, which aborts once it has started it. While this lives, orphans
// come to the test (a subreaper); at the end the lockers among them end with SIGTERM, as an unlock
// would end them, before the X server goes: xsecurelock then takes its helpers with it, which
// would otherwise hold the test's output open.
class AdoptedLockers {
public:
    AdoptedLockers() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~AdoptedLockers() {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::ifstream stat(entry.path() / "stat");
            std::string pid, name, state;
            long parent = 0;
            if (!(stat >> pid >> name >> state >> parent) || parent != getpid()) continue;
            if (name != "(xsecurelock)" && name != "(i3lock)") continue;
            const pid_t child = std::stoi(pid);
            kill(child, SIGTERM);
            WaitUntil([&] { return waitpid(child, nullptr, WNOHANG) != 0; }, 30s);
        }
        prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
};

class ReadmeRecipe : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        for (const char* tool : {"xss-lock", "xautolock", "xsecurelock", "i3lock", "xset"})
            if (std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) != 0)
                GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
    }

    // One of the recipe's lines, run by the shell with the test's `lumiko` first on PATH.
    std::unique_ptr<Process> Run(const std::string& line) {
        return std::make_unique<Process>(std::vector<std::string>{"/bin/sh", "-c", "PATH=" + dir_.path() + ":$PATH; exec " + line});
    }

    // `lumiko` as the recipe names it: the built program, noting each start and each end's status.
    void PutLumikoOnPath() {
        const std::string script = dir_ / "lumiko";
        std::ofstream(script) << "#!/bin/sh\necho started >> " << (dir_ / "runs") << "\n\"" << LUMIKO_BINARY
                              << "\" \"$@\"\necho \"ended $?\" >> " << (dir_ / "runs") << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    std::string SaverRuns() const { return testsupport::ReadFile(dir_ / "runs"); }

    testsupport::TempDir dir_;
};

TEST_P(ReadmeRecipe, TheLockShowsWithTheInputAndTheSaverEnds) {
    const Recipe recipe = ReadRecipe();
    ASSERT_FALSE(recipe.xset.empty() || recipe.xssLock.empty() || recipe.otherXssLock.empty() || recipe.xautolock.empty())
        << "the README's X11 recipe";
    const Case& c = GetParam();
    const std::string lockSeconds = c.order == Order::LockOverTheSaver ? "70" : "5";
    const std::string xset = std::regex_replace(recipe.xset, std::regex(R"(^xset s \d+)"), "xset s " + lockSeconds);
    const std::string xautolock = std::regex_replace(recipe.xautolock, std::regex(R"(-time \d+)"), "-time 1");

    XServer server(XServer::Xvfb(std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24"));
    ASSERT_TRUE(server.Started()) << server.Log();
    testsupport::OnServer on(server.Display());
    ASSERT_TRUE(on.Open());
    AdoptedLockers lockers;
    testsupport::Backdrop backdrop;
    testsupport::WindowManager manager(c.manager);
    ASSERT_TRUE(manager.Started()) << manager.Problem();
    PutLumikoOnPath();

    auto lockShows = [&] {
        const testsupport::Image screen = testsupport::GrabScreen(0, 0, kWidth, kHeight);
        return testsupport::FindColour(screen, kWidth, LockColour(c), {{0, 0, kWidth, kHeight}}).pixels ==
               static_cast<long>(kWidth) * kHeight;
    };
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };

    ASSERT_EQ(Run(xset)->WaitFor(30000) ? 0 : -1, 0);
    auto xssLock = Run(c.otherLocker ? recipe.otherXssLock : recipe.xssLock);
    auto autolock = Run(xautolock);

    if (c.order == Order::LockOverTheSaver) {
        ASSERT_TRUE(WaitUntil([&] {
            if (SaverRuns().empty()) return false;
            const testsupport::Image screen = testsupport::GrabScreen(0, 0, kWidth, kHeight);
            return testsupport::FindColour(screen, kWidth, backdrop.Colour(), {{0, 0, kWidth, kHeight}}).Nowhere() &&
                   testsupport::MeasureArea(screen, kWidth, {0, 0, kWidth, kHeight}).pixels > 1000;
        }, 150s)) << "the saver never showed: " << SaverRuns() << autolock->Stderr();
        std::printf("saver seen after %.1f s\n", seconds());
    }
    // The saver (over the lock or under it) ends with status 0; then the lock shows whole, with the
    // keyboard (the saver's own grab would count as held elsewhere while it runs).
    ASSERT_TRUE(WaitUntil([&] { return SaverRuns().find("ended") != std::string::npos; }, 150s))
        << "the saver never ran or still runs: " << SaverRuns();
    EXPECT_EQ(SaverRuns().substr(0, std::string("started\nended 0\n").size()), "started\nended 0\n");
    std::printf("saver ended after %.1f s\n", seconds());
    ASSERT_TRUE(WaitUntil([&] { return lockShows() && KeyboardHeldElsewhere(); }, 150s))
        << "the lock never showed whole; saver: " << SaverRuns() << "; xss-lock: " << xssLock->Stderr();
    std::printf("lock seen whole after %.1f s (the X server's idle time: %s s)\n", seconds(), lockSeconds.c_str());

    // The user comes back: a key is the lock's (it draws its prompt), and the lock stays.
    ASSERT_EQ(testsupport::Xdotool("key x"), 0);
    EXPECT_TRUE(WaitUntil([&] {
        const testsupport::Image screen = testsupport::GrabScreen(0, 0, kWidth, kHeight);
        return testsupport::FindColour(screen, kWidth, LockColour(c), {{0, 0, kWidth, kHeight}}).pixels >=
                   static_cast<long>(kWidth) * kHeight * 9 / 10 &&
               KeyboardHeldElsewhere();
    }, 30s)) << "the lock went";
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const std::string manager : {"openbox", "i3"})
        for (bool other : {false, true})
            for (Order order : {Order::LockOverTheSaver, Order::LockFirst}) cases.push_back({manager, other, order});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(X11, ReadmeRecipe, testing::ValuesIn(Cases()), [](const testing::TestParamInfo<Case>& info) {
    return info.param.manager + (info.param.otherLocker ? "_xsecurelock" : "_i3lock") +
           (info.param.order == Order::LockOverTheSaver ? "_OverTheSaver" : "_First");
});

}  // namespace
