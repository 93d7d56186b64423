// Monitors on X11: RandR 1.5 monitors, or the Xinerama heads where RandR reports fewer (nested
// servers such as Xephyr report one RandR monitor for several heads). A change of the screen or
// its outputs reaches every top-level form as WM_DISPLAYCHANGE, as on Windows.
//
// Refresh rates: RandR's current mode of each CRTC that shows part of a window. Xvfb's modes carry
// no pixel clock (0 Hz): unknown.
//
// The desktop's scale from its resources: desktops and xrdb set Xft.dpi (96 at scale 1, 192 at 2,
// fractional ones between), and toolkits draw at that dpi. Read from the root window's property
// each time, not from the copy Xlib took when the connection opened, so a change shows in the
// next box.
#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/system/Monitors.h"
#include "platform/contract/Windowing.h"
#include "platform/x11/x11_display.h"

namespace plat {

namespace {

constexpr double kDefaultDpi = 96;

std::vector<RECT> RandrMonitors(Display* d) {
    std::vector<RECT> rects;
    if (!x11::State()->randrMonitors) return rects;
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
    const int randrEventBase = x11::State()->randrEventBase;
    const bool randr = randrEventBase >= 0 && (event.type == randrEventBase + RRScreenChangeNotify ||
                                               event.type == randrEventBase + RRNotify);
    if (!randr && event.type != ConfigureNotify) return;
    RefreshScreenSize(x11::GetDisplay());
    x11::DispatchDisplayChange();
}

// Frames a second of a mode: pixel clock over pixels a frame, as a doublescan mode scans each
// line twice and an interlaced one shows half the lines a field.
double ModeRefresh(const XRRModeInfo& mode) {
    double lines = mode.vTotal;
    if (mode.modeFlags & RR_DoubleScan) lines *= 2;
    if (mode.modeFlags & RR_Interlace) lines /= 2;
    if (mode.hTotal == 0 || lines <= 0) return 0;
    return static_cast<double>(mode.dotClock) / (static_cast<double>(mode.hTotal) * lines);
}

const XRRModeInfo* FindMode(const XRRScreenResources& resources, RRMode id) {
    for (int i = 0; i < resources.nmode; ++i)
        if (resources.modes[i].id == id) return &resources.modes[i];
    return nullptr;
}

bool Overlap(long left, long top, long right, long bottom, const XRRCrtcInfo& crtc) {
    return left < crtc.x + static_cast<long>(crtc.width) && crtc.x < right && top < crtc.y + static_cast<long>(crtc.height) &&
           crtc.y < bottom;
}

}  // namespace

namespace x11 {

void WatchMonitors() {
    X11State& s = *State();
    Display* d = s.display;
    int error = 0, major = 0, minor = 0;
    if (XRRQueryExtension(d, &s.randrEventBase, &error)) {
        XRRSelectInput(d, Root(), RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
        // The server speaks RandR 1.5: asked once, when the display opens.
        s.randrMonitors = XRRQueryVersion(d, &major, &minor) && (major > 1 || (major == 1 && minor >= 5));
    } else {
        s.randrEventBase = -1;
        s.randrMonitors = false;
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

int X11Backend::ScreenWidth() {
    Display* d = GetDisplay();
    return d ? DisplayWidth(d, Screen()) : 0;
}

int X11Backend::ScreenHeight() {
    Display* d = GetDisplay();
    return d ? DisplayHeight(d, Screen()) : 0;
}

double X11Backend::RefreshRate(WindowHandle handle) {
    Display* d = GetDisplay();
    if (!d || !handle) return 0;
    int event = 0, error = 0;
    if (!XRRQueryExtension(d, &event, &error)) return 0;
    const Window window = static_cast<Window>(handle);
    XWindowAttributes attributes{};
    int x = 0, y = 0;
    Window child = 0;
    Status ok = 0;
    Bool translated = False;
    // A window inside someone else's may go at any moment.
    TrapErrors([&] {
        ok = XGetWindowAttributes(d, window, &attributes);
        if (ok) translated = XTranslateCoordinates(d, window, Root(), 0, 0, &x, &y, &child);
    });
    if (!ok || !translated) return 0;
    const long right = x + attributes.width, bottom = y + attributes.height;

    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(d, Root());
    if (!resources) return 0;
    double fastest = 0;
    bool unknown = false, shown = false;
    for (int i = 0; i < resources->ncrtc; ++i) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(d, resources, resources->crtcs[i]);
        if (!crtc) continue;
        if (crtc->mode != None && crtc->noutput > 0 && Overlap(x, y, right, bottom, *crtc)) {
            shown = true;
            const XRRModeInfo* mode = FindMode(*resources, crtc->mode);
            const double rate = mode ? ModeRefresh(*mode) : 0;
            if (rate > 0) fastest = std::max(fastest, rate);
            else unknown = true;
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    return shown && !unknown ? fastest : 0;
}

double DesktopScale() {
    Display* d = GetDisplay();
    if (!d) return 1;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, Root(), XA_RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING, &type, &format, &count, &after,
                           &data) != Success || !data)
        return 1;
    XrmInitialize();
    XrmDatabase resources = XrmGetStringDatabase(reinterpret_cast<const char*>(data));
    XFree(data);
    double dpi = 0;
    char* kind = nullptr;
    XrmValue value{};
    if (resources && XrmGetResource(resources, "Xft.dpi", "Xft.Dpi", &kind, &value) && value.addr)
        dpi = std::strtod(value.addr, nullptr);
    if (resources) XrmDestroyDatabase(resources);
    return std::isfinite(dpi) && dpi > 0 ? dpi / kDefaultDpi : 1;
}


}  // namespace x11
}  // namespace plat
