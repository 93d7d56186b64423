// Monitors on Windows: EnumDisplayMonitors, the virtual screen and the primary screen's size;
// WM_DISPLAYCHANGE comes from the system itself. Refresh rates: the current display settings of
// each monitor that shows part of a window; a frequency of 0 or 1 is the hardware's default:
// unknown.
#include <algorithm>

#include "platform/system/Monitors.h"
#include "platform/win32/win32_backend.h"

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

struct Rates {
    double fastest = 0;
    bool unknown = false;
    bool shown = false;
};

BOOL CALLBACK AddRate(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& rates = *reinterpret_cast<Rates*>(data);
    rates.shown = true;
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (!GetMonitorInfoW(monitor, &info) || !EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode) ||
        mode.dmDisplayFrequency <= 1) {
        rates.unknown = true;
        return TRUE;
    }
    rates.fastest = std::max(rates.fastest, static_cast<double>(mode.dmDisplayFrequency));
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

double Win32Backend::RefreshRate(WindowHandle window) {
    RECT area{};
    if (!window || !::GetWindowRect(AsHwnd(window), &area)) return 0;
    Rates rates;
    EnumDisplayMonitors(nullptr, &area, AddRate, reinterpret_cast<LPARAM>(&rates));
    return rates.shown && !rates.unknown ? rates.fastest : 0;
}

int Win32Backend::ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }

int Win32Backend::ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

}  // namespace plat::win32
