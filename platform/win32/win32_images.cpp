#include "platform/win32/win32_images.h"

namespace plat::win32::images {

namespace {

// Decodes the graphic and brings it to the size it is shown at: the component's size when
// stretched (our own smooth filter, so it looks as it does on X11), its own size otherwise.
void Prepare(const TImage& image, const TGraphic& graphic, Picture& cache) {
    const int width = image.Stretch ? image.Width : graphic.Width();
    const int height = image.Stretch ? image.Height : graphic.Height();
    if (cache.graphic == &graphic && cache.width == width && cache.height == height) return;
    cache.graphic = &graphic;
    cache.width = width;
    cache.height = height;
    cache.decoded = false;
    try {
        TBitmap decoded;
        decoded.SetSize(graphic.Width(), graphic.Height());
        decoded.Draw(0, 0, graphic);
        cache.pixels.SetSize(width, height);
        StretchBitmap(decoded, cache.pixels);
        cache.decoded = true;
    } catch (const Exception&) {
        // A picture that cannot be decoded shows nothing; the form's colour stays.
    }
}

}  // namespace

void Paint(HDC dc, const TImage& image, Picture& cache) {
    auto graphic = image.Picture().Graphic();
    if (!graphic || image.Width <= 0 || image.Height <= 0 || graphic->Width() <= 0 || graphic->Height() <= 0)
        return;
    Prepare(image, *graphic, cache);
    if (!cache.decoded) return;

    const TBitmap& pixels = cache.pixels;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = pixels.Width();
    info.bmiHeader.biHeight = -pixels.Height();  // negative: rows top-down, as TBitmap keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    // An unstretched picture larger than its component is cut at the component's edges.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, image.Left, image.Top, image.Left + image.Width, image.Top + image.Height);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);  // HALFTONE needs the brush origin reset after the mode is set
    StretchDIBits(dc, image.Left, image.Top, pixels.Width(), pixels.Height(), 0, 0, pixels.Width(),
                  pixels.Height(), pixels.ScanLine(0), &info, DIB_RGB_COLORS, SRCCOPY);
    RestoreDC(dc, saved);
}

}  // namespace plat::win32::images
