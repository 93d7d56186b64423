// The picture of a message box on Wayland, drawn with pango and cairo into wl_shm-ready pixels.
// An overlay surface has no title bar, so the caption is drawn inside the box, above the text;
// otherwise the box is laid out as the X11 one: the text's lines as they are, an optional icon,
// an OK button, a light system-dialog look.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WinTypes.h"

namespace plat::wayland {

struct BoxRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct BoxPicture {
    int width = 0, height = 0;                // buffer pixels
    int scale = 1;                            // buffer pixels per surface (logical) pixel
    int logicalWidth = 0, logicalHeight = 0;  // the surface's size: width / scale, height / scale
    std::vector<std::uint32_t> pixels;        // ARGB8888 (premultiplied, opaque), row by row, width * height
    BoxRect okButton;                         // buffer pixels
    int missingGlyphs = 0;                    // characters no installed font could show
};

// Draws the box for `text` and `caption` (Windows-1250, lines split at "\n") with the MB_* `flags`
// (MB_ICONINFORMATION or MB_ICONERROR show an icon) at the output's integer buffer `scale`
// (kept within 1..4; `scale` in the result says which): the layout is the same at every scale,
// drawn scale times as large. A text too large for any output (over 4096 logical pixels either
// way) is cut at that size.
BoxPicture DrawBox(const AnsiString& text, const AnsiString& caption, unsigned flags, int scale);

// Whether a key press closes the box (Return, keypad Enter, Escape, space, as on X11).
bool KeyClosesBox(std::uint32_t keysym);

// Whether a point in surface coordinates (wl_pointer/wl_touch, logical pixels) is on the OK button.
bool OnOkButton(const BoxPicture& box, double surfaceX, double surfaceY);

}  // namespace plat::wayland
