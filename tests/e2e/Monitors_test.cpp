// The saver on desktops of one and of several monitors: with one monitor the frame is the one it
// always was, pixel for pixel; on a two-head server each monitor shows its own whole cube, the
// mouse turns both and Escape ends it; on heads of different shapes (16:9 beside 4:3, a portrait
// one) each cube is drawn for its own monitor's shape; a resolution change while it runs is followed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/Backdrop.h"
#include "support/ScreenPictures.h"
#include "support/TestSupport.h"
#include "support/XServers.h"

namespace {

using testsupport::Process;
using testsupport::BrightArea;
using testsupport::Image;
using testsupport::Measure;
using testsupport::Rgb;
using testsupport::Same;
using testsupport::WaitUntil;
using testsupport::OnServer;
using testsupport::XServer;
using namespace std::chrono_literals;

Image Screen(int width, int height) { return testsupport::GrabScreen(0, 0, width, height); }

// Pixels of the left half that differ visibly from the same pixel of the right half.
long HalvesDiffer(const Image& image, int width) {
    long differ = 0;
    const int half = width / 2;
    for (std::size_t row = 0; row < image.size() / width; ++row)
        for (int x = 0; x < half; ++x) {
            const Rgb& a = image[row * width + x];
            const Rgb& b = image[row * width + x + half];
            differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
        }
    return differ;
}

TEST(OneMonitor, TheFrameIsTheOneItAlwaysWas) {
    XServer server(XServer::Xvfb("512x384x24"));
    ASSERT_FALSE(server.Display().empty()) << server.Log();
    const std::string frame = std::string(LUMIKO_BUILD_DIR) + "/frame-one-monitor.ppm";
    // llvmpipe's vector width fixed, so the frame does not depend on the processor's.
    Process dump({"/usr/bin/env", "DISPLAY=" + server.Display(), "LP_NATIVE_VECTOR_WIDTH=128", LUMIKO_FRAME_DUMP,
                  frame});
    ASSERT_TRUE(dump.WaitFor(120000));
    ASSERT_EQ(dump.exitStatus, 0) << dump.Stderr();
    const std::string expected = testsupport::ReadFile(std::string(LUMIKO_SOURCE_DIR) + "/tests/fixtures/frames/saver-512x384.ppm");
    const std::string actual = testsupport::ReadFile(frame);
    ASSERT_EQ(actual.size(), expected.size());
    long differ = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) differ += actual[i] != expected[i];
    EXPECT_EQ(differ, 0) << "bytes differ from the reference; the frame drawn is " << frame;
}

