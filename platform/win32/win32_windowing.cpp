// Cursor counter, window styles, re-parenting and screen size on Windows: the system's own calls.
#include "platform/Application.h"
#include "platform/Timer.h"
#include "platform/Windowing.h"
#include "platform/win32/win32_display.h"

namespace plat {

int ShowCursor(bool show) { return ::ShowCursor(show ? TRUE : FALSE); }

long GetWindowLong(WindowHandle window, int index) { return ::GetWindowLongW(win32::AsHwnd(window), index); }

long SetWindowLong(WindowHandle window, int index, long value) {
    return ::SetWindowLongW(win32::AsHwnd(window), index, value);
}

WindowHandle SetParent(WindowHandle child, WindowHandle newParent) {
    return win32::AsHandle(::SetParent(win32::AsHwnd(child), win32::AsHwnd(newParent)));
}

WindowHandle GetParent(WindowHandle window) { return win32::AsHandle(::GetParent(win32::AsHwnd(window))); }

WindowHandle GetDesktopWindow() { return win32::AsHandle(::GetDesktopWindow()); }

bool GetWindowRect(WindowHandle window, RECT* rect) {
    return rect && ::GetWindowRect(win32::AsHwnd(window), rect) != FALSE;
}

bool IsWindow(WindowHandle window) { return window && ::IsWindow(win32::AsHwnd(window)) != FALSE; }

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }

int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

WindowHandle TApplication::NativeHandle() { return win32::AsHandle(win32::ApplicationWindow()); }

void TTimer::NativeDeleter::operator()(Native* native) const { delete native; }

void TTimer::NativeStart() {
    if (!native_) native_.reset(new Native);
    win32::StartTimer(this, interval_);
}

void TTimer::NativeStop() { win32::StopTimer(this); }

}  // namespace plat
