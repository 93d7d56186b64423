// The picture of a message box on Wayland, drawn with pango and cairo into wl_shm-ready pixels.
// An overlay surface has no title bar, so the caption is drawn inside the box, above the text;
// otherwise the box is laid out as the X11 one: the text's lines as they are, an optional icon,
// an OK button, a light system-dialog look.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/contract/WinTypes.h"

namespace plat::wayland {

struct BoxRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// What the program and the box picture's module (lumiko-boxpicture.so) hand each other: the
// picture below and the module's entry. Counted up whenever either changes, so a program never
// takes a module built for another (wayland_boxloader.cpp).
constexpr int kBoxPictureAbi = 2;

struct BoxPicture {
    int width = 0, height = 0;                // buffer pixels
    double scale = 1;                         // buffer pixels per surface (logical) pixel
    int logicalWidth = 0, logicalHeight = 0;  // the surface's size: width and height over scale
    std::vector<std::uint32_t> pixels;        // ARGB8888 (premultiplied, opaque), row by row, width * height
    BoxRect okButton;                         // buffer pixels
    int missingGlyphs = 0;                    // characters no installed font could show
};

// Draws the box for `text` and `caption` (Windows-1250, lines split at "\n") with the MB_* `flags`
// (MB_ICONINFORMATION or MB_ICONERROR show an icon) at `scale`, the output's buffer scale or
// the compositor's preferred fractional one (kept within 1..4; `scale` in the result says which):
// the layout is the same at every scale, drawn for the pixels of that scale, each logical size
// times the scale, rounded (as wp_fractional_scale_v1 sizes buffers). A text too large for any
// output (over 4096 logical pixels either way) is cut at that size.
BoxPicture DrawBox(const AnsiString& text, const AnsiString& caption, unsigned flags, double scale);

// Whether a key press closes the box (Return, keypad Enter, Escape, space, as on X11).
bool KeyClosesBox(std::uint32_t keysym);

// Whether a point in surface coordinates (wl_pointer/wl_touch, logical pixels) is on the OK button.
// Inline: the program asks it of a picture the module drew, without loading the module for it.
inline bool OnOkButton(const BoxPicture& box, double surfaceX, double surfaceY) {
    if (box.logicalWidth <= 0 || box.logicalHeight <= 0) return false;
    const double x = surfaceX * box.width / box.logicalWidth, y = surfaceY * box.height / box.logicalHeight;
    const BoxRect& b = box.okButton;
    return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
}

}  // namespace plat::wayland