// Two heads side by side, 800x600 each, as Xinerama reports them (RandR reports one monitor).
TEST(TwoMonitors, EachShowsItsOwnCubeTheMouseTurnsBothAndEscapeEnds) {
    XServer host(XServer::Xvfb("1700x700x24"));
    ASSERT_FALSE(host.Display().empty()) << host.Log();
    XServer nested({"Xephyr", "+xinerama", "-screen", "800x600", "-screen", "800x600", "-nolisten", "tcp"},
                   host.Display());
    ASSERT_FALSE(nested.Display().empty()) << nested.Log();
    OnServer on(nested.Display());
    ASSERT_TRUE(on.Open());
    const int width = 1600, height = 600;
    testsupport::Backdrop backdrop;  // shows wherever the saver leaves the desktop uncovered

    Process saver({LUMIKO_BINARY, "/s"});
    Window window = testsupport::WaitForWindowByClass("lumiko", 30000);
    ASSERT_NE(window, 0u) << saver.Stderr();
    ASSERT_TRUE(WaitUntil([&] {
        auto g = testsupport::RootGeometry(window);
        return g.x == 0 && g.y == 0 && g.width == width && g.height == height;
    }, 30s)) << "the window covers both monitors";

    // A click on the right monitor stops the start-up spin and arms the mouse; then the cubes
    // stand still while the lights fade in.
    ASSERT_EQ(testsupport::Xdotool("mousemove 1200 300 click 1"), 0);
    const long enough = 800L * 600 / 20;
    auto litAndStill = [&](Image& result) {
        result = testsupport::WaitUntilStill([&] { return Screen(width, height); }, 90s, [&](const Image& still) {
            return Measure(still, width, 0, 800).pixels >= enough;
        });
        return !result.empty();
    };
    auto expectCubeOnEach = [&](const Image& image) {
        for (int left : {0, 800}) {
            SCOPED_TRACE(left);
            BrightArea cube = Measure(image, width, left, left + 800);
            EXPECT_GT(cube.pixels, enough);
            EXPECT_NEAR(cube.x, 400, 60) << "centred on its monitor";
            EXPECT_NEAR(cube.y, 300, 60);
        }
        EXPECT_LT(HalvesDiffer(image, width), Measure(image, width, 0, 800).pixels / 100)
            << "both monitors show the same scene";
        const testsupport::ColourSeen shown = testsupport::FindColour(image, width, backdrop.Colour(), {{0, 0, width, height}});
        EXPECT_TRUE(shown.Nowhere()) << shown.Describe();
        // Black elsewhere: the corners and the seam between the monitors.
        for (int x : {0, 1, 798, 799, 800, 801, 1598, 1599})
            for (int y : {0, 1, 299, 300, 598, 599}) {
                const Rgb& p = image[static_cast<std::size_t>(y) * width + x];
                EXPECT_EQ(p.r + p.g + p.b, 0) << x << "," << y;
            }
    };

    Image still;
    ASSERT_TRUE(litAndStill(still)) << "the cubes never came to rest lit";
    expectCubeOnEach(still);

    // A left drag on the right monitor turns the cube on both: 30 degrees one way, 15 the other.
    ASSERT_EQ(testsupport::Xdotool("mousedown 1 mousemove_relative 150 75"), 0);
    ASSERT_TRUE(WaitUntil([&] { return !Same(Screen(width, height), still); }, 30s));
    Image turned;
    ASSERT_TRUE(litAndStill(turned));
    EXPECT_FALSE(Same(turned, still));
    expectCubeOnEach(turned);
    testsupport::SaveScreenshot(std::string(LUMIKO_BUILD_DIR) + "/saver-two-monitors.png");
    ASSERT_EQ(testsupport::Xdotool("mouseup 1"), 0);

    ASSERT_EQ(testsupport::Xdotool("key Escape"), 0);
    ASSERT_TRUE(saver.WaitFor(10000)) << "still running after Escape";
    EXPECT_EQ(saver.exitStatus, 0);
    EXPECT_EQ(saver.termSignal, 0);
}

// Heads of different shapes side by side (top-aligned, as Xinerama reports them): each shows one
// cube in its own middle, drawn for its own shape, so the cube's box has the same shape and the
// same share of its monitor's width on each (the view's frustum is as wide everywhere). (Drawn with another monitor's aspect ratio, the cube
// would be squeezed or stretched sideways there; with the desktop's, on every monitor.)
struct Desk {
    const char* name;
    std::vector<std::pair<int, int>> heads;
};

void PrintTo(const Desk& d, std::ostream* out) { *out << d.name; }

class MonitorsOfDifferentShapes : public ::testing::TestWithParam<Desk> {};

