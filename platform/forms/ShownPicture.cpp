#include "platform/forms/ShownPicture.h"

#include <algorithm>
#include <utility>

namespace plat {

const TBitmap* TShownPicture::Update(const TImage& image) {
    auto graphic = image.Picture().Graphic();
    if (!graphic || image.Width <= 0 || image.Height <= 0) return nullptr;
    if (graphic_ != graphic.get() || stretch_ != image.Stretch || width_ != image.Width || height_ != image.Height) {
        graphic_ = graphic.get();
        stretch_ = image.Stretch;
        width_ = image.Width;
        height_ = image.Height;
        decoded_ = false;
        ++generation_;
        try {
            TBitmap decoded;
            decoded.SetSize(graphic->Width(), graphic->Height());
            decoded.Draw(0, 0, *graphic);
            TBitmap sized;
            sized.SetSize(stretch_ ? width_ : decoded.Width(), stretch_ ? height_ : decoded.Height());
            StretchBitmap(decoded, sized);
            if (sized.Width() <= width_ && sized.Height() <= height_) {
                pixels_ = std::move(sized);
            } else {
                // An unstretched picture larger than its component is cut at the component's edges.
                pixels_.SetSize(std::min(sized.Width(), width_), std::min(sized.Height(), height_));
                pixels_.Draw(0, 0, sized);
            }
            decoded_ = true;
        } catch (const Exception&) {
            // A picture that cannot be decoded shows nothing.
        }
    }
    return decoded_ && pixels_.Width() > 0 && pixels_.Height() > 0 ? &pixels_ : nullptr;
}

}  // namespace plat
