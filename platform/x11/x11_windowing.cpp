// Cursor counter, window styles, re-parenting and screen size on X11.
//
// Styles: our own windows keep a Win32 style word; WS_DISABLED stops them taking input (X then
// hands clicks and keys to the parent). Foreign windows report WS_VISIBLE when mapped and
// WS_CHILD when their parent is not the root; writing a foreign window's style is ignored.
// WS_EX_TOPMOST becomes _NET_WM_STATE_ABOVE.
#include <X11/Xatom.h>

#include <map>

#include "platform/forms/Application.h"
#include "platform/forms/Timer.h"
#include "platform/contract/Windowing.h"
#include "platform/x11/x11_display.h"

namespace plat {

namespace {

int cursorCount = 0;
Cursor blankCursor = 0;

struct Styles {
    long style = 0;
    long exStyle = 0;
};
// Windows of ours that are not forms (the application's hidden window).
std::map<Window, Styles> otherStyles;
Window applicationWindow = 0;

Cursor BlankCursor(Display* d) {
    if (!blankCursor) {
        char empty[1] = {0};
        Pixmap pixmap = XCreateBitmapFromData(d, x11::Root(), empty, 1, 1);
        XColor black{};
        blankCursor = XCreatePixmapCursor(d, pixmap, pixmap, &black, &black, 0, 0);
        XFreePixmap(d, pixmap);
    }
    return blankCursor;
}

bool ForeignAttributes(WindowHandle window, XWindowAttributes& attributes) {
    Display* d = x11::GetDisplay();
    if (!d || !window) return false;
    Status ok = 0;
    int error = x11::TrapErrors([&] { ok = XGetWindowAttributes(d, static_cast<Window>(window), &attributes); });
    return error == 0 && ok;
}

void ApplyTopmost(Window window, bool topmost) {
    Display* d = x11::GetDisplay();
    const x11::Atoms& atoms = x11::GetAtoms();
    Atom above = atoms.netWmStateAbove;
    if (topmost)
        XChangeProperty(d, window, atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&above), 1);
    else
        XDeleteProperty(d, window, atoms.netWmState);
}

}  // namespace

namespace x11 {

void ApplyCursor(Window window) {
    Display* d = GetDisplay();
    if (!d || !window) return;
    if (cursorCount < 0)
        XDefineCursor(d, window, BlankCursor(d));
    else
        XUndefineCursor(d, window);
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

int X11Backend::ShowCursor(bool show) {
    cursorCount += show ? 1 : -1;
    if (x11::GetDisplay()) {
        // The system cursor is global: every window of ours shows the same state.
        x11::ForEachForm([](Window window, TForm*) { x11::ApplyCursor(window); });
        XFlush(x11::GetDisplay());
    }
    return cursorCount;
}

long X11Backend::GetWindowLong(WindowHandle window, int index) {
    if (TForm* form = x11::FormFor(static_cast<Window>(window))) {
        FormState* n = x11::NativeOf(form);
        return index == GWL_STYLE ? n->style : index == GWL_EXSTYLE ? n->exStyle : 0;
    }
    auto other = otherStyles.find(static_cast<Window>(window));
    if (other != otherStyles.end()) return index == GWL_STYLE ? other->second.style : other->second.exStyle;

    XWindowAttributes attributes{};
    if (!ForeignAttributes(window, attributes)) return 0;
    if (index == GWL_EXSTYLE) return 0;
    if (index != GWL_STYLE) return 0;
    long style = attributes.map_state == IsUnmapped ? 0 : WS_VISIBLE;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x11::GetDisplay(), static_cast<Window>(window), &root, &parent, &children, &count)) {
        if (children) XFree(children);
        if (parent != root) style |= WS_CHILD;
    }
    return style;
}

