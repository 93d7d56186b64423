// Monitors on X11: RandR 1.5 monitors, or the Xinerama heads where RandR reports fewer (nested
// servers such as Xephyr report one RandR monitor for several heads). A change of the screen or
// its outputs reaches every top-level form as WM_DISPLAYCHANGE, as on Windows.
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include "platform/system/Monitors.h"
#include "platform/contract/Windowing.h"
#include "platform/x11/x11_display.h"

namespace plat {

namespace {

int randrEventBase = -1;
bool randrMonitors = false;  // the server speaks RandR 1.5 (asked once, when the display opens)

std::vector<RECT> RandrMonitors(Display* d) {
    std::vector<RECT> rects;
    if (!randrMonitors) return rects;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(d, x11::Root(), True, &count);
    if (!monitors) return rects;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        RECT r{m.x, m.y, m.x + m.width, m.y + m.height};
        if (m.primary) rects.insert(rects.begin(), r);
        else rects.push_back(r);
    }
    XRRFreeMonitors(monitors);
    return rects;
}

std::vector<RECT> XineramaHeads(Display* d) {
    std::vector<RECT> rects;
    int event = 0, error = 0;
    if (!XineramaQueryExtension(d, &event, &error) || !XineramaIsActive(d)) return rects;
    int count = 0;
    XineramaScreenInfo* heads = XineramaQueryScreens(d, &count);
    if (!heads) return rects;
    for (int i = 0; i < count; ++i)
        rects.push_back(RECT{heads[i].x_org, heads[i].y_org, heads[i].x_org + heads[i].width,
                             heads[i].y_org + heads[i].height});
    XFree(heads);
    return rects;
}

// Xlib keeps the screen size it learnt when it connected: give it the root window's size now.
// (Not from RandR's event, as XRRUpdateConfiguration would: under Xinerama that carries the
// first head's size, not the root's.)
void RefreshScreenSize(Display* d) {
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(d, x11::Root(), &root, &x, &y, &width, &height, &border, &depth)) return;
    Screen* screen = ScreenOfDisplay(d, x11::Screen());
    screen->width = static_cast<int>(width);
    screen->height = static_cast<int>(height);
}

// The root window's own changes and RandR's (also sent once when we start listening).
void OnRootEvent(XEvent& event) {
    const bool randr = randrEventBase >= 0 && (event.type == randrEventBase + RRScreenChangeNotify ||
                                               event.type == randrEventBase + RRNotify);
    if (!randr && event.type != ConfigureNotify) return;
    RefreshScreenSize(x11::GetDisplay());
    Display* d = x11::GetDisplay();
    const LPARAM size = MAKELPARAM(DisplayWidth(d, x11::Screen()), DisplayHeight(d, x11::Screen()));
    const WPARAM depth = static_cast<WPARAM>(DefaultDepth(x11::GetDisplay(), x11::Screen()));
    x11::ForEachForm([&](Window, TForm* form) {
        if (!(x11::NativeOf(form)->style & WS_CHILD))
            form->DispatchWindowMessage(WM_DISPLAYCHANGE, depth, size);
    });
}

}  // namespace

namespace x11 {

void WatchMonitors() {
    Display* d = GetDisplay();
    int error = 0, major = 0, minor = 0;
    if (XRRQueryExtension(d, &randrEventBase, &error)) {
        XRRSelectInput(d, Root(), RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
        randrMonitors = XRRQueryVersion(d, &major, &minor) && (major > 1 || (major == 1 && minor >= 5));
    } else {
        randrEventBase = -1;
        randrMonitors = false;
    }
    XSelectInput(d, Root(), StructureNotifyMask);
    RegisterHandler(Root(), OnRootEvent);
}

std::vector<RECT> X11Backend::Monitors() {
    Display* d = x11::GetDisplay();
    if (!d) return {};
    std::vector<RECT> randr = RandrMonitors(d);
    std::vector<RECT> heads = XineramaHeads(d);
    return heads.size() > randr.size() ? heads : randr;
}

RECT X11Backend::DesktopRect() { return RECT{0, 0, ScreenWidth(), ScreenHeight()}; }

}  // namespace x11
}  // namespace plat
