// The box picture as a module the Wayland backend loads when it first shows a box: pango, cairo
// and glib are then loaded only by a program that shows a box on Wayland, and an X11 start pays
// nothing for them. The program takes it only when LumikoBoxPictureAbi answers its own number.
#include "platform/wayland/boxpicture/wayland_boxpicture.h"

extern "C" __attribute__((visibility("default"))) int LumikoBoxPictureAbi() { return plat::wayland::kBoxPictureAbi; }

extern "C" __attribute__((visibility("default"))) void LumikoDrawBox(const plat::AnsiString* text,
                                                                     const plat::AnsiString* caption, unsigned flags,
                                                                     double scale, plat::wayland::BoxPicture* picture) {
    *picture = plat::wayland::DrawBox(*text, *caption, flags, scale);
}
