// The monitors of the desktop, as the system reports them (EnumDisplayMonitors on Windows; RandR
// monitors on X11, or Xinerama heads where RandR reports fewer; on Wayland the outputs, laid out
// left to right at their pixel sizes).
#pragma once

#include <vector>

#include "platform/contract/WinTypes.h"

namespace plat {

// Each monitor's rectangle in desktop coordinates, the primary first; empty when the system
// reports none.
std::vector<RECT> Monitors();

// The rectangle that holds every monitor: Windows' virtual screen (its origin may be negative),
// X11's root window, Wayland's outputs side by side.
RECT DesktopRect();

// The refresh rate, in Hz, of the fastest monitor that shows part of `window`; 0 when it is
// unknown for any of them (or the window is on none). Windows: each monitor's current display
// settings; X11: RandR's current mode of each CRTC; Wayland: each output's current mode.
double RefreshRate(WindowHandle window);

// The monitor that shows most of `window` (the first of equals), where a box it owns belongs;
// the first monitor when none shows any of it. `monitors` must not be empty.
RECT MonitorOf(const RECT& window, const std::vector<RECT>& monitors);

// Where a box owned by `window` goes: for a window over several monitors (the saver), the monitor
// that has the pointer, where the user is looking; otherwise, or with the pointer elsewhere,
// MonitorOf. `monitors` must not be empty.
RECT MonitorForBox(const RECT& window, int pointerX, int pointerY, const std::vector<RECT>& monitors);

}  // namespace plat
