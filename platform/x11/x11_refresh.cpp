// Refresh rates on X11: RandR's current mode of each CRTC that shows part of a window. Xvfb's
// modes carry no pixel clock (0 Hz): unknown.
#include <X11/extensions/Xrandr.h>

#include <algorithm>

#include "platform/system/Monitors.h"
#include "platform/x11/x11_display.h"

namespace plat {

namespace {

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

double X11Backend::RefreshRate(WindowHandle handle) {
    Display* d = x11::GetDisplay();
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
    x11::TrapErrors([&] {
        ok = XGetWindowAttributes(d, window, &attributes);
        if (ok) translated = XTranslateCoordinates(d, window, x11::Root(), 0, 0, &x, &y, &child);
    });
    if (!ok || !translated) return 0;
    const long right = x + attributes.width, bottom = y + attributes.height;

    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(d, x11::Root());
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

}  // namespace x11
}  // namespace plat
