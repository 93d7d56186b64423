// X events to Win32-shaped window messages: the one place where X input and window events
// become a form's messages. Also the cursor (its display counter), the input focus and the
// pointer's position.
#include <X11/XKBlib.h>

#include "platform/posix/posix_input.h"
#include "platform/x11/x11_display.h"

namespace plat::x11 {

namespace {

// What X's state mask says is held, in the shared terms.
posix::Held HeldOf(unsigned state) {
    posix::Held held;
    if (state & Button1Mask) held.buttons |= MK_LBUTTON;
    if (state & Button2Mask) held.buttons |= MK_MBUTTON;
    if (state & Button3Mask) held.buttons |= MK_RBUTTON;
    held.shift = state & ShiftMask;
    held.control = state & ControlMask;
    held.alt = state & Mod1Mask;
    return held;
}

posix::Button ButtonOf(unsigned button) {
    switch (button) {
        case Button1: return posix::Button::Left;
        case Button2: return posix::Button::Middle;
        case Button3: return posix::Button::Right;
        default: return posix::Button::Other;
    }
}

// VisibilityNotify's state as the cover Sight keeps.
Sight::Cover CoverOf(int state) {
    switch (state) {
        case VisibilityFullyObscured: return Sight::Cover::Fully;
        case VisibilityPartiallyObscured: return Sight::Cover::Partly;
        default: return Sight::Cover::Clear;
    }
}

bool InputAllowed(FormState& n) { return n.disabledCount == 0 && !(n.style & WS_DISABLED); }

void Send(TForm* form, const posix::WindowMessage& m) {
    if (m.msg) form->DispatchWindowMessage(m.msg, m.wParam, m.lParam);
}

void OnKey(TForm* form, XKeyEvent& event, bool down) {
    KeySym key = XkbKeycodeToKeysym(event.display, static_cast<KeyCode>(event.keycode), 0, 0);
    Send(form, posix::KeyMessage(static_cast<std::uint32_t>(key), event.keycode - 8, down, HeldOf(event.state)));
}

void OnButton(TForm* form, FormState& n, XButtonEvent& event, bool down) {
    posix::Held held = HeldOf(event.state);
    Send(form, posix::ButtonMessage(n.doubleClick, ButtonOf(event.button), down, event.time, held, event.x, event.y));
}

Cursor BlankCursor(X11State& s) {
    if (!s.blankCursor) {
        char empty[1] = {0};
        Pixmap pixmap = XCreateBitmapFromData(s.display, Root(), empty, 1, 1);
        XColor black{};
        s.blankCursor = XCreatePixmapCursor(s.display, pixmap, pixmap, &black, &black, 0, 0);
        XFreePixmap(s.display, pixmap);
    }
    return s.blankCursor;
}

}  // namespace

void ApplyCursor(Window window) {
    X11State* s = State();
    if (!s || !window) return;
    if (s->cursor.Hidden())
        XDefineCursor(s->display, window, BlankCursor(*s));
    else
        XUndefineCursor(s->display, window);
}

int X11Backend::ShowCursor(bool show) {
    if (!state_) return 0;
    const int count = state_->cursor.Show(show);
    // The system cursor is global: every window of ours shows the same state.
    ForEachForm([](Window window, TForm*) { ApplyCursor(window); });
    XFlush(state_->display);
    return count;
}

void FocusWindow(Window window) {
    Display* d = GetDisplay();
    TrapErrors([&] { XSetInputFocus(d, window, RevertToParent, CurrentTime); });
}

bool PointerPosition(int& x, int& y) {
    Display* d = GetDisplay();
    Window root = 0, child = 0;
    int windowX = 0, windowY = 0;
    unsigned mask = 0;
    return d && XQueryPointer(d, Root(), &root, &child, &x, &y, &windowX, &windowY, &mask);
}

int WheelNotches(const XButtonEvent& event) {
    // Buttons 4 and 5 are the wheel's notches away from the user and towards them; their releases
    // say nothing more.
    if (event.type != ButtonPress) return 0;
    return event.button == Button4 ? 1 : event.button == Button5 ? -1 : 0;
}

bool IsWheel(const XEvent& event) {
    return (event.type == ButtonPress || event.type == ButtonRelease) &&
           (event.xbutton.button == Button4 || event.xbutton.button == Button5);
}

void DispatchFormWheel(TForm* form, const XButtonEvent& event, int notches) {
    if (!InputAllowed(*NativeOf(form))) return;
    Send(form, posix::WheelMessage(notches * WHEEL_DELTA, HeldOf(event.state), event.x_root, event.y_root));
}

void DispatchDisplayChange() {
    Display* d = GetDisplay();
    const LPARAM size = MAKELPARAM(DisplayWidth(d, Screen()), DisplayHeight(d, Screen()));
    const WPARAM depth = static_cast<WPARAM>(DefaultDepth(d, Screen()));
    ForEachForm([&](Window, TForm* form) {
        if (!(NativeOf(form)->style & WS_CHILD)) form->DispatchWindowMessage(WM_DISPLAYCHANGE, depth, size);
    });
}

void DispatchFormEvent(TForm* form, XEvent& event) {
    FormState& n = *NativeOf(form);
    switch (event.type) {
        case Expose:
            if (event.xexpose.count == 0) n.paintPending = true;
            break;
        case ConfigureNotify: {
            XConfigureEvent& c = event.xconfigure;
            form->DispatchGeometry(c.x, c.y, c.width, c.height);
            break;
        }
        case MapNotify:
            if (n.focusOnMap) FocusWindow(n.window);
            n.focusOnMap = false;
            n.paintPending = true;
            n.sight.Shown();
            OnShownUnmanaged(n);  // full screen takes the input
            break;
        case UnmapNotify:
            n.sight.Hidden();
            break;
        case FocusOut:
            OnFocusOut(n, event.xfocus);  // full screen yields to a locker's grab
            break;
        case VisibilityNotify:
            // Covered whole by other windows: nothing drawn shows. Uncovering also exposes it.
            n.sight.SetCover(CoverOf(event.xvisibility.state));
            OnCovered(n, event.xvisibility);  // full screen rises above what covers it, or yields
            break;
        case DestroyNotify:
            // Destroyed from outside (a host destroying its preview area destroys our child too).
            UnregisterForm(n.window);
            n.window = 0;
            n.mapped = false;
            form->DispatchWindowMessage(WM_DESTROY, 0, 0);
            break;
        case ClientMessage:
            if (static_cast<Atom>(event.xclient.data.l[0]) == GetAtoms().wmDeleteWindow)
                form->DispatchWindowMessage(WM_CLOSE, 0, 0);
            break;
        case KeyPress:
        case KeyRelease:
            if (InputAllowed(n)) OnKey(form, event.xkey, event.type == KeyPress);
            break;
        case ButtonPress:
        case ButtonRelease:
            if (IsWheel(event)) DispatchFormWheel(form, event.xbutton, WheelNotches(event.xbutton));
            else if (InputAllowed(n)) OnButton(form, n, event.xbutton, event.type == ButtonPress);
            break;
        case MotionNotify:
            if (InputAllowed(n))
                form->DispatchWindowMessage(WM_MOUSEMOVE, posix::KeyFlags(HeldOf(event.xmotion.state)),
                                            posix::PackPoint(event.xmotion.x, event.xmotion.y));
            break;
        default:
            break;
    }
}

}  // namespace plat::x11
