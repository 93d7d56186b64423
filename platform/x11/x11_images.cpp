#include "platform/x11/x11_images.h"

#include <cstdlib>

#include "platform/forms/Form.h"
#include "platform/forms/Graphics.h"
#include "platform/x11/x11_display.h"

namespace plat {
namespace x11 {

PixelPacker::Channel::Channel(unsigned long m) : mask(m) {
    if (!mask) return;
    while (!((mask >> shift) & 1)) ++shift;
    while (shift + bits < static_cast<int>(sizeof mask * 8) && ((mask >> (shift + bits)) & 1)) ++bits;
}

PixelPacker::PixelPacker(const Visual* visual)
    : red_(visual->red_mask), green_(visual->green_mask), blue_(visual->blue_mask) {}

XImagePtr MakeXImage(Display* display, const TBitmap& bitmap, Visual* visual, int depth) {
    XImagePtr image(XCreateImage(display, visual, depth, ZPixmap, 0, nullptr, bitmap.Width(), bitmap.Height(), 32, 0));
    if (!image) return nullptr;
    image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * image->height));
    if (!image->data) return nullptr;
    const PixelPacker pack(visual);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            const std::uint8_t* p = row + x * 4;
            XPutPixel(image.get(), x, y, pack(p[2], p[1], p[0]));
        }
    }
    return image;
}

// Blits each visible component's shown picture; its XImage is made again only when the picture is.
void X11Backend::PaintImages(TForm& form) {
    Display* d = GetDisplay();
    if (!d || !NativeOf(&form)) return;
    FormState& n = *NativeOf(&form);
    Visual* visual = n.visual ? n.visual : DefaultVisual(d, Screen());
    const int depth = n.visual ? n.depth : DefaultDepth(d, Screen());
    for (TImage* image : form.Images()) {
        if (!image->Visible) continue;
        TShownPicture& shown = form.ShownPicture(*image);
        const TBitmap* pixels = shown.Update(*image);
        if (!pixels) continue;
        FormState::Picture& copy = n.pictures[image];
        if (!copy.image || copy.generation != shown.Generation()) {
            copy.image = MakeXImage(d, *pixels, visual, depth);
            copy.generation = shown.Generation();
        }
        if (!copy.image) continue;
        // A child window may be destroyed with its parent at any moment (a preview whose host goes
        // away); that is no fault, and the destruction reaches us as an event.
        TrapErrors([&] {
            GC gc = XCreateGC(d, n.window, 0, nullptr);
            XPutImage(d, n.window, gc, copy.image.get(), 0, 0, image->Left, image->Top, pixels->Width(),
                      pixels->Height());
            XFreeGC(d, gc);
        });
    }
}

}  // namespace x11
}  // namespace plat
