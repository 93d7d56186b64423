// The X11 backend, one of the program's backends: the second choice, where no Wayland compositor
// with a layer shell answers, and the one for windows named by their id.
#include "platform/x11/x11_backend.h"

#include <X11/Xlib.h>

#include "platform/x11/x11_display.h"

namespace plat::x11 {

bool X11Backend::Usable(std::string& why) {
    Display* probe = XOpenDisplay(nullptr);
    if (!probe) {
        why = CannotOpenDisplay();
        return false;
    }
    XCloseDisplay(probe);
    return true;
}

}  // namespace plat::x11

LUMIKO_BACKEND(x11, plat::x11::X11Backend, 20)