TEST_P(MonitorsOfDifferentShapes, EachShowsACubeDrawnForItsOwnShape) {
    const Desk& desk = GetParam();
    std::vector<std::string> argv{"Xephyr", "+xinerama", "-nolisten", "tcp"};
    int width = 0, height = 0;
    for (auto [w, h] : desk.heads) {
        argv.insert(argv.end(), {"-screen", std::to_string(w) + "x" + std::to_string(h)});
        width += w;
        height = std::max(height, h);
    }
    XServer host(XServer::Xvfb(std::to_string(width + 100) + "x" + std::to_string(height + 100) + "x24"));
    ASSERT_FALSE(host.Display().empty()) << host.Log();
    XServer nested(argv, host.Display());
    ASSERT_FALSE(nested.Display().empty()) << nested.Log();
    OnServer on(nested.Display());
    ASSERT_TRUE(on.Open());
    testsupport::Backdrop backdrop;

    Process saver({LUMIKO_BINARY, "/s"});
    Window window = testsupport::WaitForWindowByClass("lumiko", 30000);
    ASSERT_NE(window, 0u) << saver.Stderr();
    ASSERT_TRUE(WaitUntil([&] {
        auto g = testsupport::RootGeometry(window);
        return g.width == width && g.height == height;
    }, 30s)) << "the window covers the desktop";
    // A click stops the start-up spin; then the cubes come to rest as the lights fade in.
    ASSERT_EQ(testsupport::Xdotool("mousemove " + std::to_string(desk.heads[0].first / 2) + " 10 click 1"), 0);
    std::vector<testsupport::Geometry> monitors;
    for (int left = 0; auto [w, h] : desk.heads) {
        monitors.push_back({left, 0, w, h});
        left += w;
    }
    auto cubeOnEach = [&](const Image& image) {
        for (const auto& m : monitors)
            if (!testsupport::OneCentredCube(testsupport::MeasureArea(image, width, m), m.width, m.height)) return false;
        return true;
    };
    const Image still = testsupport::WaitUntilStill([&] { return Screen(width, height); }, 90s, cubeOnEach);
    ASSERT_FALSE(still.empty()) << "no still lit cube in the middle of every monitor; " << saver.Stderr();
    testsupport::SaveScreenshot(std::string(LUMIKO_BUILD_DIR) + "/saver-monitors-" + desk.name + ".png");
    const testsupport::ColourSeen shown = testsupport::FindColour(still, width, backdrop.Colour(), {{0, 0, width, height}});
    EXPECT_TRUE(shown.Nowhere()) << shown.Describe();
    const BrightArea first = testsupport::MeasureArea(still, width, monitors[0]);
    const double shape = double(first.right - first.left + 1) / (first.bottom - first.top + 1);
    const double share = double(first.right - first.left + 1) / monitors[0].width;
    for (const auto& m : monitors) {
        SCOPED_TRACE(std::to_string(m.width) + "x" + std::to_string(m.height) + " at " + std::to_string(m.x));
        const BrightArea cube = testsupport::MeasureArea(still, width, m);
        EXPECT_NEAR(double(cube.right - cube.left + 1) / (cube.bottom - cube.top + 1), shape, 0.03)
            << cube.Describe() << " / " << first.Describe();
        EXPECT_NEAR(double(cube.right - cube.left + 1) / m.width, share, 0.02) << cube.Describe();
    }
    ASSERT_EQ(testsupport::Xdotool("key Escape"), 0);
    ASSERT_TRUE(saver.WaitFor(10000)) << "still running after Escape";
    EXPECT_EQ(saver.exitStatus, 0);
}

INSTANTIATE_TEST_SUITE_P(Desks, MonitorsOfDifferentShapes,
                         ::testing::Values(Desk{"WideBesideFourThree", {{960, 540}, {640, 480}}},
                                           Desk{"PortraitBesideWide", {{480, 640}, {960, 540}}}),
                         [](const ::testing::TestParamInfo<Desk>& info) { return std::string(info.param.name); });

// A resolution change while the saver runs (RandR): the window follows the new desktop size and
// the cube stays centred.
TEST(DisplayChange, TheWindowFollowsANewResolution) {
    XServer host(XServer::Xvfb("1100x800x24"));
    ASSERT_FALSE(host.Display().empty()) << host.Log();
    XServer nested({"Xephyr", "-screen", "800x600", "-nolisten", "tcp"}, host.Display());
    ASSERT_FALSE(nested.Display().empty()) << nested.Log();
    OnServer on(nested.Display());
    ASSERT_TRUE(on.Open());

    Process saver({LUMIKO_BINARY, "/s"});
    Window window = testsupport::WaitForWindowByClass("lumiko", 30000);
    ASSERT_NE(window, 0u) << saver.Stderr();
    auto sized = [&](int w, int h) {
        return WaitUntil([&] {
            auto g = testsupport::RootGeometry(window);
            return g.x == 0 && g.y == 0 && g.width == w && g.height == h;
        }, 30s);
    };
    ASSERT_TRUE(sized(800, 600));
    ASSERT_EQ(std::system("xrandr --output default --mode 1024x768 >/dev/null 2>&1"), 0);
    ASSERT_TRUE(sized(1024, 768)) << "the window follows the new size";
    testsupport::Backdrop backdrop;  // under the saver, over the new size
    ASSERT_EQ(testsupport::Xdotool("mousemove 512 384 click 1"), 0);  // stops the spin
    testsupport::ColourSeen shown;
    EXPECT_TRUE(WaitUntil([&] {
        const Image screen = Screen(1024, 768);
        BrightArea cube = Measure(screen, 1024, 0, 1024);
        shown = testsupport::FindColour(screen, 1024, backdrop.Colour(), {{0, 0, 1024, 768}});
        return cube.pixels > 1024L * 768 / 20 && std::abs(cube.x - 512) < 60 && std::abs(cube.y - 384) < 60 &&
               shown.Nowhere();
    }, 90s)) << "a lit cube in the middle of the new size; " << shown.Describe();
    ASSERT_EQ(testsupport::Xdotool("key Escape"), 0);
    ASSERT_TRUE(saver.WaitFor(10000));
    EXPECT_EQ(saver.exitStatus, 0);
}

}  // namespace
