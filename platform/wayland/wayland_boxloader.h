// The message box's picture from its module (lumiko-boxpicture.so, beside the program in a build,
// or in libexec/lumiko once installed), loaded on first use.
#pragma once

#include "platform/WinTypes.h"
#include "platform/wayland/boxpicture/wayland_boxpicture.h"

namespace plat::wayland {

// The picture DrawBox draws; an empty one (and one line on stderr, once) when the module cannot
// be loaded.
BoxPicture LoadedDrawBox(const AnsiString& text, const AnsiString& caption, unsigned flags, int scale);

}  // namespace plat::wayland
