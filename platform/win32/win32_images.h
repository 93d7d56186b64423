// Painting picture components into windows with GDI: each picture is decoded once and kept at the
// size it is shown at, as a top-down 32-bit DIB, until its form's window goes away.
#pragma once

#include "platform/Graphics.h"
#include "platform/WinTypes.h"

namespace plat::win32::images {

// One picture component's pixels as last shown.
struct Picture {
    const TGraphic* graphic = nullptr;
    int width = 0, height = 0;
    bool decoded = false;  // false: the picture could not be decoded and shows nothing
    TBitmap pixels;
};

// Draws `image` on `dc` at the component's place, stretched to its size when Stretch is set;
// `cache` keeps the decoded pixels between paints.
void Paint(HDC dc, const TImage& image, Picture& cache);

}  // namespace plat::win32::images
