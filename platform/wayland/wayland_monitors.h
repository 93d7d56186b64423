// The outputs (monitors) a Wayland compositor offers, and how the backend lays them out as one
// desktop: Wayland tells no client where outputs are in pixels, so the backend puts them side by
// side, left to right in the compositor's own order of their logical positions, each at its full
// pixel size as the user sees it (a monitor turned on its side is as tall as its mode is wide).
// The form's views, the pointer's coordinates and the frames all use that desktop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/contract/WinTypes.h"

struct wl_output;

namespace plat::wayland {

struct Output {
    std::uint32_t globalName = 0;  // the registry's name of the global
    wl_output* output = nullptr;
    std::string name;             // "HEADLESS-1", "DP-2" (wl_output 4 and up)
    int modeWidth = 0;            // the current mode, in the monitor's own (unturned) pixels
    int modeHeight = 0;
    int transform = 0;            // wl_output's transform: turned by 0, 90, 180, 270 degrees, maybe flipped
    int pixelWidth = 0;           // the output as the user sees it: the mode, turned (SeeMode)
    int pixelHeight = 0;
    int refreshMilliHz = 0;       // 0: unknown
    int scale = 1;                // the integer buffer scale the compositor advertises
    int logicalX = 0;             // where the compositor puts it, in its logical coordinates
    int logicalY = 0;
    bool ready = false;           // its first `done` came: the facts above are complete
    RECT desktop{};               // its place in the backend's desktop (LayOutDesktop)
};

// Sets `pixelWidth` and `pixelHeight` from the mode and the transform: a quarter turn (90 or 270
// degrees, flipped or not) swaps them.
void SeeMode(Output& output);

// Sets each ready output's `desktop` rectangle: left to right by logical position (x, then y),
// top edges at 0, widths and heights in pixels. Outputs not ready get an empty rectangle.
void LayOutDesktop(std::vector<Output*>& outputs);

// The rectangle holding every laid-out output; empty when there is none.
RECT DesktopOf(const std::vector<Output*>& outputs);

}  // namespace plat::wayland
