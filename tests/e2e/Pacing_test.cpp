// Frames paced to the monitor, on a real X server with a real 60 Hz mode (Xorg with the dummy
// driver: runs as root only), and the X server's own screen saver, which the saver never keeps
// away.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <sstream>
#include <string>

#include "support/TempDir.h"
#include "support/TestSupport.h"
#include "support/XServers.h"

#include <X11/extensions/scrnsaver.h>  // after the program's headers: Xlib's macros clash with their names

namespace {

using namespace std::chrono_literals;
using testsupport::Process;

// "key=value" lines.
std::map<std::string, double> Values(const std::string& text) {
    std::map<std::string, double> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = std::atof(line.c_str() + eq + 1);
    }
    return values;
}

const char kXorg[] = "/usr/lib/xorg/Xorg";
const char kDummyDriver[] = "/usr/lib/xorg/modules/drivers/dummy_drv.so";

// On a 60 Hz monitor no more than 60 frames a second, however many spin ticks ask for them (10 ms
// ticks: 100; fewer on a loaded machine), with a frame of slack at each end; the last frame shows
// the latest tick's state. The window is small, so that frames are cheap and the ticks come fast.
TEST(Pacing, FramesFollowTheMonitorsRefreshOnARealXServer) {
    if (geteuid() != 0) GTEST_SKIP() << "Xorg with the dummy driver runs only as root";
    if (access(kXorg, X_OK) != 0 || access(kDummyDriver, R_OK) != 0)
        GTEST_SKIP() << "Xorg or its dummy driver is not installed (xserver-xorg-core, xserver-xorg-video-dummy)";
    testsupport::TempDir dir;
    testsupport::XServer server({kXorg, "-config", LUMIKO_SOURCE_DIR "/tests/fixtures/xorg-dummy-1920x1080.conf",
                                 "-configdir", dir.path(), "-logfile", dir / "Xorg.log", "-noreset", "-nolisten", "tcp"});
    ASSERT_TRUE(server.Started()) << server.Log() << testsupport::ReadFile(dir / "Xorg.log");
    testsupport::DisplayVariable display(server.Display());

    const long ticks = 300;
    Process probe({LUMIKO_PACING_PROBE, std::to_string(ticks), "small"});
    ASSERT_TRUE(probe.WaitFor(120000)) << "the probe did not end";
    ASSERT_EQ(probe.exitStatus, 0) << probe.Stderr();
    auto v = Values(probe.Stderr());
    SCOPED_TRACE(probe.Stderr());
    EXPECT_NEAR(v["refresh_hz"], 60.0, 0.01) << "RandR's current mode";
    EXPECT_NEAR(v["paced_hz"], 60.0, 0.01);
    ASSERT_GE(v["ticks"], ticks);
    // A frame at each end of the measured span, and the one drawn after the last tick.
    EXPECT_LE(v["frames"], v["seconds"] * 60 + 3) << "more frames than the monitor shows";
    EXPECT_LE(v["frames"], v["ticks"] + 1);
    EXPECT_GE(v["frames"], 1);
    EXPECT_EQ(v["shown_phi"], v["tick_phi"]) << "the last frame does not show the latest tick";
}

// On a server whose modes carry no refresh (Xvfb), every tick draws its frame, as without pacing.
TEST(Pacing, UnknownRefreshDrawsEveryTick) {
    const long ticks = 100;
    Process probe({LUMIKO_PACING_PROBE, std::to_string(ticks)});
    ASSERT_TRUE(probe.WaitFor(120000)) << "the probe did not end";
    ASSERT_EQ(probe.exitStatus, 0) << probe.Stderr();
    auto v = Values(probe.Stderr());
    SCOPED_TRACE(probe.Stderr());
    EXPECT_EQ(v["paced_hz"], 0);
    EXPECT_GE(v["frames"], v["ticks"]);  // and perhaps a paint
    EXPECT_EQ(v["shown_phi"], v["tick_phi"]);
}

// The X server's own screen saver starts after its timeout while `lumiko /s` runs untouched: the
// saver resets no idle timer and holds nothing on.
TEST(Pacing, TheServersScreenSaverStillActivates) {
    testsupport::XServer server(testsupport::XServer::Xvfb("1024x768x24"));
    ASSERT_TRUE(server.Started()) << server.Log();
    testsupport::DisplayVariable variable(server.Display());
    Display* d = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(d, nullptr);
    int event = 0, error = 0;
    ASSERT_TRUE(XScreenSaverQueryExtension(d, &event, &error)) << "no MIT-SCREEN-SAVER extension";
    XSetScreenSaver(d, 2, 600, DontPreferBlanking, AllowExposures);  // as `xset s 2`
    XForceScreenSaver(d, ScreenSaverReset);
    XSync(d, False);

    Process lumiko({LUMIKO_BINARY, "/s"});
    testsupport::UseDisplay(d);
    const Window saver = testsupport::WaitForWindowByClass(testsupport::kProgramInstance, 30000);
    testsupport::UseDisplay(nullptr);
    ASSERT_NE(saver, 0u) << lumiko.Stderr();
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    const bool activated = testsupport::WaitUntil(
        [&] { return XScreenSaverQueryInfo(d, DefaultRootWindow(d), info) && info->state == ScreenSaverOn; }, 120s);
    const bool stillRunning = lumiko.Running();
    XFree(info);
    XCloseDisplay(d);
    EXPECT_TRUE(stillRunning) << lumiko.Stderr();
    EXPECT_TRUE(activated) << "the X server's screen saver never came on";
}

}  // namespace
