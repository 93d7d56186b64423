// Full screen on X11: a top-level form that is maximised and borderless becomes a window over the
// whole desktop that no window manager handles (override-redirect). Window managers make a
// full-screen window as big as the one monitor it sits on (openbox, i3) and only some honour
// _NET_WM_FULLSCREEN_MONITORS (xfwm4); a window no manager sees covers every monitor under all of
// them, and with none.
//
// It holds the keyboard focus, and active grabs of the keyboard and the pointer while nobody else
// asks for the input: a window manager's key bindings are passive grabs, which an active grab
// holds back, so the key that wakes the saver acts on nothing under it. An X server gives an
// active grab to one client only, and a screen locker that starts while the saver runs must get
// its grabs (lockers retry a refused grab for a second or two, then give up), so the grabs go at
// once when another client asks for a grab (seen through RECORD: GrabRequestWatch) and come
// back after a quiet second; while covered, or with a box of ours open, they are not taken. A
// server without RECORD gets no grabs at all. A saver is not a locker, so it yields to whatever
// takes the keyboard from it:
// - another client's keyboard grab (a locker's) reaches us as a FocusOut in grab mode: the
//   program ends;
// - a window that covers us while another client holds the keyboard (a locker mapping its window
//   after its grabs, or while a box of ours has the focus) is left on top, and the program ends;
// - anything else that covers us (a notification) or takes the focus (a window manager focusing a
//   new window) is covered again or loses the focus again, at most a few times a second;
// - a locker that already holds the input when the saver starts: the window is never mapped and
//   the program ends at once.
#include <X11/Xlib.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/contract/Backend.h"
#include "platform/forms/Timer.h"
#include "platform/x11/x11_display.h"

