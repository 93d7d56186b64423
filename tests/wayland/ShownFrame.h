// A compositor's picture of a window or an output as a frame, to hold against the reference frames.
#pragma once

#include <cstdint>

#include "frames/Frame.h"
#include "support/ScreenPictures.h"

namespace testsupport {

inline frames::Frame AsFrame(const Picture& picture) {
    frames::Frame frame;
    frame.width = picture.width;
    frame.height = picture.height;
    for (const Rgb& p : picture.pixels)
        frame.rgb.insert(frame.rgb.end(), {static_cast<std::uint8_t>(p.r), static_cast<std::uint8_t>(p.g),
                                           static_cast<std::uint8_t>(p.b)});
    return frame;
}

}  // namespace testsupport
