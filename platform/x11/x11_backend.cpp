// The X11 backend, one of the program's backends: the second choice, where no Wayland compositor
// with a layer shell answers, and the one for windows named by their id.
#include "platform/x11/x11_backend.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include "platform/posix/posix_signals.h"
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

X11State* State() { return static_cast<X11Backend&>(BackendEntry::Make<X11Backend>("x11")).State(); }

bool X11Backend::Open(std::string& problem) {
    if (state_) return true;
    Display* display = OpenDisplay(problem);
    if (!display) return false;
    state_ = std::make_unique<X11State>();
    state_->display = display;
    InternAtoms(display, state_->atoms);
    posix::SetEventSource(&state_->source);
    state_->heldKeys.Take(display);
    // SIGTERM, SIGINT and SIGHUP (an idle tool ending the saver, a host's deactivation) end every
    // mode through the loop, so the forms close and the window goes as at any other end.
    posix::QuitOnTerminationSignals();
    WatchMonitors();
    WatchDisplayPower();
    return true;
}

void X11Backend::Close() {
    if (!state_) return;
    LetGoOfForms();
    state_.reset();
}

// Runs once State() answers nullptr: whatever its frees set off finds the backend closed.
X11State::~X11State() {
    posix::SetEventSource(nullptr);
    askPower.reset();
    if (!lost) {
        // GLX keeps the context last made current, and the window's drawable with it.
        if (glXGetCurrentContext()) glXMakeCurrent(display, None, nullptr);
        if (blankCursor) XFreeCursor(display, blankCursor);
        if (applicationWindow) XDestroyWindow(display, applicationWindow);
    }
    XCloseDisplay(display);
}

}  // namespace plat::x11

LUMIKO_BACKEND(x11, plat::x11::X11Backend, 20)