namespace plat::x11 {

namespace {

// The serials of our own recent probes' grab requests (X11State::probeSerials): the focus events
// they cause (handled later, after other probes may have run) are not another client's.
bool OurProbe(unsigned long serial) {
    const auto& serials = State()->probeSerials;
    return std::find(serials.begin(), serials.end(), serial) != serials.end();
}

void NoteOurGrab(Display* d) {
    X11State& s = *State();
    s.probeSerials[s.nextProbe++ % s.probeSerials.size()] = NextRequest(d);
}

// True while another client holds an active keyboard grab. Asks by grabbing on `window` (which must
// be viewable) and letting go at once: the server refuses a second grab without taking the first.
bool KeyboardHeldElsewhere(Display* d, Window window) {
    NoteOurGrab(d);
    const int result = XGrabKeyboard(d, window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (result == GrabSuccess) XUngrabKeyboard(d, CurrentTime);
    return result == AlreadyGrabbed || result == GrabFrozen;
}

bool PointerHeldElsewhere(Display* d, Window window) {
    NoteOurGrab(d);
    const int result = XGrabPointer(d, window, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (result == GrabSuccess) XUngrabPointer(d, CurrentTime);
    return result == AlreadyGrabbed || result == GrabFrozen;
}

// Lets go of the grabs, and starts the quiet time before they are taken again.
void LetGo(FormState& n) {
    n.releasedAt = NowMs();
    if (!n.holding) return;
    n.holding = false;
    Display* d = GetDisplay();
    XUngrabKeyboard(d, CurrentTime);
    XUngrabPointer(d, CurrentTime);
    XFlush(d);
}

// Takes the keyboard and the pointer (both or neither) while the saver is mapped, uncovered,
// without a box of ours open, and nobody has asked for them for a second.
void Hold(FormState& n) {
    const double kQuietMs = 1000;
    if (n.holding || n.yielded || !n.sight.ShownNow() || n.covered || n.disabledCount > 0) return;
    // Without RECORD a locker asking for the input goes unheard: the saver holds nothing, and the
    // lock wins (a window manager's bindings then reach it, as they reach the desk).
    if (!n.grabRequests || !n.grabRequests->Watching()) return;
    if (NowMs() - n.releasedAt < kQuietMs) return;
    Display* d = GetDisplay();
    NoteOurGrab(d);
    if (XGrabKeyboard(d, n.window, True, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess) return;
    NoteOurGrab(d);
    const unsigned pointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    if (XGrabPointer(d, n.window, True, pointerEvents, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) !=
        GrabSuccess) {
        XUngrabKeyboard(d, CurrentTime);
        return;
    }
    n.holding = true;
}

// The saver leaves the screen and the input to what has a better claim.
void Yield(FormState& n) {
    if (n.yielded) return;
    LetGo(n);
    n.yielded = true;
    EndProgram(TEndCause::InputTaken);
}

// Rising again and taking the focus back share one budget of a few times a second: another program
// that raises or focuses itself whenever it loses (a locker's window) must not start a match that
// keeps both programs and the server busy.
bool Reclaim(FormState& n) {
    const int kReclaimsPerSecond = 5;
    const double now = NowMs();
    if (now - n.reclaimingSince >= 1000) n.reclaimingSince = now, n.reclaims = 0;
    if (n.reclaims >= kReclaimsPerSecond) return false;
    ++n.reclaims;
    return true;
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

bool MayShowUnmanaged(FormState& n) {
    Display* d = GetDisplay();
    if (n.yielded || KeyboardHeldElsewhere(d, Root()) || PointerHeldElsewhere(d, Root())) {
        Yield(n);
        return false;
    }
    // From here on a client asking for the input is heard, also while the window comes up.
    if (!n.grabRequests) n.grabRequests = std::make_unique<GrabRequestWatch>(d, [&n](Window on) {
            if (!FormFor(on)) LetGo(n);  // not one of our own grabs (on our windows)
        });
    return true;
}

bool AnyKeyDown(Display* d) {
    char keys[32] = {};
    XQueryKeymap(d, keys);
    return std::any_of(std::begin(keys), std::end(keys), [](char k) { return k != 0; });
}

void LetGoWhenKeysAreUp(FormState& n) {
    if (!n.holding) return;
    // A binding's keys come one after another (Alt, then Return): the first ends the saver, and
    // the rest must not reach the window manager once the grab is gone. A key stuck down is
    // waited for a moment only.
    const double kLongestMs = 2000;
    Display* d = GetDisplay();
    const double until = NowMs() + kLongestMs;
    while (AnyKeyDown(d) && NowMs() < until) {
        while (XPending(d)) {
            XEvent event;
            XNextEvent(d, &event);  // the program is ending: what comes now is for nobody
        }
        pollfd connection{ConnectionNumber(d), POLLIN, 0};
        poll(&connection, 1, 20);
    }
    LetGo(n);
}

void OnShownUnmanaged(FormState& n) {
    if (!n.unmanaged || n.yielded) return;
    if (!n.holdAgain) {
        n.holdAgain = std::make_unique<TTimer>(nullptr);
        n.holdAgain->SetInterval(250);
        n.holdAgain->OnTimer = [&n](TObject*) { Hold(n); };
    }
    Hold(n);
}

void OnFocusOut(FormState& n, const XFocusChangeEvent& event) {
    if (!n.unmanaged || n.yielded) return;
    if (event.detail == NotifyInferior || event.detail == NotifyPointer) return;
    if (event.mode == NotifyGrab) {
        if (!OurProbe(event.serial)) Yield(n);
        return;
    }
    // The focus went elsewhere without a grab. A box of ours above the saver has it while open.
    if (event.mode == NotifyNormal && n.disabledCount == 0 && n.sight.ShownNow() && Reclaim(n)) FocusWindow(n.window);
}

void OnCovered(FormState& n, const XVisibilityEvent& event) {
    n.covered = event.state != VisibilityUnobscured;
    if (!n.unmanaged || n.yielded || !n.covered || !n.sight.ShownNow()) return;
    // (While we hold the keyboard nobody else does, and asking would let go of it.)
    if (!n.holding && KeyboardHeldElsewhere(GetDisplay(), n.window)) {
        Yield(n);
        return;
    }
    // While a box of ours is open above it, the saver stays below the box.
    if (n.disabledCount > 0) return;
    if (Reclaim(n)) XRaiseWindow(GetDisplay(), n.window);
}

}  // namespace plat::x11
