// The message box's picture from its module (lumiko-boxpicture.so, beside the program in a build,
// or in libexec/lumiko once installed), loaded on first use.
#pragma once

#include <string>

#include "platform/contract/WinTypes.h"
#include "platform/wayland/boxpicture/wayland_boxpicture.h"

namespace plat::wayland {

using DrawBoxEntry = void (*)(const AnsiString* text, const AnsiString* caption, unsigned flags, double scale,
                              BoxPicture* picture);

// The module at `path`, when it is one this program can use: it opens, answers this program's
// kBoxPictureAbi and has its entry. Otherwise null with `problem` set (one line), and the module
// is closed again.
DrawBoxEntry OpenBoxModule(const std::string& path, std::string& problem);

// The picture DrawBox draws; an empty one (and one line on stderr, once) when the module cannot
// be loaded.
BoxPicture LoadedDrawBox(const AnsiString& text, const AnsiString& caption, unsigned flags, double scale);

}  // namespace plat::wayland
