#include "platform/win32/win32_images.h"

#include "platform/win32/win32_backend.h"

namespace plat {
namespace win32 {

void Blit(HDC dc, int left, int top, const TBitmap& pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = pixels.Width();
    info.bmiHeader.biHeight = -pixels.Height();  // negative: rows top-down, as TBitmap keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, left, top, pixels.Width(), pixels.Height(), 0, 0, pixels.Width(), pixels.Height(),
                  pixels.ScanLine(0), &info, DIB_RGB_COLORS, SRCCOPY);
}

// Blits each visible component's shown picture, on the DC of the paint being handled if there is one.
void Win32Backend::PaintImages(TForm& form) {
    const FormState& n = *NativeOf(&form);
    HWND window = n.window;
    HDC dc = n.paintDc ? n.paintDc : ::GetDC(window);
    for (TImage* image : form.Images()) {
        if (!image->Visible) continue;
        if (const TBitmap* pixels = form.ShownPicture(*image).Update(*image)) Blit(dc, image->Left, image->Top, *pixels);
    }
    if (!n.paintDc) ::ReleaseDC(window, dc);
}

}  // namespace win32
}  // namespace plat
