// The box picture as a module the program loads when it first shows a box: pango, cairo and glib
// are then loaded only by a program that shows one, and a saver's start pays nothing for them. The program takes it only when LumikoBoxPictureAbi answers its own number.
#include "platform/posix/boxpicture/posix_boxpicture.h"

extern "C" __attribute__((visibility("default"))) int LumikoBoxPictureAbi() { return plat::posix::kBoxPictureAbi; }

extern "C" __attribute__((visibility("default"))) void LumikoDrawBox(const std::string* text,
                                                                     const std::string* caption, unsigned flags,
                                                                     double scale, plat::posix::BoxPicture* picture) {
    *picture = plat::posix::DrawBox(*text, *caption, flags, scale);
}
