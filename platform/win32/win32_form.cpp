// Forms as Win32 windows.
//
// A form's bounds are its client area (the X11 twin has no frames, and the program sizes its
// windows by what they show); the window's frame is added around it. A form that was made the
// child of another window (SetWindowLong with WS_CHILD, then SetParent) keeps the styles it was
// given; its border style no longer applies.
#include <algorithm>

#include "platform/Graphics.h"
#include "platform/Monitors.h"
#include "platform/Text.h"
#include "platform/win32/win32_display.h"

namespace plat {

void TForm::NativeDeleter::operator()(Native* native) const { delete native; }

namespace {

bool IsChild(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0; }

}  // namespace

DWORD TForm::Native::FrameStyle(const TForm& form) {
    DWORD style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;  // required of a window OpenGL draws in
    switch (form.borderStyle_) {
        case bsNone: return style | WS_POPUP;
        case bsSingle: style |= WS_CAPTION; break;
        case bsSizeable: style |= WS_CAPTION | WS_THICKFRAME; break;
        case bsDialog: style |= WS_CAPTION | WS_DLGFRAME; break;
    }
    if (form.borderIcons_ & biSystemMenu) {
        style |= WS_SYSMENU;
        if (form.borderStyle_ != bsDialog) {
            if (form.borderIcons_ & biMinimize) style |= WS_MINIMIZEBOX;
            if (form.borderIcons_ & biMaximize) style |= WS_MAXIMIZEBOX;
        }
    }
    return style;
}

DWORD TForm::Native::FrameExStyle(const TForm& form, DWORD current) {
    DWORD ex = current & ~(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST);
    if (form.borderStyle_ == bsDialog) ex |= WS_EX_DLGMODALFRAME;
    if (form.formStyle_ == fsStayOnTop) ex |= WS_EX_TOPMOST;
    return ex;
}

COLORREF TForm::Native::Background(const TForm& form) { return form.color_ & 0xFFFFFF; }  // TColor is 0x00BBGGRR

// Puts the window where the form's state says: a maximised borderless window covers the whole
// desktop, every monitor (Wine on an X server without a window manager does not honour a maximise
// request, so the size is set here as well); any other top-level window gets its normal bounds
// plus its frame.
void TForm::Native::ApplyGeometry(TForm& form) {
    HWND window = form.native_->window;
    const bool child = IsChild(window);
    if (!child && form.windowState_ == wsMinimized) return;  // where it goes back to is the system's
    RECT outer{form.normalLeft_, form.normalTop_, form.normalLeft_ + std::max(form.normalWidth_, 0),
               form.normalTop_ + std::max(form.normalHeight_, 0)};
    if (!child && form.windowState_ == wsMaximized) {
        if (form.borderStyle_ == bsNone)
            outer = DesktopRect();
        else
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &outer, 0);
    } else {
        AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
        // Keep the window's own corner where the form says, whatever its frame adds.
        OffsetRect(&outer, form.normalLeft_ - outer.left, form.normalTop_ - outer.top);
    }
    HWND after = nullptr;
    UINT flags = SWP_NOACTIVATE | SWP_FRAMECHANGED;
    if (child)
        flags |= SWP_NOZORDER;
    else
        after = form.formStyle_ == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST;
    SetWindowPos(window, after, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top, flags);
    ReportGeometry(form);
}

// Tells the form where its window is now: the window's corner in its parent's client area (the
// screen for a top-level window) and the size of its client area.
void TForm::Native::ReportGeometry(TForm& form) {
    HWND window = form.native_ ? form.native_->window : nullptr;
    if (!window) return;
    RECT outer, client;
    if (!::GetWindowRect(window, &outer) || !GetClientRect(window, &client)) return;
    if (IsChild(window)) MapWindowPoints(HWND_DESKTOP, GetAncestor(window, GA_PARENT), reinterpret_cast<POINT*>(&outer), 2);
    form.DispatchGeometry(outer.left, outer.top, client.right - client.left, client.bottom - client.top);
}

bool TForm::HandleAllocated() const { return native_ && native_->window; }

WindowHandle TForm::NativeHandle() const { return native_ ? win32::AsHandle(native_->window) : 0; }

void TForm::NativeCreate() {
    if (!native_) native_.reset(new Native);
    const DWORD style = Native::FrameStyle(*this);
    const DWORD exStyle = Native::FrameExStyle(*this, 0);
    RECT outer{normalLeft_, normalTop_, normalLeft_ + std::max(normalWidth_, 0), normalTop_ + std::max(normalHeight_, 0)};
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    HWND window = CreateWindowExW(exStyle, win32::FormClass(), L"", style, outer.left, outer.top,
                                  outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                                  win32::Instance(), this);
    if (!window) throw Exception("Cannot create a window (error " + IntToStr(GetLastError()) + ")");
    native_->window = window;
}

void TForm::NativeDestroy() {
    if (!native_ || !native_->window) return;
    HWND window = native_->window;
    win32::ForgetDisplayPower(*native_);
    // No message of the destruction reaches the form: it is going away itself.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    native_->window = nullptr;
    native_->glSurface = false;
    DestroyWindow(window);
}

void TForm::NativeApplyCaption() {
    std::u16string text = Cp1250ToUtf16(caption_);
    SetWindowTextW(native_->window, reinterpret_cast<LPCWSTR>(text.c_str()));
}

void TForm::NativeApplyFrame() {
    HWND window = native_->window;
    if (!IsChild(window)) {
        const DWORD current = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
        // What the system manages itself stays: visibility, the disabled state, the window state.
        const DWORD kept = current & (WS_VISIBLE | WS_DISABLED | WS_MAXIMIZE | WS_MINIMIZE);
        const DWORD style = Native::FrameStyle(*this) | kept;
        if (style != current) SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(style));
        const DWORD currentEx = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
        // WS_EX_TOPMOST only changes through SetWindowPos (ApplyGeometry).
        const DWORD ex = Native::FrameExStyle(*this, currentEx) & ~WS_EX_TOPMOST;
        if (ex != (currentEx & ~WS_EX_TOPMOST)) SetWindowLongW(window, GWL_EXSTYLE, static_cast<LONG>(ex | (currentEx & WS_EX_TOPMOST)));

        if (IsWindowVisible(window)) {
            if (windowState_ == wsMaximized && !IsZoomed(window)) ShowWindow(window, SW_MAXIMIZE);
            else if (windowState_ == wsMinimized && !IsIconic(window)) ShowWindow(window, SW_MINIMIZE);
            else if (windowState_ == wsNormal && (IsZoomed(window) || IsIconic(window))) ShowWindow(window, SW_RESTORE);
        }
    }
    Native::ApplyGeometry(*this);
}

void TForm::NativeApplyVisible() {
    HWND window = native_->window;
    if (!visible_) {
        ShowWindow(window, SW_HIDE);
        return;
    }
    if (IsChild(window)) {
        ShowWindow(window, SW_SHOWNA);
        return;
    }
    ShowWindow(window, windowState_ == wsMaximized   ? SW_SHOWMAXIMIZED
                       : windowState_ == wsMinimized ? SW_SHOWMINIMIZED
                                                     : SW_SHOWNORMAL);
    if (windowState_ == wsMaximized) Native::ApplyGeometry(*this);  // the maximise request may not be honoured
    SetForegroundWindow(window);
}

void TForm::NativeInvalidate() { InvalidateRect(native_->window, nullptr, TRUE); }


}  // namespace plat
