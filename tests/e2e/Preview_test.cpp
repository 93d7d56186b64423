// `lumiko /p <window>` against host windows of the test's own on the test's X server: the preview
// moves into the host, fills it, shows the emblem on black, lets clicks through to the host, and
// ends with the host. Handles that name no usable window end it at once and quietly.
#include <X11/Xatom.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "frames/Frame.h"
#include "support/HostSupport.h"
#include "support/TempDir.h"
#include "support/TestSupport.h"

namespace {

using testsupport::Process;
using testsupport::Rgb;
using testsupport::TestDisplay;
using testsupport::WaitUntil;
using hostsupport::Clock;
using hostsupport::ElapsedMs;
using hostsupport::RootWatcher;
using namespace std::chrono_literals;

// How long a preview may take to end after its host goes. It ends as soon as it hears of it; the
// limit only allows for a loaded machine (the times are printed).
const int kEndsMs = 10000;

const unsigned long kHostColour = 0x3060C0;  // a blue no pixel of the preview has

// A plain Xlib window standing for the preview area of a settings dialog. It listens for clicks and
// keys so the test can see where they land.
class Host {
public:
    Host(int width, int height, Window parent = 0, int x = 40, int y = 40, unsigned long colour = kHostColour)
        : width_(width), height_(height) {
        Display* d = TestDisplay();
        window_ = XCreateSimpleWindow(d, parent ? parent : DefaultRootWindow(d), x, y, width, height, 0, 0, colour);
        XSelectInput(d, window_, ButtonPressMask | KeyPressMask);
        XMapRaised(d, window_);
        XSync(d, False);
    }
    ~Host() { Destroy(); }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Window Id() const { return window_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Destroy() {
        if (!window_) return;
        Display* d = TestDisplay();
        XDestroyWindow(d, window_);
        XSync(d, False);
        XEvent leftover;
        while (XCheckWindowEvent(d, window_, ButtonPressMask | KeyPressMask, &leftover)) {
        }
        window_ = 0;
    }

    // The first child window, once there is one (0 after `ms`).
    Window WaitForChild() const {
        Window child = 0;
        WaitUntil(
            [&] {
                Window root = 0, parent = 0, *children = nullptr;
                unsigned count = 0;
                if (XQueryTree(TestDisplay(), window_, &root, &parent, &children, &count) && count) child = children[0];
                if (children) XFree(children);
                return child != 0;
            },
            30s);
        return child;
    }

    bool WaitForInput(long mask, XEvent& event) const {
        return WaitUntil(
            [&] {
                XSync(TestDisplay(), False);
                return XCheckWindowEvent(TestDisplay(), window_, mask, &event) != 0;
            },
            30s);
    }

private:
    Window window_ = 0;
    int width_, height_;
};

std::vector<Window> RootChildren() {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    if (XQueryTree(TestDisplay(), DefaultRootWindow(TestDisplay()), &root, &parent, &children, &count))
        result.assign(children, children + count);
    if (children) XFree(children);
    return result;
}

std::vector<std::string> AtomNames(Window window, const char* property) {
    Display* d = TestDisplay();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<std::string> names;
    if (XGetWindowProperty(d, window, XInternAtom(d, property, False), 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(d, reinterpret_cast<Atom*>(data)[i]);
            names.push_back(name ? name : "");
            if (name) XFree(name);
        }
        XFree(data);
    }
    return names;
}

std::string Hex(unsigned long value, const char* prefix, bool upper = false) {
    char text[32];
    std::snprintf(text, sizeof text, upper ? "%s%lX" : "%s%lx", prefix, value);
    return text;
}

bool IsPaleYellow(const Rgb& p) { return p.r > 200 && p.g > 190 && p.b > 120 && p.b < 210 && p.r > p.b + 40; }

int CountPaleYellow(int x, int y, int width, int height) {
    const std::vector<Rgb> screen = testsupport::GrabScreen(x, y, width, height);
    return static_cast<int>(std::count_if(screen.begin(), screen.end(), IsPaleYellow));
}

// The preview as it must look in a host of `width` x `height`: black bars beside the emblem square
// (none when the square is wider than the window), the picture stretched into the square. Held to
// a reference picture in tests/fixtures/preview, made by the program and looked at; after a
// deliberate change of the emblem or of its stretching, LUMIKO_UPDATE_FRAMES=1 writes what is
// shown as the new reference instead.
class PreviewPicture {
public:
    PreviewPicture(int width, int height)
        : width_(width), height_(height),
          name_("preview-" + std::to_string(width) + "x" + std::to_string(height)),
          path_(std::string(LUMIKO_SOURCE_DIR) + "/tests/fixtures/preview/" + name_ + ".png") {
        std::string error;
        frames::ReadPng(path_, reference_, error);
    }

