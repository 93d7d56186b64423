// Refresh rates on Windows: the current display settings of each monitor that shows part of a
// window. A frequency of 0 or 1 is the hardware's default: unknown.
#include <algorithm>

#include "platform/system/Monitors.h"
#include "platform/win32/win32_loop.h"

namespace plat::win32 {

namespace {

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

double Win32Backend::RefreshRate(WindowHandle window) {
    RECT area{};
    if (!window || !::GetWindowRect(AsHwnd(window), &area)) return 0;
    Rates rates;
    EnumDisplayMonitors(nullptr, &area, AddRate, reinterpret_cast<LPARAM>(&rates));
    return rates.shown && !rates.unknown ? rates.fastest : 0;
}

}  // namespace plat::win32
