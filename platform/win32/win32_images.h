// Pixels into windows with GDI: a picture component's shown picture (TShownPicture, shared by
// every backend) put on a device context as a top-down 32-bit DIB.
#pragma once

#include "platform/forms/Graphics.h"
#include "platform/contract/WinTypes.h"

namespace plat::win32 {

// Draws the bitmap (blue, green, red, unused bytes; rows top-down) on `dc` at (left, top), unscaled.
void Blit(HDC dc, int left, int top, const TBitmap& pixels);

}  // namespace plat::win32
