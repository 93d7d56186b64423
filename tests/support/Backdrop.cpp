#include "support/Backdrop.h"

#include <algorithm>

namespace testsupport {

Backdrop::Backdrop(unsigned long colour) : colour_(colour) {
    Display* d = TestDisplay();
    // The root's size now (the connection's own record of it misses resolution changes).
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 1, height = 1, border = 0, depth = 0;
    XGetGeometry(d, DefaultRootWindow(d), &root, &x, &y, &width, &height, &border, &depth);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;  // no window manager moves, frames or raises it
    attributes.background_pixel = colour;
    window_ = XCreateWindow(d, DefaultRootWindow(d), 0, 0, width, height, 0,
                            CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapWindow(d, window_);
    XLowerWindow(d, window_);
    XSync(d, False);
}

Backdrop::~Backdrop() {
    Display* d = TestDisplay();
    XDestroyWindow(d, window_);
    XSync(d, False);
}

void Backdrop::PutBelow(Window sibling) {
    Display* d = TestDisplay();
    XWindowChanges changes{};
    changes.sibling = sibling;
    changes.stack_mode = Below;
    XConfigureWindow(d, window_, CWSibling | CWStackMode, &changes);
    XSync(d, False);
}

std::string ColourSeen::Describe() const {
    if (Nowhere()) return "the colour shows nowhere";
    return "the colour shows in " + std::to_string(pixels) + " pixels, first at " + std::to_string(x) + "," +
           std::to_string(y);
}

ColourSeen FindColour(const Image& screen, int width, unsigned long colour, const std::vector<Geometry>& areas) {
    const int r = static_cast<int>((colour >> 16) & 0xFF), g = static_cast<int>((colour >> 8) & 0xFF),
              b = static_cast<int>(colour & 0xFF);
    const int height = width > 0 ? static_cast<int>(screen.size() / width) : 0;
    ColourSeen seen;
    for (const Geometry& area : areas)
        for (int y = std::max(0, area.y); y < std::min(height, area.y + area.height); ++y)
            for (int x = std::max(0, area.x); x < std::min(width, area.x + area.width); ++x) {
                const Rgb& p = screen[static_cast<std::size_t>(y) * width + x];
                if (p.r != r || p.g != g || p.b != b) continue;
                if (!seen.pixels++) seen.x = x, seen.y = y;
            }
    return seen;
}

}  // namespace testsupport
