// Forms as X windows, whether anyone can see them, and the system's window calls.
//
// Styles: our own windows keep a Win32 style word; WS_DISABLED stops them taking input (X then
// hands clicks and keys to the parent). Foreign windows report WS_VISIBLE when mapped and
// WS_CHILD when their parent is not the root; writing a foreign window's style is ignored.
// WS_EX_TOPMOST becomes _NET_WM_STATE_ABOVE.
#include <X11/Xatom.h>

#include <cstring>
#include <functional>
#include <memory>

#include "platform/forms/Graphics.h"
#include "platform/system/ProgramName.h"
#include "platform/system/Text.h"
#include "platform/contract/Windowing.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_images.h"

namespace plat::x11 {

namespace {

void SetAtomProperty(Display* d, Window w, Atom property, const std::vector<Atom>& atoms) {
    if (atoms.empty()) {
        XDeleteProperty(d, w, property);
        return;
    }
    XChangeProperty(d, w, property, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
                    static_cast<int>(atoms.size()));
}

// A child window lives inside someone else's window (the preview in its host), which may destroy
// it at any moment: requests on it are trapped, and the destruction arrives as DestroyNotify.
void RequestOn(const FormState& n, const std::function<void()>& request) {
    if (n.style & WS_CHILD)
        TrapErrors(request);
    else
        request();
}

bool ForeignAttributes(WindowHandle window, XWindowAttributes& attributes) {
    Display* d = GetDisplay();
    if (!d || !window) return false;
    Status ok = 0;
    int error = TrapErrors([&] { ok = XGetWindowAttributes(d, static_cast<Window>(window), &attributes); });
    return error == 0 && ok;
}

void ApplyTopmost(Window window, bool topmost) {
    Display* d = GetDisplay();
    const Atoms& atoms = GetAtoms();
    Atom above = atoms.netWmStateAbove;
    if (topmost)
        XChangeProperty(d, window, atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&above), 1);
    else
        XDeleteProperty(d, window, atoms.netWmState);
}

}  // namespace

bool X11Backend::HandleAllocated(const TForm& form) const {
    const FormState* n = NativeOf(&form);
    return n && n->window;
}

WindowHandle X11Backend::Handle(const TForm& form) const {
    const FormState* n = NativeOf(&form);
    return n ? n->window : 0;
}

