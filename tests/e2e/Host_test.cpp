// `lumiko -root` and `lumiko -window-id ID` inside a plain host window of the test's own: the scene
// fills the host and follows its size, the host keeps the input, and lumiko ends with the host,
// on each termination signal and with the X server. Ids that name no usable window get one line
// on stderr and status 1. On a desktop of two monitors a host window is one scene whatever the
// monitors, and -root on the root one scene per monitor.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "support/Backdrop.h"
#include "support/HostSupport.h"
#include "support/ScreenPictures.h"
#include "support/TestSupport.h"
#include "support/XServers.h"

namespace {

using hostsupport::Clock;
using hostsupport::ElapsedMs;
using hostsupport::HexId;
using hostsupport::HostWindow;
using hostsupport::RootWatcher;
using testsupport::Backdrop;
using testsupport::OnServer;
using testsupport::Process;
using testsupport::TestDisplay;
using testsupport::WaitUntil;
using testsupport::XServer;
using namespace std::chrono_literals;

// lumiko with the given switches, and XSCREENSAVER_WINDOW set to `named` (unset when empty).
Process StartInHost(const std::vector<std::string>& switches, const std::string& named = "") {
    std::vector<std::string> argv{"/usr/bin/env"};
    if (named.empty()) argv.push_back("--unset=XSCREENSAVER_WINDOW");
    else argv.push_back("XSCREENSAVER_WINDOW=" + named);
    argv.push_back(LUMIKO_BINARY);
    argv.insert(argv.end(), switches.begin(), switches.end());
    return Process(argv);
}

long InputSelectedByAnyone(Window window) {
    XWindowAttributes a{};
    XGetWindowAttributes(TestDisplay(), window, &a);
    return a.all_event_masks & hostsupport::kInputMasks;
}

struct HostCase {
    const char* name;
    std::vector<std::string> switches;  // "ID" stands for the host's id in decimal, "HEX" in 0x hex
    const char* named;                  // XSCREENSAVER_WINDOW, the same way
};

// The case's name in gtest's messages.
void PrintTo(const HostCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::string> WithId(const std::vector<std::string>& texts, Window id) {
    std::vector<std::string> result;
    for (const std::string& t : texts) result.push_back(t == "ID" ? std::to_string(id) : t == "HEX" ? HexId(id) : t);
    return result;
}

class InHost : public ::testing::TestWithParam<HostCase> {};

TEST_P(InHost, FillsFollowsTheSizeLeavesTheInputAndEndsWithTheHost) {
    ASSERT_TRUE(TestDisplay()) << "needs an X display: run under Xvfb (scripts/test.sh)";
    const HostCase& c = GetParam();
    HostWindow host(320, 240);
    RootWatcher watcher;
    const auto started = Clock::now();
    Process lumiko = StartInHost(WithId(c.switches, host.Id()), WithId({c.named}, host.Id())[0]);

    const Window child = host.WaitForShownChild(10000);
    ASSERT_NE(child, 0u) << "nothing appeared in the host; stderr: " << lumiko.Stderr();
    const testsupport::Geometry at = testsupport::RootGeometry(host.Id());
    hostsupport::SceneCheck scene;
    ASSERT_TRUE(
        WaitUntil([&] { return (scene = hostsupport::LookAtScene(at.x, at.y, 320, 240, host.Colour())).Whole(); }, 20s))
        << scene.Describe();
    std::cout << "[ host ] cube lit " << ElapsedMs(started) << " ms after the start\n";
    EXPECT_EQ(testsupport::RootGeometry(child).width, 320);
    EXPECT_EQ(testsupport::RootGeometry(child).height, 240);
    EXPECT_EQ(watcher.Count(CreateNotify), 0) << "lumiko made a top-level window of its own";

    // The host keeps the input: lumiko selected none, on the host or on its own window, and a
    // click on the picture reaches the host.
    EXPECT_EQ(InputSelectedByAnyone(host.Id()), ButtonPressMask);
    EXPECT_EQ(InputSelectedByAnyone(child), 0);
    // The pointer is moved and the move seen by the server before the click, which otherwise may
    // land where the pointer was.
    XWarpPointer(TestDisplay(), None, DefaultRootWindow(TestDisplay()), 0, 0, 0, 0, at.x + 160, at.y + 120);
    XSync(TestDisplay(), False);
    ASSERT_EQ(testsupport::Xdotool("click 1"), 0);
    XEvent press{};
    EXPECT_TRUE(WaitUntil(
        [&] {
            XSync(TestDisplay(), False);
            return XCheckWindowEvent(TestDisplay(), host.Id(), ButtonPressMask, &press) != 0;
        },
        5s))
        << "the click did not reach the host";

    // The host resized, as a settings dialog resizes its preview area: the picture follows.
    for (auto [width, height] : {std::pair{480, 200}, {160, 120}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        host.Resize(width, height);
        EXPECT_TRUE(WaitUntil(
            [&] {
                const testsupport::Geometry g = testsupport::RootGeometry(child);
                return g.width == width && g.height == height;
            },
            5s));
        EXPECT_TRUE(WaitUntil(
            [&] {
                return (scene = hostsupport::LookAtScene(at.x, at.y, width, height, host.Colour())).Whole();
            },
            10s))
            << scene.Describe();
    }
    ASSERT_TRUE(lumiko.Running()) << lumiko.Stderr();

    host.Destroy();
    const auto destroyed = Clock::now();
    ASSERT_TRUE(lumiko.WaitFor(30000)) << "lumiko outlived its host";
    std::cout << "[ host ] ended " << ElapsedMs(destroyed) << " ms after its host\n";
    EXPECT_EQ(lumiko.exitStatus, 0);
    EXPECT_EQ(lumiko.termSignal, 0);
    EXPECT_EQ(lumiko.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Switches, InHost,
    ::testing::Values(HostCase{"WindowIdDecimal", {"-window-id", "ID"}, ""},
                      HostCase{"DoubleDashWindowIdHex", {"--window-id", "HEX"}, ""},
                      HostCase{"RootInXscreensaverWindowHex", {"-root"}, "HEX"},
                      HostCase{"DoubleDashRootInXscreensaverWindowDecimal", {"--root"}, "ID"}),
    [](const ::testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

// Each termination signal ends it at once with status 0, and its window goes with it.
TEST(InHostSignals, EachEndsItAtOnceQuietly) {
    ASSERT_TRUE(TestDisplay()) << "needs an X display: run under Xvfb (scripts/test.sh)";
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        HostWindow host(200, 150);
        Process lumiko = StartInHost({"-window-id", std::to_string(host.Id())});
        ASSERT_NE(host.WaitForShownChild(10000), 0u) << lumiko.Stderr();
        kill(lumiko.Pid(), signal);
        const auto sent = Clock::now();
        ASSERT_TRUE(lumiko.WaitFor(30000)) << "still running";
        std::cout << "[ host ] " << strsignal(signal) << ": ended after " << ElapsedMs(sent) << " ms\n";
        EXPECT_EQ(lumiko.exitStatus, 0);
        EXPECT_EQ(lumiko.termSignal, 0);
        EXPECT_EQ(lumiko.Stderr(), "");
        EXPECT_TRUE(WaitUntil([&] { return host.Children().empty(); }, 30s)) << "its window stayed behind";
    }
}

// The host destroyed at different moments of the start: before lumiko looked at it, once its
// window is inside, once that window is made anew for the GL visual (the OpenGL start-up under
// way), and once it draws. Each time it ends quietly, nothing on stderr: a host going away is no
// failure of the OpenGL start-up, and the X errors it brings are not ours (how soon it ends is
// printed: within a second on an idle machine).
TEST(InHostFaults, HostDestroyedAtEachMomentOfTheStart) {
    ASSERT_TRUE(TestDisplay()) << "needs an X display: run under Xvfb (scripts/test.sh)";
    int slowest = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        HostWindow host(160, 120);
        const Window id = host.Id();
        Process lumiko = StartInHost({"-window-id", std::to_string(id)});
        const int moment = round % 4;
        if (moment == 1) WaitUntil([&] { return !host.Children().empty(); }, 10s);
        if (moment == 2) {
            // A child other than the first one seen (or, had that one been missed, one shown).
            Window first = 0;
            WaitUntil([&] {
                const std::vector<Window> children = host.Children();
                if (children.empty()) return false;
                if (!first) first = children.front();
                return children.front() != first || host.WaitForShownChild(0) != 0;
            }, 10s);
        }
        if (moment == 3) {
            const testsupport::Geometry at = testsupport::RootGeometry(host.Id());
            ASSERT_NE(host.WaitForShownChild(10000), 0u);
            WaitUntil([&] { return hostsupport::LookAtScene(at.x, at.y, 160, 120, host.Colour()).filled; }, 10s);
        }
        host.Destroy();
        const auto destroyed = Clock::now();
        ASSERT_TRUE(lumiko.WaitFor(30000)) << "lumiko outlived its host";
        slowest = std::max(slowest, ElapsedMs(destroyed));
        EXPECT_EQ(lumiko.termSignal, 0);
        // Gone before lumiko looked, the id names no window: that is said, with status 1.
        const bool notFound = moment == 0 && lumiko.exitStatus == 1 &&
                              lumiko.Stderr() == "lumiko: window " + HexId(id) + ": no such window\n";
        if (notFound) continue;
        EXPECT_EQ(lumiko.exitStatus, 0);
        EXPECT_EQ(lumiko.Stderr(), "");
    }
    std::cout << "[ host ] slowest end after its host: " << slowest << " ms\n";
}

// Hosts larger than GL draws into (llvmpipe's viewport takes 16384 pixels a side; unbounded, the
// frames of a 32767-pixel square made libxcb abort within seconds): lumiko's window is the
// largest GL takes, centred in the host, so the picture's middle is the host's middle. Each host
// is placed with its middle on the screen, where the lit cube must show; lumiko goes on drawing
// and ends with the host, quietly.
TEST(InHugeHosts, TheWindowIsWhatGlTakesCentredInTheHost) {
    ASSERT_TRUE(TestDisplay()) << "needs an X display: run under Xvfb (scripts/test.sh)";
    Display* d = TestDisplay();
    const int screenWidth = DisplayWidth(d, DefaultScreen(d)), screenHeight = DisplayHeight(d, DefaultScreen(d));
    for (auto [width, height] : {std::pair{32767, 32767}, {32767, 200}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        HostWindow host(width, height);
        host.Move(screenWidth / 2 - width / 2, screenHeight / 2 - height / 2);
        Process lumiko = StartInHost({"-window-id", std::to_string(host.Id())});
        const Window child = host.WaitForShownChild(30000);
        ASSERT_NE(child, 0u) << lumiko.Stderr();
        XWindowAttributes a{};
        ASSERT_TRUE(XGetWindowAttributes(d, child, &a));
        EXPECT_LE(a.width, 16384);
        EXPECT_LE(a.height, 16384);
        EXPECT_EQ(a.width, std::min(width, 16384)) << "as wide as GL draws, or the host";
        EXPECT_EQ(a.height, std::min(height, 16384));
        EXPECT_NEAR(a.x + a.width / 2.0, width / 2.0, 1) << "centred across the host";
        EXPECT_NEAR(a.y + a.height / 2.0, height / 2.0, 1) << "centred down the host";
        hostsupport::SceneCheck scene;
        EXPECT_TRUE(WaitUntil([&] {
            scene = hostsupport::LookAtScene(screenWidth / 2 - 50, screenHeight / 2 - 50, 100, 100, host.Colour());
            return scene.lit || !lumiko.Running();
        }, 120s)) << scene.Describe();
        EXPECT_TRUE(scene.lit) << "the host's middle shows no lit cube: " << scene.Describe();
        // Frames go on: the lights keep fading in.
        const int before = hostsupport::MiddleBrightness(screenWidth / 2 - 50, screenHeight / 2 - 50, 100, 100);
        EXPECT_TRUE(WaitUntil([&] {
            return !lumiko.Running() ||
                   hostsupport::MiddleBrightness(screenWidth / 2 - 50, screenHeight / 2 - 50, 100, 100) > before;
        }, 120s));
        ASSERT_TRUE(lumiko.Running()) << "ended by itself: signal " << lumiko.termSignal << "; " << lumiko.Stderr();
        host.Destroy();
        ASSERT_TRUE(lumiko.WaitFor(30000)) << "lumiko outlived its host";
        EXPECT_EQ(lumiko.exitStatus, 0);
        EXPECT_EQ(lumiko.termSignal, 0);
        EXPECT_EQ(lumiko.Stderr(), "");
    }
}

// Ids that name no window it can draw into: one line on stderr, status 1, no window made.
TEST(InHostBadIds, OneLineOnStderrAndStatusOne) {
    ASSERT_TRUE(TestDisplay()) << "needs an X display: run under Xvfb (scripts/test.sh)";
    Display* d = TestDisplay();
    const Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(d, gone);
    const Pixmap pixmap = XCreatePixmap(d, DefaultRootWindow(d), 8, 8, DefaultDepth(d, DefaultScreen(d)));
    XSetWindowAttributes attributes{};
    const Window inputOnly =
        XCreateWindow(d, DefaultRootWindow(d), 0, 0, 50, 50, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
    XSync(d, False);

    const struct {
        std::vector<std::string> switches;
        std::string named;
    } cases[] = {
        {{"-window-id"}, ""},
        {{"--window-id", ""}, ""},
        {{"-window-id", "0"}, ""},
        {{"-window-id", "0x0"}, ""},
        {{"-window-id", "abc"}, ""},
        {{"-window-id", "-5"}, ""},
        {{"-window-id", "0x1FFFFFFFF"}, ""},
        {{"--window-id", std::to_string(gone)}, ""},
        {{"-window-id", HexId(pixmap)}, ""},
        {{"-window-id", HexId(inputOnly)}, ""},
        {{"-root"}, "junk"},
        {{"-root"}, "0"},
        {{"--root"}, HexId(gone)},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const auto& s : c.switches) trace += s + " ";
        SCOPED_TRACE(trace + "XSCREENSAVER_WINDOW=" + c.named);
        RootWatcher watcher;
        Process lumiko = StartInHost(c.switches, c.named);
        ASSERT_TRUE(lumiko.WaitFor(30000)) << "still running";
        EXPECT_EQ(lumiko.exitStatus, 1);
        EXPECT_EQ(lumiko.termSignal, 0);
        const std::string said = lumiko.Stderr();
        EXPECT_EQ(said.rfind("lumiko: ", 0), 0u) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "not one line: " << said;
        EXPECT_EQ(watcher.Count(CreateNotify), 0);
    }
    XDestroyWindow(d, inputOnly);
    XFreePixmap(d, pixmap);
    XSync(d, False);
}

// Without XSCREENSAVER_WINDOW, -root draws on the desktop: a window covering the root, below
// every other window, that no window manager takes.
TEST(OnRoot, BelowEveryOtherWindow) {
    ASSERT_TRUE(TestDisplay()) << "needs an X display: run under Xvfb (scripts/test.sh)";
    Display* d = TestDisplay();
    HostWindow above(120, 90, 0x20A040);  // an ordinary window already on the screen
    Process lumiko = StartInHost({"-root"});
    Window ours = testsupport::WaitForWindowByClass("lumiko", 10000);
    ASSERT_NE(ours, 0u) << lumiko.Stderr();
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(d, ours, &a));
    EXPECT_EQ(testsupport::ParentOf(ours), DefaultRootWindow(d));
    EXPECT_EQ(a.width, DisplayWidth(d, DefaultScreen(d)));
    EXPECT_EQ(a.height, DisplayHeight(d, DefaultScreen(d)));
    EXPECT_TRUE(a.override_redirect);
    EXPECT_EQ(a.all_event_masks & hostsupport::kInputMasks, 0);

    const int width = a.width, height = a.height;
    hostsupport::SceneCheck scene;
    EXPECT_TRUE(WaitUntil([&] { return (scene = hostsupport::LookAtScene(0, 0, width, height, 0x20A040)).lit; }, 20s))
        << scene.Describe();
    // The other window stays on top.
    const testsupport::Geometry g = testsupport::RootGeometry(above.Id());
    EXPECT_EQ(testsupport::PixelAt(g.x + 5, g.y + 5).g, 0xA0);

    kill(lumiko.Pid(), SIGTERM);
    ASSERT_TRUE(lumiko.WaitFor(30000));
    EXPECT_EQ(lumiko.exitStatus, 0);
    EXPECT_EQ(lumiko.Stderr(), "");
}

// The X server going away ends it with status 0.
TEST(InHostLostServer, EndsWhenTheXServerIsKilled) {
    testsupport::XServer server(testsupport::XServer::Xvfb("640x480x24"));
    ASSERT_TRUE(server.Started()) << "Xvfb did not start: " << server.Log();
    const std::string display = server.Display();
    Display* other = XOpenDisplay(display.c_str());
    ASSERT_NE(other, nullptr);
    const Window host = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 200, 150, 0, 0, 0x3060C0);
    XMapWindow(other, host);
    XSync(other, False);
    Process lumiko({"/usr/bin/env", "DISPLAY=" + display, LUMIKO_BINARY, "-window-id", std::to_string(host)});
    EXPECT_TRUE(WaitUntil(
        [&] {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            XQueryTree(other, host, &root, &parent, &children, &count);
            if (children) XFree(children);
            return count > 0;
        },
        10s));
    ASSERT_TRUE(server.Stop(SIGKILL));
    ASSERT_TRUE(lumiko.WaitFor(30000));
    EXPECT_EQ(lumiko.termSignal, 0);
    EXPECT_EQ(lumiko.exitStatus, 0);
    // Our own connection to it is dead too; it is left unclosed (closing would write to it).
}

// ---- A desktop of two monitors of different sizes: 800x600 beside 1024x768 ------------------

// Xephyr's two screens, as its Xinerama reports them: side by side, top-aligned.
const std::vector<testsupport::Geometry> kMonitors{{0, 0, 800, 600}, {800, 0, 1024, 768}};
constexpr int kDesktopWidth = 1824;

struct TwoMonitorDesktop {
    XServer outer{XServer::Xvfb("1900x800x24")};
    XServer nested{XServer::XephyrMonitors({"800x600", "1024x768"}), outer.Display()};
    std::unique_ptr<OnServer> on = nested.Started() ? std::make_unique<OnServer>(nested.Display()) : nullptr;
    bool Ready() const { return on && on->Open(); }
    std::string Log() const { return outer.Log() + nested.Log(); }
};

testsupport::Image Desktop() { return testsupport::GrabScreen(0, 0, kDesktopWidth, 768); }

// A host window on the second monitor, wider than the first one: in the host's own coordinates
// it reaches past x = 800, where the first monitor ends on the desktop. It is one view of the
// whole host whatever the monitors: one cube in its middle, nothing of the host's colour or of
// the backdrop around it anywhere inside.
class InHostOnTwoMonitors : public ::testing::TestWithParam<HostCase> {};

TEST_P(InHostOnTwoMonitors, OneCubeInTheMiddleOfTheHost) {
    TwoMonitorDesktop desktop;
    ASSERT_TRUE(desktop.Ready()) << desktop.Log();
    const HostCase& c = GetParam();
    Backdrop backdrop;
    HostWindow host(900, 640);
    host.Move(862, 64);
    Process lumiko = StartInHost(WithId(c.switches, host.Id()), WithId({c.named}, host.Id())[0]);
    ASSERT_NE(host.WaitForShownChild(20000), 0u) << "nothing appeared in the host; stderr: " << lumiko.Stderr();
    const testsupport::Geometry area = testsupport::RootGeometry(host.Id());
    ASSERT_EQ(area.x, 862);

    testsupport::BrightArea lit;
    testsupport::ColourSeen hostColour, backdropColour;
    const bool whole = WaitUntil(
        [&] {
            const testsupport::Image screen = Desktop();
            lit = testsupport::MeasureArea(screen, kDesktopWidth, area);
            hostColour = testsupport::FindColour(screen, kDesktopWidth, host.Colour(), {area});
            backdropColour = testsupport::FindColour(screen, kDesktopWidth, backdrop.Colour(), {area});
            return testsupport::OneCentredCube(lit, area.width, area.height) && hostColour.Nowhere() &&
                   backdropColour.Nowhere();
        },
        60s);
    const std::string shot = std::string(LUMIKO_BUILD_DIR) + "/host-two-monitors-" + c.name + ".png";
    testsupport::SaveScreenshot(shot);
    EXPECT_TRUE(whole) << lit.Describe() << "; host: " << hostColour.Describe()
                       << "; backdrop: " << backdropColour.Describe() << "; screenshot " << shot;

    kill(lumiko.Pid(), SIGTERM);
    ASSERT_TRUE(lumiko.WaitFor(30000));
    EXPECT_EQ(lumiko.exitStatus, 0);
    EXPECT_EQ(lumiko.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Switches, InHostOnTwoMonitors,
    ::testing::Values(HostCase{"WindowId", {"-window-id", "HEX"}, ""},
                      // XScreenSaver's settings dialog runs its preview this way.
                      HostCase{"SettingsPreview", {"-root", "--window-id", "HEX"}, "HEX"},
                      HostCase{"RootInXscreensaverWindow", {"--root"}, "HEX"}),
    [](const ::testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

// Without XSCREENSAVER_WINDOW, -root is the desktop's picture: it covers every monitor, as the
// saver does, and each monitor shows a cube of its own in its middle.
TEST(OnRootOnTwoMonitors, OneCubeInTheMiddleOfEachMonitor) {
    TwoMonitorDesktop desktop;
    ASSERT_TRUE(desktop.Ready()) << desktop.Log();
    Backdrop backdrop;
    Process lumiko = StartInHost({"-root"});
    const Window ours = testsupport::WaitForWindowByClass("lumiko", 20000);
    ASSERT_NE(ours, 0u) << lumiko.Stderr();
    // The picture puts itself below every window once it shows; then the backdrop goes below it.
    ASSERT_TRUE(WaitUntil([&] { return testsupport::LowestOnItsParent(ours); }, 20s)) << lumiko.Stderr();
    backdrop.PutBelow(ours);

    std::vector<testsupport::BrightArea> lit(kMonitors.size());
    testsupport::ColourSeen shown;
    const bool whole = WaitUntil(
        [&] {
            const testsupport::Image screen = Desktop();
            bool all = (shown = testsupport::FindColour(screen, kDesktopWidth, backdrop.Colour(), kMonitors)).Nowhere();
            for (std::size_t i = 0; i < kMonitors.size(); ++i) {
                lit[i] = testsupport::MeasureArea(screen, kDesktopWidth, kMonitors[i]);
                all = testsupport::OneCentredCube(lit[i], kMonitors[i].width, kMonitors[i].height) && all;
            }
            return all;
        },
        60s);
    const std::string shot = std::string(LUMIKO_BUILD_DIR) + "/root-two-monitors.png";
    testsupport::SaveScreenshot(shot);
    const testsupport::Geometry covered = testsupport::RootGeometry(ours);
    EXPECT_EQ(covered.width, kDesktopWidth);
    EXPECT_EQ(covered.height, 768);
    EXPECT_TRUE(whole) << "first monitor: " << lit[0].Describe() << "; second: " << lit[1].Describe()
                       << "; backdrop: " << shown.Describe() << "; screenshot " << shot;

    kill(lumiko.Pid(), SIGTERM);
    ASSERT_TRUE(lumiko.WaitFor(30000));
    EXPECT_EQ(lumiko.exitStatus, 0);
}

}  // namespace
