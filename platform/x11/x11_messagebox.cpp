// Modal message boxes on X11: the text in Xft (UTF-8, so Polish letters show), an optional icon
// and an OK button. The box runs a nested message loop, so timers keep ticking behind it; while it
// is open its owner takes no input, as on Windows.
#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/system/Monitors.h"
#include "platform/system/Text.h"
#include "platform/contract/Windowing.h"
#include "platform/x11/x11_display.h"

namespace plat {

namespace {

const int kMargin = 16;
const int kIconSize = 32;
const int kButtonWidth = 88;
const int kButtonHeight = 28;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') lines.emplace_back();
        else if (c != '\r') lines.back() += c;
    }
    return lines;
}

struct Box {
    Display* d = nullptr;
    Window window = 0;
    XftFont* font = nullptr;
    XftDraw* draw = nullptr;
    std::vector<std::string> lines;  // UTF-8
    unsigned flags = 0;
    int width = 0, height = 0, lineHeight = 0;
    int buttonX = 0, buttonY = 0;
    bool buttonDown = false;
    bool done = false;

    XftColor Color(unsigned rgb) {
        XRenderColor render{static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257),
                            static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257),
                            static_cast<unsigned short>((rgb & 0xFF) * 257), 0xFFFF};
        XftColor color{};
        XftColorAllocValue(d, DefaultVisual(d, x11::Screen()), DefaultColormap(d, x11::Screen()), &render, &color);
        return color;
    }

    int TextWidth(const std::string& s) {
        XGlyphInfo extents{};
        XftTextExtentsUtf8(d, font, reinterpret_cast<const FcChar8*>(s.data()), static_cast<int>(s.size()), &extents);
        return extents.xOff;
    }

    bool HasIcon() const { return (flags & 0xF0) == MB_ICONINFORMATION || (flags & 0xF0) == MB_ICONERROR; }

    void Layout() {
        lineHeight = font->ascent + font->descent + 2;
        int textWidth = 0;
        for (auto& line : lines) textWidth = std::max(textWidth, TextWidth(line));
        int textLeft = kMargin + (HasIcon() ? kIconSize + kMargin : 0);
        width = std::max(textLeft + textWidth + kMargin, kButtonWidth + 2 * kMargin);
        width = std::max(width, 240);
        int textHeight = std::max(static_cast<int>(lines.size()) * lineHeight, HasIcon() ? kIconSize : 0);
        height = kMargin + textHeight + kMargin + kButtonHeight + kMargin;
        buttonX = (width - kButtonWidth) / 2;
        buttonY = height - kMargin - kButtonHeight;
    }

    void Paint() {
        XftColor background = Color(0xF0F0F0), text = Color(0x000000), frame = Color(0x7A7A7A);
        XftColor button = Color(buttonDown ? 0xCCE4F7 : 0xE1E1E1);
        XftDrawRect(draw, &background, 0, 0, width, height);
        int textLeft = kMargin;
        if (HasIcon()) {
            bool error = (flags & 0xF0) == MB_ICONERROR;
            GC gc = XCreateGC(d, window, 0, nullptr);
            XSetForeground(d, gc, error ? 0xC42B1C : 0x1E64C8);
            XFillArc(d, window, gc, kMargin, kMargin, kIconSize, kIconSize, 0, 360 * 64);
            XFreeGC(d, gc);
            XftColor white = Color(0xFFFFFF);
            std::string mark = error ? "\xC3\x97" : "i";  // × or i
            int markWidth = TextWidth(mark);
            XftDrawStringUtf8(draw, &white, font, kMargin + (kIconSize - markWidth) / 2,
                              kMargin + (kIconSize + font->ascent - font->descent) / 2,
                              reinterpret_cast<const FcChar8*>(mark.data()), static_cast<int>(mark.size()));
            XftColorFree(d, DefaultVisual(d, x11::Screen()), DefaultColormap(d, x11::Screen()), &white);
            textLeft += kIconSize + kMargin;
        }
        int y = kMargin + font->ascent;
        for (auto& line : lines) {
            XftDrawStringUtf8(draw, &text, font, textLeft, y, reinterpret_cast<const FcChar8*>(line.data()),
                              static_cast<int>(line.size()));
            y += lineHeight;
        }
        XftDrawRect(draw, &frame, buttonX, buttonY, kButtonWidth, kButtonHeight);
        XftDrawRect(draw, &button, buttonX + 1, buttonY + 1, kButtonWidth - 2, kButtonHeight - 2);
        std::string ok = "OK";
        XftDrawStringUtf8(draw, &text, font, buttonX + (kButtonWidth - TextWidth(ok)) / 2,
                          buttonY + (kButtonHeight + font->ascent - font->descent) / 2,
                          reinterpret_cast<const FcChar8*>(ok.data()), 2);
        for (XftColor* c : {&background, &text, &frame, &button})
            XftColorFree(d, DefaultVisual(d, x11::Screen()), DefaultColormap(d, x11::Screen()), c);
    }

    bool InButton(int x, int y) const {
        return x >= buttonX && x < buttonX + kButtonWidth && y >= buttonY && y < buttonY + kButtonHeight;
    }

    void Handle(XEvent& event) {
        switch (event.type) {
            case Expose:
                if (event.xexpose.count == 0) Paint();
                break;
            case MapNotify:
                x11::FocusWindow(window);
                break;
            case KeyPress: {
                KeySym key = XLookupKeysym(&event.xkey, 0);
                if (key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space) done = true;
                break;
            }
            case ButtonPress:
                if (event.xbutton.button == Button1 && InButton(event.xbutton.x, event.xbutton.y)) {
                    buttonDown = true;
                    Paint();
                }
                break;
            case ButtonRelease:
                if (event.xbutton.button == Button1 && buttonDown) {
                    buttonDown = false;
                    if (InButton(event.xbutton.x, event.xbutton.y)) done = true;
                    else Paint();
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

void SetUtf8Property(Display* d, Window w, Atom property, const std::string& value) {
    XChangeProperty(d, w, property, x11::GetAtoms().utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
}

}  // namespace

namespace x11 {

int X11Backend::MessageBox(WindowHandle owner, const AnsiString& text, const AnsiString& caption, unsigned flags) {
    Display* d = x11::GetDisplay();
    // Nowhere to show it (inside a host no window of ours may cover the host's own, such as an
    // unlock dialog; the host reads stderr): the message still reaches the user.
    if (!d || !Application || x11::HostWindow()) {
        std::fprintf(stderr, "%s: %s\n", Cp1250ToUtf8(caption).c_str(), Cp1250ToUtf8(text).c_str());
        return IDOK;
    }
    Box box;
    box.d = d;
    box.flags = flags;
    for (auto& line : Lines(text)) box.lines.push_back(Cp1250ToUtf8(line));
    box.font = XftFontOpenName(d, x11::Screen(), "DejaVu Sans-10");
    if (!box.font) box.font = XftFontOpenName(d, x11::Screen(), "sans-10");
    if (!box.font) {
        std::fprintf(stderr, "%s: %s\n", Cp1250ToUtf8(caption).c_str(), Cp1250ToUtf8(text).c_str());
        return IDOK;
    }
    box.Layout();

    XSetWindowAttributes attributes{};
    attributes.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
    attributes.background_pixel = 0xF0F0F0;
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
    int x = static_cast<int>(area.left + (area.right - area.left - box.width) / 2);
    int y = static_cast<int>(area.top + (area.bottom - area.top - box.height) / 2);
    box.window = XCreateWindow(d, x11::Root(), std::max(x, 0), std::max(y, 0), box.width, box.height, 0,
                               CopyFromParent, InputOutput, CopyFromParent,
                               CWEventMask | CWBackPixel | CWOverrideRedirect, &attributes);
    box.draw = XftDrawCreate(d, box.window, DefaultVisual(d, x11::Screen()), DefaultColormap(d, x11::Screen()));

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
    hints.min_width = hints.max_width = box.width;
    hints.min_height = hints.max_height = box.height;
    XSetWMNormalHints(d, box.window, &hints);

    if (ownerForm) {
        XSetTransientForHint(d, box.window, static_cast<Window>(owner));
        x11::NativeOf(ownerForm)->disabledCount++;
    }
    x11::RegisterHandler(box.window, [&box](XEvent& event) { box.Handle(event); });
    XMapRaised(d, box.window);
    XFlush(d);

    Application->RunUntil([&box] { return box.done; });

    x11::UnregisterHandler(box.window);
    XftDrawDestroy(box.draw);
    XftFontClose(d, box.font);
    XDestroyWindow(d, box.window);
    if (ownerForm && x11::FormFor(static_cast<Window>(owner)) == ownerForm) {
        x11::NativeOf(ownerForm)->disabledCount--;
        x11::FocusWindow(static_cast<Window>(owner));
    }
    XFlush(d);
    return IDOK;
}

}  // namespace x11
}  // namespace plat
