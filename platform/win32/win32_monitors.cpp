// Monitors on Windows: EnumDisplayMonitors and the virtual screen. WM_DISPLAYCHANGE comes from the
// system itself.
#include "platform/system/Monitors.h"
#include "platform/win32/win32_loop.h"

namespace plat::win32 {

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& rects = *reinterpret_cast<std::vector<RECT>*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    if (info.dwFlags & MONITORINFOF_PRIMARY) rects.insert(rects.begin(), info.rcMonitor);
    else rects.push_back(info.rcMonitor);
    return TRUE;
}

}  // namespace

std::vector<RECT> Win32Backend::Monitors() {
    std::vector<RECT> rects;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&rects));
    return rects;
}

RECT Win32Backend::DesktopRect() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

}  // namespace plat::win32
