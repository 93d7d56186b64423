#include "platform/system/Monitors.h"

#include <algorithm>

#include "platform/contract/Backend.h"

namespace plat {

RECT MonitorOf(const RECT& window, const std::vector<RECT>& monitors) {
    RECT best = monitors.front();
    long long bestArea = 0;
    for (const RECT& m : monitors) {
        const long long width = std::min(m.right, window.right) - std::max(m.left, window.left);
        const long long height = std::min(m.bottom, window.bottom) - std::max(m.top, window.top);
        const long long area = width > 0 && height > 0 ? width * height : 0;
        if (area > bestArea) best = m, bestArea = area;
    }
    return best;
}

RECT MonitorForBox(const RECT& window, int pointerX, int pointerY, const std::vector<RECT>& monitors) {
    auto holds = [](const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
    auto overlaps = [&](const RECT& m) {
        return std::min(m.right, window.right) > std::max(m.left, window.left) &&
               std::min(m.bottom, window.bottom) > std::max(m.top, window.top);
    };
    const auto spanned = std::count_if(monitors.begin(), monitors.end(), overlaps);
    if (spanned > 1 && holds(window, pointerX, pointerY))
        for (const RECT& m : monitors)
            if (holds(m, pointerX, pointerY)) return m;
    return MonitorOf(window, monitors);
}

// The backend's answers.
std::vector<RECT> Monitors() { return CurrentBackend().Monitors(); }
RECT DesktopRect() { return CurrentBackend().DesktopRect(); }
double RefreshRate(WindowHandle window) { return CurrentBackend().RefreshRate(window); }

}  // namespace plat
