#include "saver/Teksturowaniescr.h"

#include <cstddef>

std::unique_ptr<std::uint8_t[]> PrepareTexture(plat::TImage* image, int& width, int& height) {
    if (!image) return nullptr;
    auto bitmap = std::make_unique<plat::TBitmap>();
    auto jpeg = std::make_unique<plat::TJPEGImage>();
    try {
        jpeg->Assign(image->Picture());  // only a JPEG picture can be assigned
        bitmap->SetSize(jpeg->Width(), jpeg->Height());
        bitmap->Draw(0, 0, *jpeg);  // decodes
    } catch (...) {
        return nullptr;  // both objects are freed on the way out
    }
    jpeg.reset();
    width = bitmap->Width();
    height = bitmap->Height();

    // The bitmap's rows run top-down with blue, green, red, unused per pixel; the texture wants
    // red, green, blue, opaque alpha in the same row order.
    std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[static_cast<std::size_t>(width) * height * 4]);
    std::uint8_t* out = pixels.get();
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* in = bitmap->ScanLine(row);
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
    }
    return pixels;
}