    // Whether the host at (x, y) shows it: the bars exactly black, the square within 2 per channel.
    bool ShownAt(int x, int y) {
        const std::vector<std::uint8_t> before = shown_.rgb;
        Grab(x, y);
        if (BarPixelsNotBlack() > 0) return false;
        // A new reference: the emblem drawn (its pale crescent shows) and the same in two looks.
        if (std::getenv("LUMIKO_UPDATE_FRAMES"))
            return shown_.rgb == before && PaleYellowShown() > 100 && frames::WritePng(path_, shown_);
        const frames::Comparison c = frames::Compare(shown_, reference_, 2);
        return c.sameSize && c.pixelsOver == 0;
    }
    // What differs in the last look ("" when nothing does); writes the pictures that show where.
    std::string Difference() const {
        std::string problem =
            frames::CheckAgainstReference(shown_, path_, std::string(LUMIKO_BUILD_DIR) + "/frame-failures", name_, 2);
        if (const long bars = BarPixelsNotBlack())
            problem += (problem.empty() ? "" : "; ") + std::to_string(bars) + " pixels of the bars are not black";
        return problem;
    }

private:
    void Grab(int x, int y) {
        const std::vector<Rgb> screen = testsupport::GrabScreen(x, y, width_, height_);
        shown_ = frames::Frame{width_, height_, {}};
        for (const Rgb& p : screen)
            shown_.rgb.insert(shown_.rgb.end(), {static_cast<std::uint8_t>(p.r), static_cast<std::uint8_t>(p.g),
                                                 static_cast<std::uint8_t>(p.b)});
    }
    long PaleYellowShown() const {
        long pale = 0;
        for (std::size_t i = 0; i + 2 < shown_.rgb.size(); i += 3)
            pale += IsPaleYellow({shown_.rgb[i], shown_.rgb[i + 1], shown_.rgb[i + 2]});
        return pale;
    }
    long BarPixelsNotBlack() const {
        if (shown_.rgb.size() != static_cast<std::size_t>(width_) * height_ * 3) return 1;
        const int left = (width_ - height_) / 2;
        long wrong = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                if (x >= left && x < left + height_) continue;
                const std::uint8_t* p = &shown_.rgb[(static_cast<std::size_t>(y) * width_ + x) * 3];
                wrong += p[0] + p[1] + p[2] != 0;
            }
        return wrong;
    }

