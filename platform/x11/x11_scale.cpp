// The desktop's scale from its resources: desktops and xrdb set Xft.dpi (96 at scale 1, 192 at 2,
// fractional ones between), and toolkits draw at that dpi. Read from the root window's property
// each time, not from the copy Xlib took when the connection opened, so a change shows in the
// next box.
#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>

#include "platform/x11/x11_display.h"

namespace plat::x11 {

namespace {

constexpr double kDefaultDpi = 96;

}  // namespace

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

}  // namespace plat::x11
