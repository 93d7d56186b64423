// A picture component's picture as it is shown: decoded, brought to the size it is shown at (the
// component's when Stretch, with our own smooth filter, so it looks the same on every system; the
// picture's own otherwise) and cut at the component's edges. Made once and kept until the picture
// or the component's size changes. The backends only put the pixels on the screen.
#pragma once

#include "platform/forms/Graphics.h"

namespace plat {

class TShownPicture {
public:
    // Brings the pixels up to date with `image`. nullptr when there is nothing to show: no
    // picture, an empty component, or a picture that cannot be decoded (the form's colour stays).
    const TBitmap* Update(const TImage& image);
    // Changes each time the pixels are made anew, so a backend can keep a copy of its own in step.
    unsigned Generation() const { return generation_; }

private:
    const TGraphic* graphic_ = nullptr;
    bool stretch_ = false;
    int width_ = -1, height_ = -1;  // the component's size they were made for
    bool decoded_ = false;
    TBitmap pixels_;
    unsigned generation_ = 0;
};

}  // namespace plat
