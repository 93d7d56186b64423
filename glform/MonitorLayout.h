// Where the scene is drawn in a window that spans several monitors: one view per monitor, each
// with that monitor's own aspect ratio, so every monitor shows a whole, undistorted scene in its
// centre. Pure arithmetic, shared by every backend; the backends only report the rectangles.
#pragma once

#include <vector>

#include "platform/contract/WinTypes.h"

namespace glform {

struct View {
    // The GL viewport, in window pixels with y counted from the bottom as glViewport takes it.
    int x = 0, y = 0, width = 0, height = 0;
    // Height over width, rounded to single precision: the frustum's top is half-width times this.
    float aspect = 0;
    // The view overlaps one drawn before it: its area is cleared first, so it shows its own scene.
    bool clearFirst = false;
};

// The views of a window whose client area lies at `window` on the desktop, given the monitors'
// rectangles in the same coordinates. Each monitor is cut to the window; monitors outside it and
// repeats of the same area are left out. With no monitor inside the window, the whole window is
// one view. A window without width or height has no views.
std::vector<View> LayOutViews(const RECT& window, const std::vector<RECT>& monitors);

}  // namespace glform
