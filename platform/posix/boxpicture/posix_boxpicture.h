// The picture of a message box on Linux, X11 and Wayland alike, drawn with pango and cairo into
// pixels both take as they are (wl_shm's ARGB8888, an X image of a 24- or 32-bit TrueColor
// visual). The caption is drawn inside the box, above the text (an overlay surface, or a window
// over the saver that no window manager frames, has no title bar); then the text's lines as they
// are, an optional icon, an OK button, a light system-dialog look.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/contract/WinTypes.h"

namespace plat::posix {

struct BoxRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// What the program and the box picture's module (lumiko-boxpicture.so) hand each other: the
// picture below and the module's entry. Counted up whenever either changes, so a program never
// takes a module built for another (OpenBoxModule refuses it).
constexpr int kBoxPictureAbi = 3;

struct BoxPicture {
    int width = 0, height = 0;                // buffer pixels
    double scale = 1;                         // buffer pixels per surface (logical) pixel
    int logicalWidth = 0, logicalHeight = 0;  // the surface's size: width and height over scale
    std::vector<std::uint32_t> pixels;        // ARGB8888 (premultiplied, opaque), row by row, width * height
    BoxRect okButton;                         // buffer pixels
    int missingGlyphs = 0;                    // characters no installed font could show
};

// Draws the box for `text` and `caption` (UTF-8, lines split at "\n"; the program converts its
// Windows-1250 texts before it calls the module) with the MB_* `flags`
// (MB_ICONINFORMATION or MB_ICONERROR show an icon) at `scale`: on Wayland the output's buffer
// scale or the compositor's preferred fractional one, on X11 the desktop's Xft.dpi over 96 (kept
// within 1..4; `scale` in the result says which):
// the layout is the same at every scale, drawn for the pixels of that scale, each logical size
// times the scale, rounded (as wp_fractional_scale_v1 sizes buffers). A text too large for any
// output (over 4096 logical pixels either way) is cut at that size.
BoxPicture DrawBox(const std::string& text, const std::string& caption, unsigned flags, double scale);

// The program asks these two of a box without loading the module for them, so they are inline.

// Whether a key pressed closes the box: by its virtual-key code (posix::KeyMessage), Return (either
// Enter), Escape or space.
inline bool KeyClosesBox(WPARAM vk) { return vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_SPACE; }

// Whether a point in surface coordinates (logical pixels: wl_pointer, wl_touch) is on the OK
// button. An X window's pixels are the picture's: its pixel x, y is at (x + 0.5, y + 0.5) / scale.
inline bool OnOkButton(const BoxPicture& box, double surfaceX, double surfaceY) {
    if (box.logicalWidth <= 0 || box.logicalHeight <= 0) return false;
    const double x = surfaceX * box.width / box.logicalWidth, y = surfaceY * box.height / box.logicalHeight;
    const BoxRect& b = box.okButton;
    return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
}

}  // namespace plat::posix
