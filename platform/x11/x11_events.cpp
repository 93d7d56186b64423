// X events to Win32-shaped window messages: the one way X input reaches a form's window procedure.
#include <X11/XKBlib.h>

#include "platform/posix/posix_keys.h"
#include "platform/x11/x11_display.h"

namespace plat::x11 {

namespace {

WPARAM KeyState(unsigned state) {
    WPARAM flags = 0;
    if (state & Button1Mask) flags |= MK_LBUTTON;
    if (state & Button3Mask) flags |= MK_RBUTTON;
    if (state & Button2Mask) flags |= MK_MBUTTON;
    if (state & ShiftMask) flags |= MK_SHIFT;
    if (state & ControlMask) flags |= MK_CONTROL;
    return flags;
}

unsigned ButtonMask(unsigned button) {
    switch (button) {
        case Button1: return Button1Mask;
        case Button2: return Button2Mask;
        case Button3: return Button3Mask;
        default: return 0;
    }
}

// Client coordinates packed as the system packs them: 16 bits each, so positions left of or above
// the window (reported during a drag) wrap around.
LPARAM PackPoint(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

bool InputAllowed(FormState& n) { return n.disabledCount == 0 && !(n.style & WS_DISABLED); }

void OnKey(TForm* form, XKeyEvent& event, bool down) {
    KeySym key = XkbKeycodeToKeysym(event.display, static_cast<KeyCode>(event.keycode), 0, 0);
    unsigned vk = posix::VirtualKeyOfKeysym(static_cast<std::uint32_t>(key));
    // Alt, Alt combinations and F10 are system keys, as on Windows.
    bool system = (event.state & Mod1Mask) || vk == VK_MENU || vk == VK_F10;
    LPARAM lParam = 1 | (static_cast<LPARAM>((event.keycode - 8) & 0xFF) << 16);
    if (!down) lParam |= static_cast<LPARAM>(0xC0000000u);
    UINT msg = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    form->DispatchWindowMessage(msg, vk, lParam);
}

void OnButton(TForm* form, FormState& n, XButtonEvent& event, bool down) {
    if (event.button == Button4 || event.button == Button5) {
        if (!down) return;
        short delta = event.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
        form->DispatchWindowMessage(WM_MOUSEWHEEL, MAKEWPARAM(KeyState(event.state), static_cast<WORD>(delta)),
                                    PackPoint(event.x_root, event.y_root));
        return;
    }
    unsigned mask = ButtonMask(event.button);
    if (!mask) return;
    unsigned stateAfter = down ? (event.state | mask) : (event.state & ~mask);
    WPARAM keys = KeyState(stateAfter);
    LPARAM point = PackPoint(event.x, event.y);
    UINT downMsg = event.button == Button1 ? WM_LBUTTONDOWN : event.button == Button3 ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    if (!down) {
        form->DispatchWindowMessage(downMsg + 1, keys, point);  // the ...UP message follows its ...DOWN
        return;
    }
    const bool isDouble = n.doubleClick.Press(event.button, event.time, event.x, event.y);
    form->DispatchWindowMessage(isDouble ? downMsg + 2 : downMsg, keys, point);  // ...DBLCLK is ...DOWN + 2
}

}  // namespace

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
            n.shownOnce = n.viewable = true;
            break;
        case UnmapNotify:
            n.viewable = false;
            break;
        case FocusOut:
            OnFocusOut(n, event.xfocus);  // full screen yields to a locker's grab
            break;
        case VisibilityNotify:
            // Covered whole by other windows: nothing drawn shows. Uncovering also exposes it.
            n.fullyObscured = event.xvisibility.state == VisibilityFullyObscured;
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
            if (InputAllowed(n)) OnButton(form, n, event.xbutton, event.type == ButtonPress);
            break;
        case MotionNotify:
            if (InputAllowed(n))
                form->DispatchWindowMessage(WM_MOUSEMOVE, KeyState(event.xmotion.state),
                                            PackPoint(event.xmotion.x, event.xmotion.y));
            break;
        default:
            break;
    }
}

}  // namespace plat::x11
