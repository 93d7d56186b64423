// Modal message boxes on X11: the picture both Linux backends show (posix::LoadedDrawBox: pango
// and cairo), drawn at the desktop's scale (Xft.dpi) and put into a window of that many pixels. The
// box runs a nested message loop, so timers keep ticking behind it; while it is open its owner
// takes no input, as on Windows.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/system/Monitors.h"
#include "platform/system/Text.h"
#include "platform/contract/Windowing.h"
#include "platform/posix/posix_boxloader.h"
#include "platform/posix/posix_keys.h"
#include "platform/posix/posix_modal.h"
#include "platform/x11/x11_display.h"

namespace plat {

namespace {

// A visual whose pixels are the picture's words as they are: TrueColor, 24 or 32 bits deep, red,
// green and blue in the bytes cairo puts them in. The default visual when it is one, else a
// 24-bit one, else a 32-bit one.
bool PictureVisual(Display* d, XVisualInfo& found) {
    XVisualInfo wanted{};
    wanted.screen = x11::Screen();
    wanted.c_class = TrueColor;
    int count = 0;
    XVisualInfo* visuals = XGetVisualInfo(d, VisualScreenMask | VisualClassMask, &wanted, &count);
    const VisualID preferred = XVisualIDFromVisual(DefaultVisual(d, x11::Screen()));
    int bestRank = 3;
    for (int i = 0; i < count; ++i) {
        const XVisualInfo& v = visuals[i];
        if ((v.depth != 24 && v.depth != 32) || v.red_mask != 0xFF0000 || v.green_mask != 0xFF00 || v.blue_mask != 0xFF)
            continue;
        const int rank = v.visualid == preferred ? 0 : v.depth == 24 ? 1 : 2;
        if (rank < bestRank) {
            bestRank = rank;
            found = v;
        }
    }
    if (visuals) XFree(visuals);
    return bestRank < 3;
}

struct Box {
    Display* d = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;  // over picture.pixels
    posix::BoxPicture picture;
    bool buttonDown = false;
    bool done = false;

    // A pixel of the window (the picture's own) on the OK button.
    bool OnOk(int x, int y) const {
        const double perPixelX = static_cast<double>(picture.logicalWidth) / picture.width;
        const double perPixelY = static_cast<double>(picture.logicalHeight) / picture.height;
        return posix::OnOkButton(picture, (x + 0.5) * perPixelX, (y + 0.5) * perPixelY);
    }

    void Paint() { XPutImage(d, window, gc, image, 0, 0, 0, 0, picture.width, picture.height); }

    void Handle(XEvent& event) {
        switch (event.type) {
            case Expose:
                if (event.xexpose.count == 0) Paint();
                break;
            case MapNotify:
                x11::FocusWindow(window);
                break;
            case KeyPress:
                if (posix::KeyClosesBox(posix::VirtualKeyOfKeysym(XLookupKeysym(&event.xkey, 0)))) done = true;
                break;
            case ButtonPress:
                if (event.xbutton.button == Button1 && OnOk(event.xbutton.x, event.xbutton.y)) buttonDown = true;
                break;
            case ButtonRelease:
                // A click is a press and a release both on the button.
                if (event.xbutton.button == Button1 && buttonDown) {
                    buttonDown = false;
                    if (OnOk(event.xbutton.x, event.xbutton.y)) done = true;
                }
                break;
            case ClientMessage:
                if (static_cast<Atom>(event.xclient.data.l[0]) == x11::GetAtoms().wmDeleteWindow) done = true;
                break;
            case DestroyNotify:
                done = true;
                break;
            default:
                break;
        }
    }
};

// The box's owner: a form of ours, looked up again by its window after the nested loop.
class Owner final : public posix::ModalOwner {
public:
    Owner(Window window, TForm* form) : window_(window), form_(form) {}
    bool StillThere() const override { return x11::FormFor(window_) == form_; }
    // A form counts the boxes it owns: it takes no input while one is open.
    void AllowInput(bool allowed) override { x11::NativeOf(form_)->disabledCount += allowed ? -1 : 1; }
    void TakeFocus() override { x11::FocusWindow(window_); }

private:
    Window window_;
    TForm* form_;
};

void SetUtf8Property(Display* d, Window w, Atom property, const std::string& value) {
    XChangeProperty(d, w, property, x11::GetAtoms().utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
}

}  // namespace

namespace x11 {

int X11Backend::MessageBox(WindowHandle owner, const AnsiString& text, const AnsiString& caption, unsigned flags) {
    Display* d = x11::GetDisplay();
    // With nowhere to show it the caption and text go to stderr, so the message still reaches the
    // user: inside a host no window of ours may cover the host's own (such as an unlock dialog; the
    // host reads stderr), and without a picture there is nothing to show them in.
    auto toStderr = [&] {
        std::fprintf(stderr, "%s: %s\n", Cp1250ToUtf8(caption).c_str(), Cp1250ToUtf8(text).c_str());
        return IDOK;
    };
    if (!d || !Application || x11::HostWindow()) return toStderr();
    XVisualInfo visual{};
    if (!PictureVisual(d, visual)) return toStderr();
    Box box;
    box.d = d;
    box.picture = posix::LoadedDrawBox(text, caption, flags, x11::DesktopScale());
    const posix::BoxPicture& picture = box.picture;
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < static_cast<std::size_t>(picture.width) * picture.height)
        return toStderr();
    const int width = picture.width, height = picture.height;