void X11Backend::CreateWindow(TForm& form) {
    Display* d = GetDisplay();
    if (!d) throw Exception("No connection to the X server");
    if (!form.NativeData()) form.SetNativeData(std::make_unique<FormState>());
    FormState& n = *NativeOf(&form);
    Visual* visual = n.visual ? n.visual : DefaultVisual(d, Screen());
    int depth = n.visual ? n.depth : DefaultDepth(d, Screen());

    XSetWindowAttributes attributes{};
    unsigned long mask = CWEventMask | CWColormap | CWBorderPixel | CWBitGravity;
    if (n.colormap) XFreeColormap(d, n.colormap);
    n.colormap = XCreateColormap(d, Root(), visual, AllocNone);
    attributes.colormap = n.colormap;
    attributes.border_pixel = 0;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = EventMaskFor(n.style);
    // Windows drawn by OpenGL cover their whole area each frame: no background, so no flicker.
    if (n.visual) {
        attributes.background_pixmap = None;
        mask |= CWBackPixmap;
    } else {
        const TColor color = form.Color();
        attributes.background_pixel = PixelPacker(visual)(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
        mask |= CWBackPixel;
    }
    int width = form.NormalWidth() > 0 ? form.NormalWidth() : 1;
    int height = form.NormalHeight() > 0 ? form.NormalHeight() : 1;
    n.window = XCreateWindow(d, FormParent(), form.NormalLeft(), form.NormalTop(), width, height, 0, depth,
                             InputOutput, visual, mask, &attributes);
    n.mapped = false;
    n.unmanaged = false;  // a new window starts managed; the frame says otherwise
    RegisterForm(n.window, &form);

    Atom deleteWindow = GetAtoms().wmDeleteWindow;
    XSetWMProtocols(d, n.window, &deleteWindow, 1);
    // The X class, as a program's windows carry it: instance "lumiko", class "Lumiko".
    AnsiString instance = ProgramInstanceName();
    AnsiString className = ProgramName();
    XClassHint hint{instance.data(), className.data()};
    XSetClassHint(d, n.window, &hint);
    ApplyCursor(n.window);
}

void X11Backend::DestroyWindow(TForm& form) {
    FormState* n = NativeOf(&form);
    if (!n || !n->window) return;
    Display* d = GetDisplay();
    if (d) LetGoWhenKeysAreUp(*n);
    UnregisterForm(n->window);
    // What full screen holds goes with the window: the grab watch's connection, the timer.
    n->grabRequests.reset();
    n->holdAgain.reset();
    n->pictures.clear();  // made for this window's visual
    if (d) {
        TrapErrors([&] { XDestroyWindow(d, n->window); });  // the host may have destroyed it already
        if (n->colormap) XFreeColormap(d, n->colormap);
    }
    n->window = 0;
    n->colormap = 0;
    n->mapped = false;
}

void X11Backend::ApplyCaption(TForm& form) {
    Display* d = GetDisplay();
    if (!d) return;
    const Window window = NativeOf(&form)->window;
    std::string utf8 = Cp1250ToUtf8(form.Caption());
    XChangeProperty(d, window, GetAtoms().netWmName, GetAtoms().utf8String, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(utf8.data()),
                    static_cast<int>(utf8.size()));
    XTextProperty text{};
    char* list[] = {const_cast<char*>(utf8.c_str())};
    if (Xutf8TextListToTextProperty(d, list, 1, XStdICCTextStyle, &text) >= Success) {
        XSetWMName(d, window, &text);
        XFree(text.value);
    }
}

void X11Backend::ApplyFrame(TForm& form) {
    Display* d = GetDisplay();
    if (!d) return;
    FormState& n = *NativeOf(&form);
    Window w = n.window;
    bool child = n.style & WS_CHILD;
    const TBorderStyle borderStyle = form.BorderStyle();
    const TWindowState windowState = form.WindowState();

    const Atoms& atoms = GetAtoms();
    if (!child) {
        // Motif hints: decorations off for a borderless form (window managers honour these).
        struct {
            unsigned long flags, functions, decorations;
            long inputMode;
            unsigned long status;
        } motif{2, 0, borderStyle == bsNone ? 0UL : 1UL, 0, 0};
        XChangeProperty(d, w, atoms.motifWmHints, atoms.motifWmHints, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&motif), 5);

        std::vector<Atom> state;
        const bool fullScreen = form.IsFullScreen();
        if (form.FormStyle() == fsStayOnTop) state.push_back(atoms.netWmStateAbove);
        if (fullScreen) state.push_back(atoms.netWmStateFullscreen);
        else if (windowState == wsMaximized) {
            state.push_back(atoms.netWmStateMaximizedVert);
            state.push_back(atoms.netWmStateMaximizedHorz);
        }
        if (windowState == wsMinimized) state.push_back(atoms.netWmStateHidden);
        SetAtomProperty(d, w, atoms.netWmState, state);
        // Full screen covers every monitor whatever the window manager does with such windows.
        SetUnmanaged(n, fullScreen && !HostWindow());
    }

    // A maximise hint alone does nothing on a bare X server: size the window to the screen too.
    int left = form.NormalLeft(), top = form.NormalTop(), width = form.NormalWidth(), height = form.NormalHeight();
    if (windowState == wsMaximized && !child) {
        left = 0;
        top = 0;
        width = ScreenWidth();
        height = ScreenHeight();
    }
    XSizeHints hints{};
    hints.flags = PPosition | PSize | USPosition | USSize;
    hints.x = left;
    hints.y = top;
    hints.width = width;
    hints.height = height;
    if (!child) XSetWMNormalHints(d, w, &hints);
    RequestOn(n, [&] { XMoveResizeWindow(d, w, left, top, width > 0 ? width : 1, height > 0 ? height : 1); });
    form.DispatchGeometry(left, top, width, height);
}

void X11Backend::ApplyVisible(TForm& form) {
    Display* d = GetDisplay();
    if (!d) return;
    FormState& n = *NativeOf(&form);
    if (form.Visible() && !n.mapped) {
        // Never shown over a screen locker that holds the input, not even for a frame.
        if (n.unmanaged && !MayShowUnmanaged(n)) return;
        n.focusOnMap = !(n.style & (WS_CHILD | WS_DISABLED));
        RequestOn(n, [&] { XMapRaised(d, n.window); });
        n.mapped = true;
    } else if (!form.Visible() && n.mapped) {
        RequestOn(n, [&] { XUnmapWindow(d, n.window); });
        n.mapped = false;
    }
    XFlush(d);
}

void X11Backend::Invalidate(TForm& form) {
    if (FormState* n = NativeOf(&form)) n->paintPending = true;
}

