// Cursor counter, window styles, re-parenting and screen size on Windows: the system's own calls.
#include "platform/Windowing.h"
#include "platform/win32/win32_display.h"

namespace plat::win32 {

int ShowCursor(bool show) { return ::ShowCursor(show ? TRUE : FALSE); }

long GetWindowLong(WindowHandle window, int index) { return ::GetWindowLongW(AsHwnd(window), index); }

long SetWindowLong(WindowHandle window, int index, long value) {
    return ::SetWindowLongW(AsHwnd(window), index, value);
}

WindowHandle SetParent(WindowHandle child, WindowHandle newParent) {
    return AsHandle(::SetParent(AsHwnd(child), AsHwnd(newParent)));
}

WindowHandle GetParent(WindowHandle window) { return AsHandle(::GetParent(AsHwnd(window))); }

WindowHandle GetDesktopWindow() { return AsHandle(::GetDesktopWindow()); }

bool GetWindowRect(WindowHandle window, RECT* rect) {
    return rect && ::GetWindowRect(AsHwnd(window), rect) != FALSE;
}

bool IsWindow(WindowHandle window) { return window && ::IsWindow(AsHwnd(window)) != FALSE; }

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }

int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

WindowHandle ApplicationHandle() { return AsHandle(ApplicationWindow()); }

}  // namespace plat::win32