long X11Backend::SetWindowLong(WindowHandle window, int index, long value) {
    Display* d = x11::GetDisplay();
    if (TForm* form = x11::FormFor(static_cast<Window>(window))) {
        FormState* n = x11::NativeOf(form);
        long& slot = index == GWL_STYLE ? n->style : n->exStyle;
        long previous = slot;
        slot = value;
        if (index == GWL_STYLE) {
            XSelectInput(d, n->window, x11::EventMaskFor(value));
        } else {
            ApplyTopmost(n->window, value & WS_EX_TOPMOST);
        }
        // As on Windows, the form hears of its new style (lParam carries no STYLESTRUCT here).
        form->DispatchWindowMessage(WM_STYLECHANGED, static_cast<WPARAM>(index), 0);
        return previous;
    }
    auto other = otherStyles.find(static_cast<Window>(window));
    if (other != otherStyles.end()) {
        long& slot = index == GWL_STYLE ? other->second.style : other->second.exStyle;
        long previous = slot;
        slot = value;
        if (index == GWL_EXSTYLE) ApplyTopmost(other->first, value & WS_EX_TOPMOST);
        return previous;
    }
    return GetWindowLong(window, index);  // a foreign window keeps its own styles
}

WindowHandle X11Backend::SetParent(WindowHandle child, WindowHandle newParent) {
    Display* d = x11::GetDisplay();
    if (!d) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    WindowHandle previous = 0;
    int error = x11::TrapErrors([&] {
        if (XQueryTree(d, static_cast<Window>(child), &root, &parent, &children, &count)) {
            if (children) XFree(children);
            previous = parent;
        }
    });
    if (error || !previous) return 0;
    Window target = newParent ? static_cast<Window>(newParent) : x11::Root();
    int left = 0, top = 0;
    if (TForm* form = x11::FormFor(static_cast<Window>(child))) {
        left = form->Left();
        top = form->Top();
    }
    error = x11::TrapErrors([&] { XReparentWindow(d, static_cast<Window>(child), target, left, top); });
    return error ? 0 : previous;
}

WindowHandle X11Backend::GetParent(WindowHandle window) {
    Display* d = x11::GetDisplay();
    if (!d || !window) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Status ok = 0;
    x11::TrapErrors([&] { ok = XQueryTree(d, static_cast<Window>(window), &root, &parent, &children, &count); });
    if (children) XFree(children);
    return ok ? parent : 0;
}

WindowHandle X11Backend::GetDesktopWindow() { return x11::GetDisplay() ? x11::Root() : 0; }

bool X11Backend::GetWindowRect(WindowHandle window, RECT* rect) {
    XWindowAttributes attributes{};
    if (!ForeignAttributes(window, attributes)) return false;
    Display* d = x11::GetDisplay();
    int x = 0, y = 0;
    Window ignored = 0;
    x11::TrapErrors([&] { XTranslateCoordinates(d, static_cast<Window>(window), x11::Root(), 0, 0, &x, &y, &ignored); });
    rect->left = x;
    rect->top = y;
    rect->right = x + attributes.width;
    rect->bottom = y + attributes.height;
    return true;
}

bool X11Backend::IsWindow(WindowHandle window) {
    XWindowAttributes attributes{};
    return ForeignAttributes(window, attributes);
}

int X11Backend::ScreenWidth() {
    Display* d = x11::GetDisplay();
    return d ? DisplayWidth(d, x11::Screen()) : 0;
}

int X11Backend::ScreenHeight() {
    Display* d = x11::GetDisplay();
    return d ? DisplayHeight(d, x11::Screen()) : 0;
}

WindowHandle X11Backend::ApplicationHandle() {
    Display* d = x11::GetDisplay();
    if (!d) return 0;
    if (!applicationWindow) {
        XSetWindowAttributes attributes{};
        applicationWindow = XCreateWindow(d, x11::Root(), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
        otherStyles[applicationWindow] = Styles{};
    }
    return applicationWindow;
}

}  // namespace x11
}  // namespace plat
