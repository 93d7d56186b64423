// The saver on two monitors of different sizes under the window managers people run (openbox, i3,
// xfwm4) and with none: every monitor shows one whole cube at its centre and nothing of the desktop
// (a magenta window lies under everything), the mouse turns all the cubes, F1's box shows above the
// saver on the monitor with the pointer and Enter closes it, and a key ends the saver wherever the
// pointer is.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/Backdrop.h"
#include "support/ScreenPictures.h"
#include "support/TestSupport.h"
#include "support/TwoMonitors.h"
#include "support/WindowManagers.h"
#include "support/XServers.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Geometry;
using testsupport::Image;
using testsupport::Process;
using testsupport::WaitUntil;
using testsupport::XServer;

const Geometry& kLeft = testsupport::kLeftMonitor;
const Geometry& kRight = testsupport::kRightMonitor;
const int kDesktopWidth = testsupport::kTwoMonitorsWidth, kDesktopHeight = testsupport::kTwoMonitorsHeight;

Image Screen() { return testsupport::TwoMonitorsScreen(); }

// The lit cube on one monitor: its pixels and where their centre lies, relative to the monitor.
testsupport::BrightArea CubeOn(const Image& screen, const Geometry& monitor) {
    return testsupport::MeasureArea(screen, kDesktopWidth, monitor);
}

bool Contains(const Geometry& outer, const Geometry& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

class UnderWindowManager : public testing::TestWithParam<std::string> {};

TEST_P(UnderWindowManager, EveryMonitorShowsItsCubeAndKeysBoxesAndTheMouseWork) {
    XServer host(XServer::Xvfb("1900x800x24"));
    ASSERT_TRUE(host.Started()) << host.Log();
    XServer nested(XServer::XephyrMonitors({"1024x768", "800x600"}), host.Display());
    ASSERT_TRUE(nested.Started()) << nested.Log();
    testsupport::OnServer on(nested.Display());
    ASSERT_TRUE(on.Open());
    testsupport::Backdrop backdrop;
    testsupport::WindowManager manager(GetParam());
    ASSERT_TRUE(manager.Started()) << manager.Problem();

    Process saver({LUMIKO_BINARY, "/s"});
    const Window window = testsupport::WaitForWindowByClass("lumiko", 30000);
    ASSERT_NE(window, 0u) << saver.Stderr();
    ASSERT_TRUE(WaitUntil([&] {
        const Geometry g = testsupport::RootGeometry(window);
        return g.x == 0 && g.y == 0 && g.width == kDesktopWidth && g.height == kDesktopHeight;
    }, 30s)) << "the saver covers the whole desktop";

    // A click on the right monitor stops the start-up spin and arms the mouse; the cubes then
    // stand still while the lights fade in.
    ASSERT_EQ(testsupport::Xdotool("mousemove 1424 300 click 1"), 0);
    const long enough = 800L * 600 / 20;
    auto litAndStill = [&] {
        return testsupport::WaitUntilStill(Screen, 90s, [&](const Image& still) {
            return CubeOn(still, kLeft).pixels >= enough && CubeOn(still, kRight).pixels >= enough;
        });
    };
    auto expectCubeOnEachAndNoDesktop = [&](const Image& screen) {
        for (const Geometry& monitor : {kLeft, kRight}) {
            SCOPED_TRACE(std::to_string(monitor.x));
            const testsupport::BrightArea cube = CubeOn(screen, monitor);
            EXPECT_TRUE(testsupport::OneCentredCube(cube, monitor.width, monitor.height, 60))
                << "one whole cube centred on its monitor: " << cube.Describe();
        }
        const testsupport::ColourSeen seen = testsupport::FindColour(screen, kDesktopWidth, backdrop.Colour(),
                                                                     {kLeft, kRight});
        EXPECT_TRUE(seen.Nowhere()) << seen.Describe();
    };
    const Image still = litAndStill();
    ASSERT_FALSE(still.empty()) << "the cubes never came to rest lit";
    expectCubeOnEachAndNoDesktop(still);

    // A left drag on the left monitor turns the cubes on both (held while they are looked at: a
    // release would fling them into a spin).
    ASSERT_EQ(testsupport::Xdotool("mousemove 512 384 mousedown 1 mousemove_relative 150 75"), 0);
    const Image turned = litAndStill();
    ASSERT_EQ(testsupport::Xdotool("mouseup 1"), 0);
    ASSERT_FALSE(turned.empty());
    for (const Geometry& monitor : {kLeft, kRight}) {
        const testsupport::BrightArea before = CubeOn(still, monitor), after = CubeOn(turned, monitor);
        EXPECT_NE(before.pixels, after.pixels) << "the cube on the monitor at " << monitor.x << " turned";
    }
    expectCubeOnEachAndNoDesktop(turned);
    if (GetParam() == "openbox")
        testsupport::SaveScreenshot(std::string(LUMIKO_BUILD_DIR) + "/saver-two-monitors-openbox.png");

    // A window that comes up over it (a notification, a window mapped later): the saver rises
    // above it again. (Under a compositing window manager, as xfwm4 is by default, the server
    // reports no window as covered, so the saver cannot tell.)
    if (GetParam() != "xfwm4") {
        testsupport::Backdrop popup(0x00FF00);
        XRaiseWindow(testsupport::TestDisplay(), popup.Id());
        XSync(testsupport::TestDisplay(), False);
        EXPECT_TRUE(WaitUntil([&] {
            return testsupport::FindColour(Screen(), kDesktopWidth, popup.Colour(), {kLeft, kRight}).Nowhere();
        }, 30s)) << "the saver stays above a window mapped over it (running: " << saver.Running() << ") "
                 << saver.Stderr();
    }

    // F1 with the pointer on the right monitor: the about box, above the saver, on that monitor.
    ASSERT_EQ(testsupport::Xdotool("mousemove 1424 100 key F1"), 0);
    const Window box = testsupport::WaitForWindowByName("Lumiko", 30000);
    ASSERT_NE(box, 0u);
    const Geometry at = testsupport::RootGeometry(box);
    EXPECT_TRUE(Contains(kRight, at)) << at.x << "," << at.y << " " << at.width << "x" << at.height;
    // Readable: its own light face with dark text shows where it is, nothing of the saver over it.
    EXPECT_TRUE(WaitUntil([&] {
        const Image face = testsupport::GrabScreen(at.x, at.y, at.width, at.height);
        long light = 0, dark = 0;
        for (const auto& p : face) {
            light += p.r == 0xF0 && p.g == 0xF0 && p.b == 0xF0;
            dark += p.r + p.g + p.b < 150;
        }
        return light > static_cast<long>(face.size()) / 2 && dark > 200;
    }, 30s)) << "the box shows whole, with its text";
    ASSERT_EQ(testsupport::Xdotool("key Return"), 0);
    EXPECT_TRUE(WaitUntil([&] { return testsupport::WaitForWindowByName("Lumiko", 0) == 0; }, 30s))
        << "Enter closes the box";
    EXPECT_TRUE(saver.Running()) << "the saver goes on after the box";

    // Any key ends it, with the pointer on the other monitor now.
    ASSERT_EQ(testsupport::Xdotool("mousemove 200 700 key x"), 0);
    ASSERT_TRUE(saver.WaitFor(30000)) << "still running after a key";
    EXPECT_EQ(saver.exitStatus, 0);
    EXPECT_EQ(saver.termSignal, 0);
}

INSTANTIATE_TEST_SUITE_P(Desks, UnderWindowManager, testing::ValuesIn(testsupport::WindowManager::All()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
