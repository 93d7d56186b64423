// Forms as Win32 windows, whether anyone sees them, and the system's window calls (styles,
// re-parenting, rectangles).
//
// A form's bounds are its client area (the X11 twin has no frames, and the program sizes its
// windows by what they show); the window's frame is added around it. A form that was made the
// child of another window (SetWindowLong with WS_CHILD, then SetParent) keeps the styles it was
// given; its border style no longer applies.
//
// Sight: a window is out of sight while it or a window it lies in is hidden or minimised. The
// system says nothing of windows covered by others (with the desktop composited, none is): a
// covered window goes on drawing.
#include <algorithm>
#include <memory>

#include "platform/forms/Graphics.h"
#include "platform/system/Monitors.h"
#include "platform/system/Text.h"
#include "platform/win32/win32_backend.h"

namespace plat::win32 {

namespace {

bool IsChild(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0; }

DWORD FrameStyle(const TForm& form) {
    DWORD style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;  // required of a window OpenGL draws in
    switch (form.BorderStyle()) {
        case bsNone: return style | WS_POPUP;
        case bsSingle: style |= WS_CAPTION; break;
        case bsSizeable: style |= WS_CAPTION | WS_THICKFRAME; break;
        case bsDialog: style |= WS_CAPTION | WS_DLGFRAME; break;
    }
    if (form.BorderIcons() & biSystemMenu) {
        style |= WS_SYSMENU;
        if (form.BorderStyle() != bsDialog) {
            if (form.BorderIcons() & biMinimize) style |= WS_MINIMIZEBOX;
            if (form.BorderIcons() & biMaximize) style |= WS_MAXIMIZEBOX;
        }
    }
    return style;
}

DWORD FrameExStyle(const TForm& form, DWORD current) {
    DWORD ex = current & ~(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST);
    if (form.BorderStyle() == bsDialog) ex |= WS_EX_DLGMODALFRAME;
    if (form.FormStyle() == fsStayOnTop) ex |= WS_EX_TOPMOST;
    return ex;
}

// The form's normal bounds as a rectangle.
RECT NormalRect(const TForm& form) {
    return RECT{form.NormalLeft(), form.NormalTop(), form.NormalLeft() + std::max(form.NormalWidth(), 0),
                form.NormalTop() + std::max(form.NormalHeight(), 0)};
}

// Puts the window where the form's state says: a full-screen form covers the whole desktop, every
// monitor (Wine on an X server without a window manager does not honour a maximise request, so
// the size is set here as well); another maximised top-level window covers the work area; any
// other window gets its normal bounds plus its frame.
void ApplyGeometry(TForm& form) {
    HWND window = NativeOf(&form)->window;
    const bool child = IsChild(window);
    if (!child && form.WindowState() == wsMinimized) return;  // where it goes back to is the system's
    RECT outer = NormalRect(form);
    if (form.IsFullScreen()) {
        outer = DesktopRect();
    } else if (!child && form.WindowState() == wsMaximized) {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &outer, 0);
    } else {
        AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
        // Keep the window's own corner where the form says, whatever its frame adds.
        OffsetRect(&outer, form.NormalLeft() - outer.left, form.NormalTop() - outer.top);
    }
    HWND after = nullptr;
    UINT flags = SWP_NOACTIVATE | SWP_FRAMECHANGED;
    if (child)
        flags |= SWP_NOZORDER;
    else
        after = form.FormStyle() == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST;
    SetWindowPos(window, after, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top, flags);
    ReportGeometry(form);
}

}  // namespace

COLORREF Background(const TForm& form) { return form.Color() & 0xFFFFFF; }  // TColor is 0x00BBGGRR

// Tells the form where its window is now: the window's corner in its parent's client area (the
// screen for a top-level window) and the size of its client area.
void ReportGeometry(TForm& form) {
    HWND window = NativeOf(&form) ? NativeOf(&form)->window : nullptr;
    if (!window) return;
    RECT outer, client;
    if (!::GetWindowRect(window, &outer) || !GetClientRect(window, &client)) return;
    if (IsChild(window)) MapWindowPoints(HWND_DESKTOP, GetAncestor(window, GA_PARENT), reinterpret_cast<POINT*>(&outer), 2);
    form.DispatchGeometry(outer.left, outer.top, client.right - client.left, client.bottom - client.top);
}

bool Win32Backend::HandleAllocated(const TForm& form) const {
    const FormState* n = NativeOf(&form);
    return n && n->window;
}

WindowHandle Win32Backend::Handle(const TForm& form) const {
    const FormState* n = NativeOf(&form);
    return n ? AsHandle(n->window) : 0;
}

