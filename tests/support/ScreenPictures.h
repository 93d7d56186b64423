// Pictures of the screen as the end-to-end tests judge them: the same picture or not, the lit cube
// against the black room, and a screen that has come to rest.
#pragma once

#include <chrono>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace testsupport {

using Image = std::vector<Rgb>;

// A screenshot: `width` x `height` pixels, row-major, top-down.
struct Picture {
    int width = 0, height = 0;
    Image pixels;
    bool Empty() const { return pixels.empty(); }
    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A binary PPM (P6, maxval 255), as grim and lumiko_kwin_screenshot write it; empty when it is not one.
Picture ParsePpm(const std::string& data);

bool Same(const Image& a, const Image& b);

// The lit part of a picture: pixels brighter than the black room, their centroid and the box
// that holds them all.
struct BrightArea {
    long pixels = 0;
    double x = 0, y = 0;  // from the left edge of the columns measured
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;  // the box, right and bottom inclusive
    std::string Describe() const;
};
// Looks at the columns `left` to `right` (exclusive) of an image `width` pixels wide.
BrightArea Measure(const Image& image, int width, int left = 0, int right = INT_MAX);
// Looks at `area` (screen coordinates) of a picture of the screen from its 0,0, `width` wide;
// positions from the area's top left.
BrightArea MeasureArea(const Image& screen, int width, const Geometry& area);

// One lit cube of a fair size in the middle of an area `width` x `height` and nothing else lit
// there: the box of every lit pixel is centred within `slack` pixels, so a second scene anywhere
// in the area (or a cube laid out for another area) moves it off the middle.
bool OneCentredCube(const BrightArea& lit, int width, int height, int slack = 40);

// Grabs pictures with `grab` until it has shown the same picture for a whole second, over three
// grabs or more (while anything moves the saver draws a frame every 10 ms, and the fade steps
// every 100 ms), and `accept` takes that picture; returns it, or nothing when it never held still
// within `limit`.
Image WaitUntilStill(const std::function<Image()>& grab, std::chrono::milliseconds limit,
                     const std::function<bool(const Image&)>& accept);

// How sharp a message box's text is: mid-tones (a glyph's antialiased rim) per dark pixel of the
// grey text, the box's frame (of the grey `frame`) left out. A glyph's rim grows with its outline,
// its inside with its area, so a sharper drawing of the same text has fewer.
double RimPerInk(const Picture& p, unsigned long frame);

// `p` enlarged to `width` x `height`, each pixel taken between its neighbours (bilinear): the
// picture a compositor shows of a buffer drawn for fewer pixels.
Picture Enlarged(const Picture& p, int width, int height);

}  // namespace testsupport
