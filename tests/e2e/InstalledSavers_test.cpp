// The installed package run by the screen savers and lockers that find it where it is installed,
// each on two monitors of different sizes that every toolkit sees (Xvnc's RandR outputs: MATE
// makes one window per GTK monitor, xsecurelock one saver per RandR monitor) with a bright window
// under everything, started with the README's recipes as written:
//   MATE's screen saver (mate-screensaver 1.26), with its own session bus and settings (dconf, in
//   a home of the test's own), Lumiko chosen with the README's gsettings lines;
//   xsecurelock's XScreenSaver module, reading the README's ~/.xscreensaver line, started with
//   the README's lines.
// The package test installs the package and runs these (LUMIKO_PACKAGE_INSTALLED=1); without the
// package they are skipped.
#include <gtest/gtest.h>
// after gtest: Xlib's macros (None, Bool) would break its templates
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/Backdrop.h"
#include "support/Processes.h"
#include "support/ReadmeRecipes.h"
#include "support/ScreenPictures.h"
#include "support/TempDir.h"
#include "support/TestSupport.h"
#include "support/TwoMonitors.h"
#include "support/VncMonitors.h"
#include "support/XServers.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Geometry;
using testsupport::WaitUntil;

const char kEntry[] = "/usr/share/applications/screensavers/lumiko.desktop";
const char kLink[] = "/usr/libexec/xscreensaver/lumiko";
const std::vector<Geometry> kMonitors{testsupport::kLeftMonitor, testsupport::kRightMonitor};

// Skips when the package is not installed, unless the package test says it installed it (then
// what is missing is a fault).
#define SKIP_UNLESS_INSTALLED(path)                                                              \
    do {                                                                                        \
        const char* installed = std::getenv("LUMIKO_PACKAGE_INSTALLED");                        \
        if (access(path, R_OK) != 0 && !(installed && *installed))                              \
            GTEST_SKIP() << path << " is not installed: the package test installs it and runs this"; \
        ASSERT_EQ(access(path, R_OK), 0) << path << " is not installed";                        \
    } while (0)

// The lumiko programs running (not zombies) among the descendants of `ancestor`.
std::vector<pid_t> LumikoUnder(pid_t ancestor) {
    const std::vector<testsupport::ProcessEntry> all = testsupport::ListProcesses();
    std::vector<pid_t> family{ancestor}, found;
    for (std::size_t i = 0; i < family.size(); ++i)
        for (const testsupport::ProcessEntry& p : all)
            if (p.parent == family[i]) {
                family.push_back(p.pid);
                if (p.name == "lumiko" && p.state != 'Z') found.push_back(p.pid);
            }
    return found;
}

// Each monitor shows one lit cube in its middle, and the backdrop shows on neither; a screenshot
// goes to the build folder under `name`.
void ExpectOneCubeOnEachMonitor(const testsupport::Backdrop& backdrop, const std::string& name) {
    std::vector<testsupport::BrightArea> lit(kMonitors.size());
    testsupport::ColourSeen shown;
    const bool whole = WaitUntil(
        [&] {
            const testsupport::Image screen = testsupport::TwoMonitorsScreen();
            bool all = (shown = testsupport::FindColour(screen, testsupport::kTwoMonitorsWidth, backdrop.Colour(),
                                                        kMonitors))
                           .Nowhere();
            for (std::size_t i = 0; i < kMonitors.size(); ++i) {
                lit[i] = testsupport::MeasureArea(screen, testsupport::kTwoMonitorsWidth, kMonitors[i]);
                all = testsupport::OneCentredCube(lit[i], kMonitors[i].width, kMonitors[i].height) && all;
            }
            return all;
        },
        60s);
    const std::string shot = std::string(LUMIKO_BUILD_DIR) + "/" + name + "-two-monitors.png";
    testsupport::SaveScreenshot(shot);
    EXPECT_TRUE(whole) << "1024x768: " << lit[0].Describe() << "; 800x600: " << lit[1].Describe()
                       << "; backdrop: " << shown.Describe() << "; screenshot " << shot;
}

