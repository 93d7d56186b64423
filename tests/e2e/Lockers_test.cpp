// The saver gives the screen and the input back to what has a better claim. Real screen lockers
// (Debian's xsecurelock and i3lock) started while `lumiko /s` runs, and before it, under openbox and
// i3 on two monitors with a magenta window under everything: the lock gets the keyboard and is what
// both monitors show, and the saver ends with status 0 without ever showing over it. And the
// termination signals end the saver as they end the other modes.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/Backdrop.h"
#include "support/ScreenPictures.h"
#include "support/TestSupport.h"
#include "support/TwoMonitors.h"
#include "support/WaitUntil.h"
#include "support/WindowManagers.h"
#include "support/XServers.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using testsupport::Geometry;
using testsupport::Image;
using testsupport::KeyboardHeldElsewhere;
using testsupport::Process;
using testsupport::WaitUntil;
using testsupport::XServer;

const Geometry& kLeft = testsupport::kLeftMonitor;
const Geometry& kRight = testsupport::kRightMonitor;
const int kDesktopWidth = testsupport::kTwoMonitorsWidth, kDesktopHeight = testsupport::kTwoMonitorsHeight;

Image Screen() { return testsupport::TwoMonitorsScreen(); }

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> all;
    for (char** e = environ; *e; ++e) all.emplace_back(*e);
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
}

struct Locker {
    std::string name;
    std::vector<std::string> argv;
    std::vector<std::string> environment;  // added to the test's own
    unsigned long colour;                  // what it shows while locked
};

const std::vector<Locker>& Lockers() {
    static const std::vector<Locker> lockers = {
        {"xsecurelock", {"/usr/bin/xsecurelock"}, {"XSECURELOCK_SAVER=saver_blank"}, 0x000000},
        {"i3lock", {"/usr/bin/i3lock", "-n", "-c", "00ff00"}, {}, 0x00FF00},
    };
    return lockers;
}

enum class Order { LockerAfterSaver, LockerBeforeSaver };

struct Case {
    std::string manager;
    Locker locker;
    Order order;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.manager << ", " << c.locker.name << (c.order == Order::LockerAfterSaver ? " after" : " before") << " the saver";
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.manager + "_" + info.param.locker.name + "_" +
           (info.param.order == Order::LockerAfterSaver ? "AfterSaver" : "BeforeSaver");
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const std::string manager : {"openbox", "i3"})
        for (const Locker& locker : Lockers())
            for (Order order : {Order::LockerAfterSaver, Order::LockerBeforeSaver}) cases.push_back({manager, locker, order});
    return cases;
}

class LockScreen : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        for (const char* tool : {"xsecurelock", "i3lock"})
            if (std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) != 0)
                GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
    }

    // The locker ends with SIGTERM, as an unlock would end it: xsecurelock then takes its helpers
    // with it (killed, it leaves them holding the test's output open).
    struct Running {
        std::unique_ptr<Process> process;
        ~Running() {
            if (process && process->Running() && kill(process->Pid(), SIGTERM) == 0) process->WaitFor(30000);
        }
        Process* operator->() const { return process.get(); }
    };
    void StartLocker(Running& locker) {
        const Locker& l = GetParam().locker;
        locker.process = std::make_unique<Process>(l.argv, EnvironmentWith(l.environment));
    }

    // Both monitors show nothing but the locker's own colour.
    bool LockShows() {
        const Image screen = Screen();
        const long all = static_cast<long>(kLeft.width) * kLeft.height + static_cast<long>(kRight.width) * kRight.height;
        return testsupport::FindColour(screen, kDesktopWidth, GetParam().locker.colour, {kLeft, kRight}).pixels == all;
    }
};

