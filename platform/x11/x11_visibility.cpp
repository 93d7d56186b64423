// Whether anyone can see a form's window, from what the server has told: its map state, its
// visibility (VisibilityNotify) and, inside a host, the host's map state (x11_events.cpp and
// x11_host.cpp keep them). No request is made: this is asked before every frame.
#include "platform/x11/x11_display.h"

namespace plat::x11 {

bool X11Backend::OutOfSight(const TForm& form) const {
    const FormState* n = NativeOf(&form);
    if (!n || !n->window || !n->shownOnce) return false;
    return !n->viewable || n->fullyObscured || (HostWindow() && !HostMapped());
}

}  // namespace plat::x11
