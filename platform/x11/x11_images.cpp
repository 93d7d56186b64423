#include "platform/x11/x11_images.h"

#include <map>
#include <memory>
#include <tuple>

#include "platform/Form.h"
#include "platform/Graphics.h"
#include "platform/x11/x11_display.h"

namespace plat::x11::images {

namespace {

struct Cached {
    const TGraphic* graphic = nullptr;
    int width = 0, height = 0;
    XImage* image = nullptr;
    ~Cached() {
        if (image) XDestroyImage(image);
    }
};

std::map<std::pair<TForm*, const TImage*>, std::unique_ptr<Cached>> cache;

XImage* MakeXImage(const TBitmap& bitmap, Visual* visual, int depth) {
    Display* d = GetDisplay();
    XImage* image = XCreateImage(d, visual, depth, ZPixmap, 0, nullptr, bitmap.Width(), bitmap.Height(), 32, 0);
    if (!image) return nullptr;
    image->data = static_cast<char*>(malloc(static_cast<std::size_t>(image->bytes_per_line) * image->height));
    auto place = [](unsigned value, unsigned long mask) {
        if (!mask) return 0UL;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        return (static_cast<unsigned long>(value) << shift) & mask;
    };
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            const std::uint8_t* p = row + x * 4;
            XPutPixel(image, x, y, place(p[2], visual->red_mask) | place(p[1], visual->green_mask) |
                                       place(p[0], visual->blue_mask));
        }
    }
    return image;
}

}  // namespace

void Paint(TForm* form, Window window, const TImage& image) {
    auto graphic = image.Picture().Graphic();
    if (!graphic || image.Width <= 0 || image.Height <= 0) return;
    Display* d = GetDisplay();
    const TForm::Native* n = NativeOf(form);
    Visual* visual = n->visual ? n->visual : DefaultVisual(d, Screen());
    const int depth = n->visual ? n->depth : DefaultDepth(d, Screen());

    auto& slot = cache[{form, &image}];
    int width = image.Stretch ? image.Width : graphic->Width();
    int height = image.Stretch ? image.Height : graphic->Height();
    if (!slot || slot->graphic != graphic.get() || slot->width != width || slot->height != height) {
        slot = std::make_unique<Cached>();
        slot->graphic = graphic.get();
        slot->width = width;
        slot->height = height;
        try {
            TBitmap decoded;
            decoded.SetSize(graphic->Width(), graphic->Height());
            decoded.Draw(0, 0, *graphic);
            TBitmap shown;
            shown.SetSize(width, height);
            StretchBitmap(decoded, shown);
            slot->image = MakeXImage(shown, visual, depth);
        } catch (const Exception&) {
            // A picture that cannot be decoded shows nothing; the form's colour stays.
        }
    }
    if (!slot->image) return;
    // A child window may be destroyed with its parent at any moment (a preview whose host goes
    // away); that is no fault, and the destruction reaches us as an event.
    TrapErrors([&] {
        GC gc = XCreateGC(d, window, 0, nullptr);
        XPutImage(d, window, gc, slot->image, 0, 0, image.Left, image.Top, width, height);
        XFreeGC(d, gc);
    });
}

void Forget(TForm* form) {
    for (auto it = cache.begin(); it != cache.end();)
        it = it->first.first == form ? cache.erase(it) : std::next(it);
}

}  // namespace plat::x11::images
