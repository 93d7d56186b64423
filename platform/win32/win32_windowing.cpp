// Cursor counter, window styles, re-parenting and screen size on Windows: the system's own calls.
#include "platform/contract/Windowing.h"
#include "platform/win32/win32_loop.h"

namespace plat::win32 {

int Win32Backend::ShowCursor(bool show) { return ::ShowCursor(show ? TRUE : FALSE); }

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

int Win32Backend::ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }

int Win32Backend::ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

WindowHandle Win32Backend::ApplicationHandle() { return AsHandle(ApplicationWindow()); }

}  // namespace plat::win32
