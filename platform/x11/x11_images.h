// Painting picture components into X windows: each picture is decoded once and kept, stretched to
// the component's size, until its form goes away.
#pragma once

#include <X11/Xlib.h>

namespace plat {
class TForm;
class TImage;
namespace x11::images {

void Paint(TForm* form, Window window, const TImage& image);
void Forget(TForm* form);

}  // namespace x11::images
}  // namespace plat
