// Whether anyone can see a form's window, from what the server has told: its map state, its
// visibility (VisibilityNotify) and, inside a host, the host's map state (x11_events.cpp and
// x11_host.cpp keep them). No request is made: this is asked before every frame.
#include "platform/x11/x11_display.h"

namespace plat::x11 {

bool X11Backend::OutOfSight(const TForm& form) const {
    const FormState* n = NativeOf(&form);
    if (!n || !n->window) return false;
    // The server keeps nothing drawn into a window before it is first mapped (no backing store is
    // asked for): a frame asked for then is held and drawn on the paint its MapNotify brings.
    if (!n->shownOnce) return true;
    return !n->viewable || n->fullyObscured || (HostWindow() && !HostMapped());
}

}  // namespace plat::x11