TEST_P(LockScreen, TheLockGetsTheInputAndTheScreenAndTheSaverEnds) {
    XServer host(XServer::Xvfb("1900x800x24"));
    ASSERT_TRUE(host.Started()) << host.Log();
    XServer nested(XServer::XephyrMonitors({"1024x768", "800x600"}), host.Display());
    ASSERT_TRUE(nested.Started()) << nested.Log();
    testsupport::OnServer on(nested.Display());
    ASSERT_TRUE(on.Open());
    testsupport::Backdrop backdrop;
    testsupport::WindowManager manager(GetParam().manager);
    ASSERT_TRUE(manager.Started()) << manager.Problem();
    Display* d = testsupport::TestDisplay();

    std::unique_ptr<Process> saver;
    Running locker;
    auto started = std::chrono::steady_clock::now();  // the second of the two programs
    auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
    if (GetParam().order == Order::LockerAfterSaver) {
        saver = std::make_unique<Process>(std::vector<std::string>{LUMIKO_BINARY, "/s"});
        ASSERT_TRUE(WaitUntil([&] {
            const Image screen = Screen();
            return testsupport::MeasureArea(screen, kDesktopWidth, kLeft).pixels > 1000 &&
                   testsupport::MeasureArea(screen, kDesktopWidth, kRight).pixels > 1000;
        }, 90s)) << "the saver shows its cubes first: " << saver->Stderr();
        started = std::chrono::steady_clock::now();
        StartLocker(locker);
    } else {
        StartLocker(locker);
        ASSERT_TRUE(WaitUntil([&] { return !locker->Running() || (LockShows() && KeyboardHeldElsewhere()); }, 60s));
        ASSERT_TRUE(locker->Running()) << locker->Stderr();
        // From here on every window mapped on the desktop is reported to the test.
        XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
        XSync(d, True);
        started = std::chrono::steady_clock::now();
        saver = std::make_unique<Process>(std::vector<std::string>{LUMIKO_BINARY, "/s"});
    }

    ASSERT_TRUE(saver->WaitFor(60000)) << "the saver still runs beside the lock";
    std::printf("the saver ended %.2f s after the %s started\n", since(),
                GetParam().order == Order::LockerAfterSaver ? "locker" : "saver");
    EXPECT_EQ(saver->exitStatus, 0) << saver->Stderr();
    EXPECT_EQ(saver->termSignal, 0);
    if (GetParam().order == Order::LockerBeforeSaver) {
        const long mapped = testsupport::MapsQueued(d);
        XSelectInput(d, DefaultRootWindow(d), NoEventMask);
        EXPECT_EQ(mapped, 0) << "the saver showed a window over the lock";
    }

    // The lock holds the input and shows on both monitors, with nothing of the desktop or the cube.
    EXPECT_TRUE(WaitUntil([&] { return !locker->Running() || (LockShows() && KeyboardHeldElsewhere()); }, 60s))
        << "the lock never showed whole";
    std::printf("the lock seen whole with the keyboard %.2f s after the second program started\n", since());
    ASSERT_TRUE(locker->Running()) << "the locker gave up: " << locker->Stderr();
    // A key now is the lock's (it shows its password prompt): the lock stays, with the input.
    ASSERT_EQ(testsupport::Xdotool("key x"), 0);
    EXPECT_FALSE(locker->WaitFor(500)) << locker->Stderr();
    EXPECT_TRUE(KeyboardHeldElsewhere());
}

INSTANTIATE_TEST_SUITE_P(Lockers, LockScreen, testing::ValuesIn(Cases()), CaseName);

// SIGTERM, SIGINT and SIGHUP (an idle tool ending the saver when the user comes back) end the
// saver with status 0, its window gone and the keyboard free for others.
class SaverSignal : public testing::TestWithParam<int> {};

TEST_P(SaverSignal, EndsItCleanly) {
    Process saver({LUMIKO_BINARY, "/s"});
    const Window window = testsupport::WaitForWindowByClass(testsupport::kProgramInstance, 30000);
    ASSERT_NE(window, 0u) << saver.Stderr();
    ASSERT_TRUE(WaitUntil([&] { return testsupport::FocusedWindow() == window; }, 30s));
    ASSERT_EQ(kill(saver.Pid(), GetParam()), 0);
    ASSERT_TRUE(saver.WaitFor(30000)) << "still running after the signal";
    EXPECT_EQ(saver.exitStatus, 0) << saver.Stderr();
    EXPECT_EQ(saver.termSignal, 0);
    EXPECT_EQ(testsupport::WaitForWindowByClass(testsupport::kProgramInstance, 0), 0u) << "a window was left";
    EXPECT_FALSE(KeyboardHeldElsewhere());
}

INSTANTIATE_TEST_SUITE_P(Signals, SaverSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : info.param == SIGINT ? "SIGINT" : "SIGHUP");
                         });

}  // namespace