void Win32Backend::CreateWindow(TForm& form) {
    if (!form.NativeData()) form.SetNativeData(std::make_unique<FormState>());
    const DWORD style = FrameStyle(form);
    const DWORD exStyle = FrameExStyle(form, 0);
    RECT outer = NormalRect(form);
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    if (!state_) throw Exception("Cannot create a window: the windowing system is closed");
    HWND window = CreateWindowExW(exStyle, Wide(state_->formClass), L"", style, outer.left, outer.top, outer.right - outer.left,
                                  outer.bottom - outer.top, nullptr, nullptr, ModuleInstance(), &form);
    if (!window) throw Exception("Cannot create a window (error " + IntToStr(GetLastError()) + ")");
    NativeOf(&form)->window = window;
}

void Win32Backend::DestroyWindow(TForm& form) {
    FormState* n = NativeOf(&form);
    if (!n || !n->window) return;
    HWND window = n->window;
    ForgetDisplayPower(*n);
    // No message of the destruction reaches the form: it is going away itself.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    n->window = nullptr;
    n->glSurface = false;
    ::DestroyWindow(window);
}

void Win32Backend::ApplyCaption(TForm& form) {
    std::u16string text = Cp1250ToUtf16(form.Caption());
    SetWindowTextW(NativeOf(&form)->window, reinterpret_cast<LPCWSTR>(text.c_str()));
}

void Win32Backend::ApplyFrame(TForm& form) {
    HWND window = NativeOf(&form)->window;
    if (!IsChild(window)) {
        const DWORD current = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
        // What the system manages itself stays: visibility, the disabled state, the window state.
        const DWORD kept = current & (WS_VISIBLE | WS_DISABLED | WS_MAXIMIZE | WS_MINIMIZE);
        const DWORD style = FrameStyle(form) | kept;
        if (style != current) SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(style));
        const DWORD currentEx = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
        // WS_EX_TOPMOST only changes through SetWindowPos (ApplyGeometry).
        const DWORD ex = FrameExStyle(form, currentEx) & ~WS_EX_TOPMOST;
        if (ex != (currentEx & ~WS_EX_TOPMOST)) SetWindowLongW(window, GWL_EXSTYLE, static_cast<LONG>(ex | (currentEx & WS_EX_TOPMOST)));

        const TWindowState state = form.WindowState();
        if (IsWindowVisible(window)) {
            if (state == wsMaximized && !IsZoomed(window)) ShowWindow(window, SW_MAXIMIZE);
            else if (state == wsMinimized && !IsIconic(window)) ShowWindow(window, SW_MINIMIZE);
            else if (state == wsNormal && (IsZoomed(window) || IsIconic(window))) ShowWindow(window, SW_RESTORE);
        }
    }
    ApplyGeometry(form);
}

void Win32Backend::ApplyVisible(TForm& form) {
    HWND window = NativeOf(&form)->window;
    if (!form.Visible()) {
        ShowWindow(window, SW_HIDE);
        return;
    }
    if (IsChild(window)) {
        ShowWindow(window, SW_SHOWNA);
        return;
    }
    const TWindowState state = form.WindowState();
    ShowWindow(window, state == wsMaximized   ? SW_SHOWMAXIMIZED
                       : state == wsMinimized ? SW_SHOWMINIMIZED
                                              : SW_SHOWNORMAL);
    if (state == wsMaximized) ApplyGeometry(form);  // the maximise request may not be honoured
    SetForegroundWindow(window);
}

void Win32Backend::Invalidate(TForm& form) { InvalidateRect(NativeOf(&form)->window, nullptr, TRUE); }

bool Win32Backend::OutOfSight(const TForm& form) const {
    FormState* n = NativeOf(&form);
    if (!n || !n->window) return false;
    // IsWindowVisible is false too while a window it lies in (a preview's host) is hidden.
    n->sight.SetShown(IsWindowVisible(n->window) && !IsIconic(GetAncestor(n->window, GA_ROOT)));
    return n->sight.OutOfSight();
}

long Win32Backend::GetWindowLong(WindowHandle window, int index) { return ::GetWindowLongW(AsHwnd(window), index); }

long Win32Backend::SetWindowLong(WindowHandle window, int index, long value) {
    return ::SetWindowLongW(AsHwnd(window), index, value);
}

WindowHandle Win32Backend::SetParent(WindowHandle child, WindowHandle newParent) {
    return AsHandle(::SetParent(AsHwnd(child), AsHwnd(newParent)));
}

WindowHandle Win32Backend::GetParent(WindowHandle window) { return AsHandle(::GetParent(AsHwnd(window))); }

WindowHandle Win32Backend::GetDesktopWindow() { return AsHandle(::GetDesktopWindow()); }

bool Win32Backend::GetWindowRect(WindowHandle window, RECT* rect) {
    return rect && ::GetWindowRect(AsHwnd(window), rect) != FALSE;
}

bool Win32Backend::IsWindow(WindowHandle window) { return window && ::IsWindow(AsHwnd(window)) != FALSE; }

}  // namespace plat::win32
