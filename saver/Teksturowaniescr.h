// Turns the picture shown by a picture component into pixels for an OpenGL texture.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/forms/Graphics.h"

// Decodes the component's JPEG picture into width x height RGBA pixels (4 bytes each, alpha 255),
// rows from the top of the picture down, packed. Returns nullptr, leaving width and height as they
// were, when the component holds no JPEG or the JPEG cannot be decoded.
std::unique_ptr<std::uint8_t[]> PrepareTexture(plat::TImage* image, int& width, int& height);
