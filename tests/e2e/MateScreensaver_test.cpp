// MATE's screen saver (mate-screensaver 1.26) running the installed package's entry, as a MATE
// desktop runs it: its own session bus and settings (dconf, in a home of the test's own), Lumiko
// chosen with the README's lines, two monitors of different sizes that GTK sees (Xvnc's RandR
// outputs: MATE makes one window per GTK monitor and runs one program in each). The package test
// installs the package and runs this (LUMIKO_PACKAGE_INSTALLED=1); without the package it is skipped.
#include <gtest/gtest.h>
// after gtest: Xlib's macros (None, Bool) would break its templates
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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

// The lumiko programs `daemon` started that still run.
std::vector<pid_t> LumikoOf(pid_t daemon) {
    std::vector<pid_t> found;
    for (const testsupport::ProcessEntry& p : testsupport::ListProcesses())
        if (p.parent == daemon && p.name == "lumiko" && p.state != 'Z') found.push_back(p.pid);
    return found;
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
    // The package test says it installed the package: then a missing entry is a fault.
    const char* installed = std::getenv("LUMIKO_PACKAGE_INSTALLED");
    if (access(kEntry, R_OK) != 0 && !(installed && *installed))
        GTEST_SKIP() << kEntry << " is not installed: the package test installs it and runs this";
    ASSERT_EQ(access(kEntry, R_OK), 0) << kEntry << " is not installed";
    ASSERT_EQ(access("/usr/bin/mate-screensaver", X_OK), 0) << "mate-screensaver is not installed (scripts/setup.sh)";
    const std::string recipe = testsupport::ReadmeRecipe("mate");
    ASSERT_FALSE(recipe.empty()) << "the README gives no recipe for MATE";

    const std::vector<Geometry> monitors{testsupport::kLeftMonitor, testsupport::kRightMonitor};
    testsupport::VncMonitors server(monitors);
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
    ASSERT_TRUE(WaitUntil([&] { return (running = LumikoOf(daemon.Pid())).size() == monitors.size(); }, 60s))
        << running.size() << " lumiko running under mate-screensaver: " << daemon.Stderr();
    for (pid_t pid : running) {
        bool hosted = false;
        for (const std::string& v : testsupport::ProcList(pid, "environ")) hosted = hosted || v.rfind("XSCREENSAVER_WINDOW=0x", 0) == 0;
        EXPECT_TRUE(hosted) << "lumiko " << pid << " got no XSCREENSAVER_WINDOW";
    }

    // Each monitor: one lit cube in its middle; the backdrop nowhere on either.
    std::vector<testsupport::BrightArea> lit(monitors.size());
    testsupport::ColourSeen shown;
    const bool whole = WaitUntil(
        [&] {
            const testsupport::Image screen = testsupport::TwoMonitorsScreen();
            bool all = (shown = testsupport::FindColour(screen, testsupport::kTwoMonitorsWidth, backdrop.Colour(),
                                                        monitors))
                           .Nowhere();
            for (std::size_t i = 0; i < monitors.size(); ++i) {
                lit[i] = testsupport::MeasureArea(screen, testsupport::kTwoMonitorsWidth, monitors[i]);
                all = testsupport::OneCentredCube(lit[i], monitors[i].width, monitors[i].height) && all;
            }
            return all;
        },
        60s);
    const std::string shot = std::string(LUMIKO_BUILD_DIR) + "/mate-two-monitors.png";
    testsupport::SaveScreenshot(shot);
    EXPECT_TRUE(whole) << "1024x768: " << lit[0].Describe() << "; 800x600: " << lit[1].Describe()
                       << "; backdrop: " << shown.Describe() << "; screenshot " << shot;

    ASSERT_EQ(session.Run("mate-screensaver-command --deactivate"), 0);
    EXPECT_TRUE(WaitUntil([&] { return LumikoOf(daemon.Pid()).empty(); }, 30s)) << "lumiko outlived the deactivation";
    session.Run("mate-screensaver-command --exit");
    EXPECT_TRUE(daemon.WaitFor(30000)) << "mate-screensaver did not end";
    for (pid_t pid : running) {
        EXPECT_FALSE(testsupport::Alive(pid)) << "lumiko " << pid << " is left running";
        if (testsupport::Alive(pid)) kill(pid, SIGKILL);
    }
}

}  // namespace