    int width_, height_;
    std::string name_, path_;
    frames::Frame reference_, shown_;
};


Process StartPreview(const std::string& handle) { return Process({LUMIKO_BINARY, "/p", handle}); }

// ---------------------------------------------------------------------------------------------

struct EmbedCase {
    int width, height;
    std::function<std::string(Window)> handleText;
    const char* form;
};

void PrintTo(const EmbedCase& c, std::ostream* out) { *out << c.form << " " << c.width << " x " << c.height; }

class PreviewEmbedding : public ::testing::TestWithParam<EmbedCase> {};

TEST_P(PreviewEmbedding, FillsTheHostShowsTheEmblemPassesClicksAndEndsWithIt) {
    ASSERT_TRUE(TestDisplay()) << "needs an X display: run under Xvfb (scripts/test.sh)";
    const EmbedCase& c = GetParam();
    Host host(c.width, c.height);
    RootWatcher watcher;
    const auto started = Clock::now();
    Process preview = StartPreview(c.handleText(host.Id()));

    // The preview becomes the host's child, at (0, 0) with the host's size, shown.
    Window child = host.WaitForChild();
    ASSERT_NE(child, 0u) << "no preview window appeared in the host";
    XWindowAttributes attributes{};
    ASSERT_TRUE(WaitUntil(
        [&] { return XGetWindowAttributes(TestDisplay(), child, &attributes) && attributes.map_state == IsViewable; },
        30s));
    EXPECT_EQ(attributes.x, 0);
    EXPECT_EQ(attributes.y, 0);
    EXPECT_EQ(attributes.width, c.width);
    EXPECT_EQ(attributes.height, c.height);

    // Its one top-level window is the application's hidden one, kept above others. (Told by its
    // creation: a window id of a client that has just gone may come back for the next one.)
    std::vector<Window> created;
    const std::vector<Window> topLevel = RootChildren();
    for (Window w : watcher.Take(CreateNotify))
        if (std::find(topLevel.begin(), topLevel.end(), w) != topLevel.end()) created.push_back(w);
    ASSERT_EQ(created.size(), 1u);
    XWindowAttributes hidden{};
    ASSERT_TRUE(XGetWindowAttributes(TestDisplay(), created[0], &hidden));
    EXPECT_EQ(hidden.c_class, InputOnly);
    EXPECT_EQ(hidden.map_state, IsUnmapped);
    EXPECT_EQ(AtomNames(created[0], "_NET_WM_STATE"), std::vector<std::string>{"_NET_WM_STATE_ABOVE"});

    // On screen: black bars beside the emblem square (none when the square is wider than the
    // window), the picture stretched into the square.
    const testsupport::Geometry at = testsupport::RootGeometry(host.Id());
    PreviewPicture picture(c.width, c.height);
    EXPECT_TRUE(WaitUntil([&] { return picture.ShownAt(at.x, at.y); }, 30s)) << picture.Difference();
    std::cout << "[ preview ] emblem on screen " << ElapsedMs(started) << " ms after the start\n";
    const int left = (c.width - c.height) / 2;
    EXPECT_GT(CountPaleYellow(at.x + std::max(left, 0), at.y, std::min(c.height, c.width), c.height), 100);

    // Disabled: it takes no focus, and a click on it reaches the host.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(TestDisplay(), &focus, &revert);
    EXPECT_NE(focus, child);
    ASSERT_EQ(testsupport::Xdotool("mousemove " + std::to_string(at.x + c.width / 2) + " " +
                                   std::to_string(at.y + c.height / 2) + " click 1"),
              0);
    XEvent press{};
    ASSERT_TRUE(host.WaitForInput(ButtonPressMask, press)) << "the click did not reach the host";
    EXPECT_EQ(press.xbutton.subwindow, child);
    EXPECT_EQ(press.xbutton.x, c.width / 2);
    EXPECT_EQ(press.xbutton.y, c.height / 2);
    // Keys typed with the pointer over it, the host having the focus, go to the host as well.
    XSetInputFocus(TestDisplay(), host.Id(), RevertToPointerRoot, CurrentTime);
    XSync(TestDisplay(), False);
    ASSERT_EQ(testsupport::Xdotool("key a"), 0);
    XEvent key{};
    ASSERT_TRUE(host.WaitForInput(KeyPressMask, key)) << "the key did not reach the host";
    EXPECT_EQ(key.xkey.subwindow, child);
    ASSERT_TRUE(preview.Running());

    // The host goes, and the preview with it.
    host.Destroy();
    const auto destroyed = Clock::now();
    ASSERT_TRUE(preview.WaitFor(kEndsMs)) << "the preview outlived its host";
    std::cout << "[ preview ] ended " << ElapsedMs(destroyed) << " ms after its host\n";
    EXPECT_EQ(preview.exitStatus, 0);
    EXPECT_EQ(preview.termSignal, 0);
    EXPECT_EQ(preview.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    HandleForms, PreviewEmbedding,
    ::testing::Values(EmbedCase{152, 112, [](Window w) { return std::to_string(w); }, "Decimal"},
                      EmbedCase{100, 150, [](Window w) { return Hex(w, "0x"); }, "Hex0x"},
                      EmbedCase{153, 112, [](Window w) { return Hex(w, "0X", true); }, "Hex0XUpper"},
                      EmbedCase{152, 112, [](Window w) { return Hex(w, "$", true); }, "HexDollar"},
                      EmbedCase{101, 150, [](Window w) { return Hex(w, "x"); }, "HexX"}),
    [](const ::testing::TestParamInfo<EmbedCase>& info) {
        return std::string(info.param.form) + "_" + std::to_string(info.param.width) + "x" +
               std::to_string(info.param.height);
    });

// ---------------------------------------------------------------------------------------------

// Handles that name no window (none, not a number, a window that was, a pixmap) are in the table
// of bad command lines (BadCommandLines): each ends at once, quietly, making no window.

// An input-only window can hold no picture: the preview cannot move in, so it ends instead of
// showing itself as a window of its own.
TEST(PreviewHandles, AnInputOnlyWindowEndsItQuietly) {
    ASSERT_TRUE(TestDisplay()) << "needs an X display: run under Xvfb (scripts/test.sh)";
    Display* d = TestDisplay();
    XSetWindowAttributes attributes{};
    Window inputOnly =
        XCreateWindow(d, DefaultRootWindow(d), 40, 40, 152, 112, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
    XMapWindow(d, inputOnly);
    XSync(d, False);
    RootWatcher watcher;
    Process preview = StartPreview(std::to_string(inputOnly));
    const bool ended = preview.WaitFor(30000);
    EXPECT_TRUE(ended) << "still running";
    EXPECT_EQ(watcher.Count(MapNotify), 0) << "it showed a window of its own";
    XDestroyWindow(d, inputOnly);
    XSync(d, False);
    if (!ended) return;
    EXPECT_EQ(preview.exitStatus, 0);
    EXPECT_EQ(preview.Stderr(), "");
}

// ---------------------------------------------------------------------------------------------

// The host destroyed again and again, at different moments of the preview's start: before it
// looked, as it moves in, and once it shows. Each time it ends, quietly; the slowest end is printed.
TEST(PreviewFaults, HostDestroyedAHundredTimesInARow) {
    ASSERT_TRUE(TestDisplay()) << "needs an X display: run under Xvfb (scripts/test.sh)";
    int slowest = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Host host(152, 112);
        Process preview = StartPreview(std::to_string(host.Id()));
        const int moment = round % 3;
        if (moment == 1) host.WaitForChild();
        if (moment == 2) {
            Window child = host.WaitForChild();
            ASSERT_NE(child, 0u);
            XWindowAttributes a{};
            WaitUntil([&] { return XGetWindowAttributes(TestDisplay(), child, &a) && a.map_state == IsViewable; },
                      30s);
        }
        host.Destroy();
        const auto destroyed = Clock::now();
        ASSERT_TRUE(preview.WaitFor(kEndsMs)) << "the preview outlived its host";
        slowest = std::max(slowest, ElapsedMs(destroyed));
        EXPECT_EQ(preview.exitStatus, 0);
        EXPECT_EQ(preview.termSignal, 0);
        EXPECT_EQ(preview.Stderr(), "");
    }
    std::cout << "[ preview ] slowest end after its host: " << slowest << " ms\n";
}

// ---------------------------------------------------------------------------------------------

// The preview in the monitor of a small "display settings" frame, the host being a child window
// as a dialog's preview area is. Saved as a picture: to $LUMIKO_PREVIEW_PNG when set (the
// README's docs/preview.png comes from scripts/screenshot-preview.sh), else to a scratch file.
TEST(PreviewScreenshot, InsideAMonitorOfASettingsFrame) {
    ASSERT_TRUE(TestDisplay()) << "needs an X display: run under Xvfb (scripts/test.sh)";
    Display* d = TestDisplay();
    const int panelX = 600, panelY = 120, panelW = 232, panelH = 196;
    const int bezel = 10, screenW = 152, screenH = 112;
    const int monitorW = screenW + 2 * bezel, monitorH = screenH + 2 * bezel;
    const int monitorX = (panelW - monitorW) / 2, monitorY = 24;

    Window panel = XCreateSimpleWindow(d, DefaultRootWindow(d), panelX, panelY, panelW, panelH, 1, 0x808080, 0xD4D0C8);
    Window monitor = XCreateSimpleWindow(d, panel, monitorX, monitorY, monitorW, monitorH, 0, 0, 0x3A3A3A);
    Window neck = XCreateSimpleWindow(d, panel, panelW / 2 - 12, monitorY + monitorH, 24, 12, 0, 0, 0x3A3A3A);
    Window foot = XCreateSimpleWindow(d, panel, panelW / 2 - 40, monitorY + monitorH + 12, 80, 8, 0, 0, 0x3A3A3A);
    XMapSubwindows(d, panel);
    XMapRaised(d, panel);
    XSync(d, False);
    {
        Host host(screenW, screenH, monitor, bezel, bezel, 0x1E4A7A);
        Process preview = StartPreview(std::to_string(host.Id()));
        Window child = host.WaitForChild();
        ASSERT_NE(child, 0u);
        const testsupport::Geometry at = testsupport::RootGeometry(host.Id());
        PreviewPicture picture(screenW, screenH);
        EXPECT_TRUE(WaitUntil([&] { return picture.ShownAt(at.x, at.y); }, 30s)) << picture.Difference();

        const char* wanted = std::getenv("LUMIKO_PREVIEW_PNG");
        const testsupport::TempDir scratch;
        const std::string path = wanted && *wanted ? wanted : scratch / "preview.png";
        ASSERT_TRUE(testsupport::SaveScreenshot(path)) << "xwd or convert missing";
        const std::string crop = "convert '" + path + "' -crop " + std::to_string(panelW + 2) + "x" +
                                 std::to_string(panelH + 2) + "+" + std::to_string(panelX) + "+" +
                                 std::to_string(panelY) + " +repage -strip '" + path + "'";
        EXPECT_EQ(std::system(crop.c_str()), 0);

        host.Destroy();
        EXPECT_TRUE(preview.WaitFor(kEndsMs));
    }
    (void)neck;
    (void)foot;
    XDestroyWindow(d, panel);
    XSync(d, False);
}

}  // namespace