// Every lumiko it started got a host window to draw into.
void ExpectHosted(const std::vector<pid_t>& running) {
    for (pid_t pid : running) {
        bool hosted = false;
        for (const std::string& v : testsupport::ProcList(pid, "environ")) hosted = hosted || v.rfind("XSCREENSAVER_WINDOW=", 0) == 0;
        EXPECT_TRUE(hosted) << "lumiko " << pid << " got no XSCREENSAVER_WINDOW";
    }
}

void ExpectGone(const std::vector<pid_t>& running) {
    for (pid_t pid : running) {
        EXPECT_FALSE(testsupport::Alive(pid)) << "lumiko " << pid << " is left running";
        if (testsupport::Alive(pid)) kill(pid, SIGKILL);
    }
}

// A MATE session's pieces: a home with the settings' store, a session bus, and the environment
// every program of the session gets.
class MateSession {
public:
    bool Start(const std::string& display, std::string& problem) {
        const std::string runtime = home_ / "runtime";
        mkdir(runtime.c_str(), 0700);
        const std::string address = "unix:path=" + (home_ / "bus");
        // No accessibility bus: it would outlive the session.
        environment_ = {"HOME=" + home_.path(), "XDG_RUNTIME_DIR=" + runtime, "DISPLAY=" + display,
                        "DBUS_SESSION_BUS_ADDRESS=" + address, "PATH=/usr/local/bin:/usr/bin:/bin", "NO_AT_BRIDGE=1",
                        "LANG=C.UTF-8"};
        // The bus starts dconf's service, which keeps the settings under its HOME: the session's.
        bus_ = std::make_unique<testsupport::Process>(
            std::vector<std::string>{"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address},
            environment_);
        if (!WaitUntil([&] { return std::filesystem::exists(home_ / "bus") || bus_->Ended(); }, 30s) || bus_->Ended())
            return (problem = "no session bus: " + bus_->Stderr(), false);
        return true;
    }
    // Runs `command` with the shell (the programs it names found through PATH) in the session; its exit status (-1 when it hung).
    int Run(const std::string& command) {
        testsupport::Process shell({"/bin/sh", "-c", command}, environment_);
        return shell.WaitFor(60000) ? shell.exitStatus : -1;
    }
    const std::vector<std::string>& Environment() const { return environment_; }

private:
    testsupport::TempDir home_;
    std::unique_ptr<testsupport::Process> bus_;
    std::vector<std::string> environment_;
};

TEST(MateScreensaver, ShowsOneCubeOnEachMonitorAndEndsEveryLumikoOnDeactivation) {
    SKIP_UNLESS_INSTALLED(kEntry);
    ASSERT_EQ(access("/usr/bin/mate-screensaver", X_OK), 0) << "mate-screensaver is not installed (scripts/setup.sh)";
    const std::string recipe = testsupport::ReadmeRecipe("mate");
    ASSERT_FALSE(recipe.empty()) << "the README gives no recipe for MATE";

    testsupport::VncMonitors server(kMonitors);
    ASSERT_TRUE(server.Started()) << server.Problem();
    testsupport::OnServer on(server.Display());
    ASSERT_TRUE(on.Open());
    testsupport::Backdrop backdrop;

    MateSession session;
    std::string problem;
    ASSERT_TRUE(session.Start(server.Display(), problem)) << problem;
    ASSERT_EQ(session.Run(recipe), 0) << recipe;
    // The test deactivates it from outside: no lock, which would ask for a password first.
    ASSERT_EQ(session.Run("gsettings set org.mate.screensaver lock-enabled false"), 0);
    ASSERT_EQ(session.Run("test \"$(gsettings get org.mate.screensaver themes)\" = \"['screensavers-lumiko']\""), 0)
        << "the settings did not keep the theme";

    testsupport::Process daemon({"/usr/bin/mate-screensaver", "--no-daemon"}, session.Environment());
    ASSERT_TRUE(WaitUntil([&] { return daemon.Ended() || session.Run("mate-screensaver-command --query") == 0; }, 60s))
        << "mate-screensaver did not come up";
    ASSERT_TRUE(daemon.Running()) << daemon.Stderr();
    ASSERT_EQ(session.Run("mate-screensaver-command --activate"), 0);

    std::vector<pid_t> running;
    ASSERT_TRUE(WaitUntil([&] { return (running = LumikoUnder(daemon.Pid())).size() == kMonitors.size(); }, 60s))
        << running.size() << " lumiko running under mate-screensaver: " << daemon.Stderr();
    ExpectHosted(running);
    ExpectOneCubeOnEachMonitor(backdrop, "mate");

    ASSERT_EQ(session.Run("mate-screensaver-command --deactivate"), 0);
    EXPECT_TRUE(WaitUntil([&] { return LumikoUnder(daemon.Pid()).empty(); }, 30s)) << "lumiko outlived the deactivation";
    session.Run("mate-screensaver-command --exit");
    EXPECT_TRUE(daemon.WaitFor(30000)) << "mate-screensaver did not end";
    ExpectGone(running);
}

// xsecurelock's XScreenSaver module finds the program where the package links it: the README's
// ~/.xscreensaver line (with `mode: one`, `selected: 0`) and its xsecurelock lines, run by the
// shell as written. The lock then ends with SIGTERM, as an unlock ends it, and takes every lumiko
// with it.
TEST(XsecurelockSaver, ShowsOneCubeOnEachMonitorAndEndsEveryLumikoWithTheLock) {
    SKIP_UNLESS_INSTALLED(kLink);
    ASSERT_EQ(access("/usr/bin/xsecurelock", X_OK), 0) << "xsecurelock is not installed (scripts/setup.sh)";
    const std::string programs = testsupport::ReadmeRecipe("xscreensaver"), recipe = testsupport::ReadmeRecipe("xsecurelock");
    ASSERT_FALSE(programs.empty() || recipe.empty()) << "the README gives no recipe for XScreenSaver or xsecurelock";

    testsupport::VncMonitors server(kMonitors);
    ASSERT_TRUE(server.Started()) << server.Problem();
    testsupport::OnServer on(server.Display());
    ASSERT_TRUE(on.Open());
    testsupport::Backdrop backdrop;

    testsupport::TempDir home;
    std::ofstream(home / ".xscreensaver") << "mode:\tone\nselected:\t0\n" << programs;
    testsupport::Process lock({"/bin/sh", "-c", recipe},
                              {"HOME=" + home.path(), "DISPLAY=" + server.Display(), "PATH=/usr/local/bin:/usr/bin:/bin"});
    // xsecurelock, the shell's last line, ends with SIGTERM, as an unlock ends it: it then takes
    // its helpers with it (killed, it leaves them holding the test's output open).
    auto endLock = [&] {
        for (const testsupport::ProcessEntry& p : testsupport::ListProcesses())
            if (p.parent == lock.Pid() && p.name == "xsecurelock") kill(p.pid, SIGTERM);
        return lock.WaitFor(30000);
    };
    struct AtEnd {
        std::function<bool()> run;
        ~AtEnd() { run(); }
    } atEnd{endLock};
    std::vector<pid_t> running;
    ASSERT_TRUE(WaitUntil([&] { return lock.Ended() || (running = LumikoUnder(lock.Pid())).size() == kMonitors.size(); }, 60s))
        << running.size() << " lumiko running under xsecurelock: " << lock.Stderr();
    ASSERT_TRUE(lock.Running()) << lock.Stderr();
    ExpectHosted(running);
    ExpectOneCubeOnEachMonitor(backdrop, "xsecurelock");

    EXPECT_TRUE(endLock()) << "xsecurelock did not end";
    EXPECT_TRUE(WaitUntil([&] {
        for (pid_t pid : running)
            if (testsupport::Alive(pid)) return false;
        return true;
    }, 30s)) << "lumiko outlived the lock";
    ExpectGone(running);
}

}  // namespace
