#include "support/HostSupport.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>

namespace hostsupport {

using testsupport::TestDisplay;
using testsupport::WaitUntil;

int ElapsedMs(Clock::time_point since) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

namespace {
int Ignore(Display*, XErrorEvent*) { return 0; }
}  // namespace

IgnoreXErrors::IgnoreXErrors() : previous_(XSetErrorHandler(Ignore)) {}
IgnoreXErrors::~IgnoreXErrors() {
    XSync(TestDisplay(), False);  // errors of requests made meanwhile arrive before the handler goes
    XSetErrorHandler(previous_);
}

RootWatcher::RootWatcher() : display_(XOpenDisplay(nullptr)) {
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

RootWatcher::~RootWatcher() { XCloseDisplay(display_); }

std::vector<Window> RootWatcher::Take(int type) {
    XSync(display_, False);
    std::vector<Window> windows;
    XEvent event;
    while (XCheckTypedEvent(display_, type, &event))
        windows.push_back(type == CreateNotify ? event.xcreatewindow.window : event.xany.window);
    return windows;
}

HostWindow::HostWindow(int width, int height, unsigned long colour) : colour_(colour) {
    Display* d = TestDisplay();
    window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 40, 40, width, height, 0, 0, colour);
    XSelectInput(d, window_, ButtonPressMask);
    XMapRaised(d, window_);
    XSync(d, False);
}

HostWindow::~HostWindow() { Destroy(); }

void HostWindow::Resize(int width, int height) {
    XResizeWindow(TestDisplay(), window_, width, height);
    XSync(TestDisplay(), False);
}

void HostWindow::Move(int x, int y) {
    XMoveWindow(TestDisplay(), window_, x, y);
    XSync(TestDisplay(), False);
}

void HostWindow::Destroy() {
    if (!window_) return;
    Display* d = TestDisplay();
    XDestroyWindow(d, window_);
    XSync(d, False);
    XEvent leftover;
    while (XCheckWindowEvent(d, window_, ButtonPressMask, &leftover)) continue;
    window_ = 0;
}

std::vector<Window> HostWindow::Children() const {
    IgnoreXErrors ignore;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    if (window_ && XQueryTree(TestDisplay(), window_, &root, &parent, &children, &count) && children)
        result.assign(children, children + count);
    if (children) XFree(children);
    return result;
}

Window HostWindow::WaitForShownChild(int ms) const {
    IgnoreXErrors ignore;
    Window shown = 0;
    WaitUntil(
        [&] {
            for (Window child : Children()) {
                XWindowAttributes a{};
                if (XGetWindowAttributes(TestDisplay(), child, &a) && a.map_state == IsViewable) shown = child;
            }
            return shown != 0;
        },
        std::chrono::milliseconds(ms));
    return shown;
}

std::string HexId(unsigned long id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lX", id);
    return text;
}

namespace {

int Brightest(const testsupport::Rgb& p) { return std::max({p.r, p.g, p.b}); }

}  // namespace

SceneCheck LookAtScene(int x, int y, int width, int height, unsigned long hostColour) {
    SceneCheck check;
    const auto screen = testsupport::GrabScreen(x, y, width, height);
    if (screen.size() != static_cast<std::size_t>(width) * height) return check;
    const testsupport::Rgb host{static_cast<int>((hostColour >> 16) & 0xFF), static_cast<int>((hostColour >> 8) & 0xFF),
                                static_cast<int>(hostColour & 0xFF)};
    auto IsHost = [&](const testsupport::Rgb& p) { return p.r == host.r && p.g == host.g && p.b == host.b; };
    check.filled = std::none_of(screen.begin(), screen.end(), IsHost);
    auto at = [&](int col, int row) { return screen[static_cast<std::size_t>(row) * width + col]; };
    check.blackCorners = true;
    for (auto [col, row] : {std::pair{1, 1}, {width - 2, 1}, {1, height - 2}, {width - 2, height - 2}})
        if (Brightest(at(col, row)) != 0) check.blackCorners = false;
    // Every ray through the middle meets the cube, whichever way it has turned.
    const int half = std::max(2, std::min(width, height) / 16);
    int lit = 0, total = 0;
    for (int row = height / 2 - half; row < height / 2 + half; ++row)
        for (int col = width / 2 - half; col < width / 2 + half; ++col, ++total)
            if (Brightest(at(col, row)) > 24 && !IsHost(at(col, row))) ++lit;
    check.lit = lit * 2 > total;
    return check;
}

int MiddleBrightness(int x, int y, int width, int height) {
    const int half = std::max(2, std::min(width, height) / 16);
    const auto middle = testsupport::GrabScreen(x + width / 2 - half, y + height / 2 - half, 2 * half, 2 * half);
    int brightest = 0;
    for (const auto& p : middle) brightest = std::max(brightest, Brightest(p));
    return brightest;
}

std::string SceneCheck::Describe() const {
    return std::string(lit ? "lit" : "not lit") + ", " + (filled ? "filled" : "host colour showing") + ", " +
           (blackCorners ? "black corners" : "corners not black");
}

}  // namespace hostsupport