// Whether anyone can see a form's window, from what the server has told: its map state, its
// visibility (VisibilityNotify) and, inside a host, the host's map state (DispatchFormEvent and
// the host's handler keep them). No request is made: this is asked before every frame.
bool X11Backend::OutOfSight(const TForm& form) const {
    const FormState* n = NativeOf(&form);
    if (!n || !n->window) return false;
    // Before the first MapNotify a frame asked for is held, and drawn on the paint that brings.
    return n->sight.OutOfSight() || (n->sight.ShownOnce() && HostWindow() && !HostMapped());
}

void LetGoOfForms() {
    ForEachForm([](Window window, TForm* form) {
        FormState& n = *NativeOf(form);
        n.grabRequests.reset();
        n.holdAgain.reset();
        n.pictures.clear();
        n.window = 0;
        n.colormap = 0;
        n.mapped = false;
        UnregisterForm(window);
    });
}

long X11Backend::GetWindowLong(WindowHandle window, int index) {
    if (TForm* form = FormFor(static_cast<Window>(window))) {
        FormState* n = NativeOf(form);
        return index == GWL_STYLE ? n->style : index == GWL_EXSTYLE ? n->exStyle : 0;
    }
    if (!state_) return 0;
    auto other = state_->otherStyles.find(static_cast<Window>(window));
    if (other != state_->otherStyles.end()) return index == GWL_STYLE ? other->second.style : other->second.exStyle;

    XWindowAttributes attributes{};
    if (!ForeignAttributes(window, attributes)) return 0;
    if (index == GWL_EXSTYLE) return 0;
    if (index != GWL_STYLE) return 0;
    long style = attributes.map_state == IsUnmapped ? 0 : WS_VISIBLE;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(GetDisplay(), static_cast<Window>(window), &root, &parent, &children, &count)) {
        if (children) XFree(children);
        if (parent != root) style |= WS_CHILD;
    }
    return style;
}

long X11Backend::SetWindowLong(WindowHandle window, int index, long value) {
    Display* d = GetDisplay();
    if (TForm* form = FormFor(static_cast<Window>(window))) {
        FormState* n = NativeOf(form);
        long& slot = index == GWL_STYLE ? n->style : n->exStyle;
        long previous = slot;
        slot = value;
        if (index == GWL_STYLE) {
            XSelectInput(d, n->window, EventMaskFor(value));
        } else {
            ApplyTopmost(n->window, value & WS_EX_TOPMOST);
        }
        // As on Windows, the form hears of its new style (lParam carries no STYLESTRUCT here).
        form->DispatchWindowMessage(WM_STYLECHANGED, static_cast<WPARAM>(index), 0);
        return previous;
    }
    if (!state_) return 0;
    auto other = state_->otherStyles.find(static_cast<Window>(window));
    if (other != state_->otherStyles.end()) {
        long& slot = index == GWL_STYLE ? other->second.style : other->second.exStyle;
        long previous = slot;
        slot = value;
        if (index == GWL_EXSTYLE) ApplyTopmost(other->first, value & WS_EX_TOPMOST);
        return previous;
    }
    return GetWindowLong(window, index);  // a foreign window keeps its own styles
}

WindowHandle X11Backend::SetParent(WindowHandle child, WindowHandle newParent) {
    Display* d = GetDisplay();
    if (!d) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    WindowHandle previous = 0;
    int error = TrapErrors([&] {
        if (XQueryTree(d, static_cast<Window>(child), &root, &parent, &children, &count)) {
            if (children) XFree(children);
            previous = parent;
        }
    });
    if (error || !previous) return 0;
    Window target = newParent ? static_cast<Window>(newParent) : Root();
    int left = 0, top = 0;
    if (TForm* form = FormFor(static_cast<Window>(child))) {
        left = form->Left();
        top = form->Top();
    }
    error = TrapErrors([&] { XReparentWindow(d, static_cast<Window>(child), target, left, top); });
    return error ? 0 : previous;
}

WindowHandle X11Backend::GetParent(WindowHandle window) {
    Display* d = GetDisplay();
    if (!d || !window) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Status ok = 0;
    TrapErrors([&] { ok = XQueryTree(d, static_cast<Window>(window), &root, &parent, &children, &count); });
    if (children) XFree(children);
    return ok ? parent : 0;
}

WindowHandle X11Backend::GetDesktopWindow() { return GetDisplay() ? Root() : 0; }

bool X11Backend::GetWindowRect(WindowHandle window, RECT* rect) {
    XWindowAttributes attributes{};
    if (!ForeignAttributes(window, attributes)) return false;
    Display* d = GetDisplay();
    int x = 0, y = 0;
    Window ignored = 0;
    TrapErrors([&] { XTranslateCoordinates(d, static_cast<Window>(window), Root(), 0, 0, &x, &y, &ignored); });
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

}  // namespace plat::x11
