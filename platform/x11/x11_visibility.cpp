// Whether anyone can see a form's window, from what the server has told: its map state, its
// visibility (VisibilityNotify) and, inside a host, the host's map state (x11_events.cpp and
// x11_host.cpp keep them). No request is made: this is asked before every frame.
#include "platform/x11/x11_display.h"

namespace plat {

bool TForm::NativeOutOfSight() const {
    const Native* n = native_.get();
    if (!n || !n->window || !n->shownOnce) return false;
    return !n->viewable || n->fullyObscured || (x11::HostWindow() && !x11::HostMapped());
}

}  // namespace plat