    XSetWindowAttributes attributes{};
    attributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | FocusChangeMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
    attributes.background_pixel = 0xF0F0F0;
    attributes.border_pixel = 0;
    // Its own colormap when the picture's visual is not the root's.
    const bool ownColormap = visual.visual != DefaultVisual(d, x11::Screen());
    attributes.colormap = ownColormap ? XCreateColormap(d, x11::Root(), visual.visual, AllocNone)
                                      : DefaultColormap(d, x11::Screen());
    TForm* ownerForm = owner ? x11::FormFor(static_cast<Window>(owner)) : nullptr;
    // Above a full-screen window that no window manager handles, the box is out of its hands too:
    // a managed window could be stacked below it.
    x11::FormState* unmanagedOwner = ownerForm && x11::NativeOf(ownerForm)->unmanaged ? x11::NativeOf(ownerForm) : nullptr;
    attributes.override_redirect = unmanagedOwner ? True : False;
    // Centred on one monitor, never across a seam: the one that shows most of the owner, or, for an
    // owner over several monitors, the one with the pointer.
    RECT area = DesktopRect();
    std::vector<RECT> monitors = Monitors();
    RECT ownerRect{};
    if (!monitors.empty()) {
        const bool owned = owner && GetWindowRect(owner, &ownerRect);
        int pointerX = -1, pointerY = -1;
        x11::PointerPosition(pointerX, pointerY);
        area = MonitorForBox(owned ? ownerRect : area, pointerX, pointerY, monitors);
    }
    int x = static_cast<int>(area.left + (area.right - area.left - width) / 2);
    int y = static_cast<int>(area.top + (area.bottom - area.top - height) / 2);
    box.window = XCreateWindow(d, x11::Root(), std::max(x, 0), std::max(y, 0), width, height, 0, visual.depth,
                               InputOutput, visual.visual,
                               CWEventMask | CWBackPixel | CWBorderPixel | CWColormap | CWOverrideRedirect, &attributes);
    box.gc = XCreateGC(d, box.window, 0, nullptr);
    // The picture's words in the client's own byte order; Xlib swaps them for a server of the other.
    box.image = XCreateImage(d, visual.visual, visual.depth, ZPixmap, 0,
                             reinterpret_cast<char*>(box.picture.pixels.data()), width, height, 32, width * 4);
    const unsigned one = 1;
    box.image->byte_order = *reinterpret_cast<const unsigned char*>(&one) ? LSBFirst : MSBFirst;

    const x11::Atoms& atoms = x11::GetAtoms();
    std::string utf8Caption = Cp1250ToUtf8(caption);
    SetUtf8Property(d, box.window, atoms.netWmName, utf8Caption);
    XStoreName(d, box.window, utf8Caption.c_str());
    // The message text, for tools that read windows from outside (screen readers, tests).
    SetUtf8Property(d, box.window, atoms.messageText, Cp1250ToUtf8(text));
    Atom dialog = atoms.netWmWindowTypeDialog;
    XChangeProperty(d, box.window, atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&dialog), 1);
    Atom above = atoms.netWmStateAbove;
    XChangeProperty(d, box.window, atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&above), 1);
    Atom deleteWindow = atoms.wmDeleteWindow;
    XSetWMProtocols(d, box.window, &deleteWindow, 1);
    XSizeHints hints{};
    hints.flags = PPosition | PMinSize | PMaxSize;
    hints.x = x;
    hints.y = y;
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
    XSetWMNormalHints(d, box.window, &hints);

    if (ownerForm) XSetTransientForHint(d, box.window, static_cast<Window>(owner));
    Owner ownerWindow(static_cast<Window>(owner), ownerForm);
    posix::ModalBox modal(ownerForm ? &ownerWindow : nullptr);
    x11::RegisterHandler(box.window, [&box](XEvent& event) { box.Handle(event); });
    XMapRaised(d, box.window);
    XFlush(d);

    modal.RunUntil([&box] { return box.done; });

    x11::UnregisterHandler(box.window);
    box.image->data = nullptr;  // the picture's own
    XDestroyImage(box.image);
    XFreeGC(d, box.gc);
    XDestroyWindow(d, box.window);
    if (ownColormap) XFreeColormap(d, attributes.colormap);
    modal.End();
    XFlush(d);
    return IDOK;
}

}  // namespace x11
}  // namespace plat
