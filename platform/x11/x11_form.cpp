// Forms as X windows.
#include <X11/Xatom.h>

#include <cstring>
#include <functional>

#include "platform/Graphics.h"
#include "platform/ProgramName.h"
#include "platform/Text.h"
#include "platform/Windowing.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_images.h"

namespace plat {

void TForm::NativeDeleter::operator()(Native* native) const { delete native; }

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
void RequestOn(const TForm::Native& n, const std::function<void()>& request) {
    if (n.style & WS_CHILD)
        x11::TrapErrors(request);
    else
        request();
}

}  // namespace

bool TForm::HandleAllocated() const { return native_ && native_->window; }

WindowHandle TForm::NativeHandle() const { return native_ ? native_->window : 0; }

// X has no default window procedure: what the shared window procedure leaves alone has no effect,
// where Windows' DefWindowProc would act.
LRESULT TForm::NativeDefaultProc(UINT, WPARAM, LPARAM) { return 0; }

void TForm::NativeCreate() {
    Display* d = x11::GetDisplay();
    if (!d) throw Exception("No connection to the X server");
    if (!native_) native_.reset(new Native);
    Native& n = *native_;
    Visual* visual = n.visual ? n.visual : DefaultVisual(d, x11::Screen());
    int depth = n.visual ? n.depth : DefaultDepth(d, x11::Screen());

    XSetWindowAttributes attributes{};
    unsigned long mask = CWEventMask | CWColormap | CWBorderPixel | CWBitGravity;
    if (n.colormap) XFreeColormap(d, n.colormap);
    n.colormap = XCreateColormap(d, x11::Root(), visual, AllocNone);
    attributes.colormap = n.colormap;
    attributes.border_pixel = 0;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = x11::EventMaskFor(n.style);
    // Windows drawn by OpenGL cover their whole area each frame: no background, so no flicker.
    if (n.visual) {
        attributes.background_pixmap = None;
        mask |= CWBackPixmap;
    } else {
        attributes.background_pixel = x11::PixelPacker(visual)(color_ & 0xFF, (color_ >> 8) & 0xFF, (color_ >> 16) & 0xFF);
        mask |= CWBackPixel;
    }
    int width = normalWidth_ > 0 ? normalWidth_ : 1;
    int height = normalHeight_ > 0 ? normalHeight_ : 1;
    n.window = XCreateWindow(d, x11::FormParent(), normalLeft_, normalTop_, width, height, 0, depth, InputOutput,
                             visual, mask, &attributes);
    n.mapped = false;
    n.unmanaged = n.grabTried = n.grabbed = false;  // a new window starts managed; the frame says otherwise
    x11::RegisterForm(n.window, this);

    Atom deleteWindow = x11::GetAtoms().wmDeleteWindow;
    XSetWMProtocols(d, n.window, &deleteWindow, 1);
    // The X class, as a program's windows carry it: instance "lumiko", class "Lumiko".
    AnsiString instance = ProgramInstanceName();
    AnsiString className = ProgramName();
    XClassHint hint{instance.data(), className.data()};
    XSetClassHint(d, n.window, &hint);
    x11::ApplyCursor(n.window);
}

void TForm::NativeDestroy() {
    if (!native_ || !native_->window) return;
    Display* d = x11::GetDisplay();
    x11::UnregisterForm(native_->window);
    native_->pictures.clear();  // made for this window's visual
    if (d) {
        x11::TrapErrors([&] { XDestroyWindow(d, native_->window); });  // the host may have destroyed it already
        if (native_->colormap) XFreeColormap(d, native_->colormap);
    }
    native_->window = 0;
    native_->colormap = 0;
    native_->mapped = false;
}

void TForm::NativeApplyCaption() {
    Display* d = x11::GetDisplay();
    std::string utf8 = Cp1250ToUtf8(caption_);
    XChangeProperty(d, native_->window, x11::GetAtoms().netWmName, x11::GetAtoms().utf8String, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(utf8.data()),
                    static_cast<int>(utf8.size()));
    XTextProperty text{};
    char* list[] = {const_cast<char*>(utf8.c_str())};
    if (Xutf8TextListToTextProperty(d, list, 1, XStdICCTextStyle, &text) >= Success) {
        XSetWMName(d, native_->window, &text);
        XFree(text.value);
    }
}

void TForm::NativeApplyFrame() {
    Display* d = x11::GetDisplay();
    Window w = native_->window;
    bool child = native_->style & WS_CHILD;

    const x11::Atoms& atoms = x11::GetAtoms();
    if (!child) {
        // Motif hints: decorations off for a borderless form (window managers honour these).
        struct {
            unsigned long flags, functions, decorations;
            long inputMode;
            unsigned long status;
        } motif{2, 0, borderStyle_ == bsNone ? 0UL : 1UL, 0, 0};
        XChangeProperty(d, w, atoms.motifWmHints, atoms.motifWmHints, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&motif), 5);

        std::vector<Atom> state;
        bool fullScreen = windowState_ == wsMaximized && borderStyle_ == bsNone;
        if (formStyle_ == fsStayOnTop) state.push_back(atoms.netWmStateAbove);
        if (fullScreen) state.push_back(atoms.netWmStateFullscreen);
        else if (windowState_ == wsMaximized) {
            state.push_back(atoms.netWmStateMaximizedVert);
            state.push_back(atoms.netWmStateMaximizedHorz);
        }
        if (windowState_ == wsMinimized) state.push_back(atoms.netWmStateHidden);
        SetAtomProperty(d, w, atoms.netWmState, state);
        // Full screen covers every monitor whatever the window manager does with such windows.
        x11::SetUnmanaged(*native_, fullScreen && !x11::HostWindow());
    }

    // A maximise hint alone does nothing on a bare X server: size the window to the screen too.
    int left = normalLeft_, top = normalTop_, width = normalWidth_, height = normalHeight_;
    if (windowState_ == wsMaximized && !child) {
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
    RequestOn(*native_, [&] { XMoveResizeWindow(d, w, left, top, width > 0 ? width : 1, height > 0 ? height : 1); });
    DispatchGeometry(left, top, width, height);
}

void TForm::NativeApplyVisible() {
    Display* d = x11::GetDisplay();
    Native& n = *native_;
    if (visible_ && !n.mapped) {
        n.focusOnMap = !(n.style & (WS_CHILD | WS_DISABLED));
        RequestOn(n, [&] { XMapRaised(d, n.window); });
        n.mapped = true;
    } else if (!visible_ && n.mapped) {
        RequestOn(n, [&] { XUnmapWindow(d, n.window); });
        n.mapped = false;
    }
    XFlush(d);
}

void TForm::NativeInvalidate() { native_->paintPending = true; }


}  // namespace plat
