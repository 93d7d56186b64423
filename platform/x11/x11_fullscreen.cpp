// Full screen on X11: a top-level form that is maximised and borderless becomes a window over the
// whole desktop that no window manager handles (override-redirect), with the keyboard and the
// pointer grabbed, as X screen lockers do. Window managers make a full-screen window as big as the
// one monitor it sits on (openbox, i3) and only some honour _NET_WM_FULLSCREEN_MONITORS (xfwm4);
// a window no manager sees covers every monitor under all of them, and with none.
//
// The grabs go with the window: the server releases them when it is unmapped or destroyed, or when
// the program's connection closes, so they never outlive the process.
#include "platform/x11/x11_display.h"

namespace plat::x11 {

namespace {

bool GrabKeyboard(Display* d, Window window) {
    return XGrabKeyboard(d, window, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
}

// Rises above whatever covers it, at most a few times a second: another window that raises itself
// whenever it is covered (a screen locker's) must not start a raising match that keeps both
// programs and the server busy.
void Rise(FormState& n) {
    const int kRisesPerSecond = 5;
    const double now = NowMs();
    if (now - n.risingSince >= 1000) n.risingSince = now, n.rises = 0;
    if (n.rises >= kRisesPerSecond) return;
    ++n.rises;
    XRaiseWindow(GetDisplay(), n.window);
}

}  // namespace

void SetUnmanaged(FormState& n, bool unmanaged) {
    if (n.unmanaged == unmanaged) return;
    Display* d = GetDisplay();
    n.unmanaged = unmanaged;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = unmanaged ? True : False;
    XChangeWindowAttributes(d, n.window, CWOverrideRedirect, &attributes);
    // A window manager decides about a window when it is mapped: map it anew to be seen afresh.
    if (n.mapped) {
        XUnmapWindow(d, n.window);
        XMapRaised(d, n.window);
    }
}

void TakeInput(FormState& n) {
    if (!n.unmanaged || !n.window || n.grabbed) return;
    Display* d = GetDisplay();
    // Keys go to us whichever monitor the pointer is on; the pointer's own events go to whichever
    // window of ours it is over (a message box above the saver takes its clicks).
    const unsigned pointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    bool keyboard = GrabKeyboard(d, n.window);
    bool pointer = XGrabPointer(d, n.window, True, pointerEvents, GrabModeAsync, GrabModeAsync, None, None,
                                CurrentTime) == GrabSuccess;
    if (keyboard && !pointer) XUngrabKeyboard(d, CurrentTime);
    n.grabbed = keyboard && pointer;
    FocusWindow(n.window);
}

void LendKeyboard(Window to) {
    Display* d = GetDisplay();
    if (d) GrabKeyboard(d, to);
}

void ReturnKeyboard(FormState& n) {
    if (!n.unmanaged || !n.window) return;
    Display* d = GetDisplay();
    if (!GrabKeyboard(d, n.window)) n.grabbed = false;  // taken again at the next chance
    FocusWindow(n.window);
}

void OnCovered(FormState& n, const XVisibilityEvent& event) {
    if (!n.unmanaged || event.state == VisibilityUnobscured) return;
    // While a box of ours is open above it, the saver stays below the box.
    if (n.disabledCount > 0) return;
    Rise(n);
}

}  // namespace plat::x11
