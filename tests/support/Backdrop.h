// What a test sees of the desktop where nothing of ours is drawn: a window of one bright colour
// under everything, and a look for that colour on the monitors. A bare Xephyr's root reads back
// black in screen grabs whatever its background, so the root itself cannot show what is left
// uncovered; a window can.
#pragma once

#include <string>
#include <vector>

#include "support/ScreenPictures.h"
#include "support/TestSupport.h"

namespace testsupport {

// Magenta: nothing in the saver's scene is exactly this colour.
constexpr unsigned long kBackdropColour = 0xFF00FF;

// An override-redirect window of one colour over the whole root of the test's display
// (TestDisplay()), below every other window; made before the program under test starts, so the
// program's windows come above it. Gone with the object.
class Backdrop {
public:
    explicit Backdrop(unsigned long colour = kBackdropColour);
    ~Backdrop();
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

    Window Id() const { return window_; }
    unsigned long Colour() const { return colour_; }
    // Restacks the backdrop just below `sibling` (a window drawn on the desktop, which puts
    // itself below everything).
    void PutBelow(Window sibling);

private:
    Window window_ = 0;
    unsigned long colour_;
};

// Where a colour shows in a picture of the screen: how many pixels of it lie inside `areas` (each
// in screen coordinates; the picture starts at the screen's 0,0 and is `width` wide), and the
// first one found.
struct ColourSeen {
    long pixels = 0;
    int x = -1, y = -1;
    bool Nowhere() const { return pixels == 0; }
    std::string Describe() const;
};
ColourSeen FindColour(const Image& screen, int width, unsigned long colour, const std::vector<Geometry>& areas);

}  // namespace testsupport
