// A frame read back from a window, compared with a reference image: the largest difference of
// any colour channel, how many pixels differ by more than the tolerance, and a difference image
// that shows where.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frames {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows top-down, three bytes a pixel
};

// PNG files, 8-bit RGB (libpng on Linux, the Windows Imaging Component on Windows).
bool ReadPng(const std::string& path, Frame& frame, std::string& error);
bool WritePng(const std::string& path, const Frame& frame);
// A reference: PNG, or binary PPM (P6, 8 bits; the one-monitor frame is kept so) when the name
// ends in .ppm.
bool ReadReference(const std::string& path, Frame& frame, std::string& error);

struct Comparison {
    bool sameSize = false;
    int largest = 0;          // the largest difference of one channel of one pixel
    long pixelsOver = 0;      // pixels with a channel off by more than the tolerance
    Frame difference;         // the reference dimmed to grey, pixels over the tolerance in red
};
Comparison Compare(const Frame& actual, const Frame& reference, int tolerance);

// Checks `frame` against the reference at `referencePath` (ReadReference). On a mismatch (or a missing
// reference) writes <name>-actual.png and <name>-difference.png into `failureDir` and returns a
// message that names them; returns "" when the frame matches within `tolerance`.
std::string CheckAgainstReference(const Frame& frame, const std::string& referencePath, const std::string& failureDir,
                                  const std::string& name, int tolerance);

}  // namespace frames
