// The message box's picture from its module (lumiko-boxpicture.so, beside the program in a build,
// or in libexec/lumiko once installed), loaded on first use.
#pragma once

#include <string>

#include "platform/contract/WinTypes.h"
#include "platform/posix/boxpicture/posix_boxpicture.h"

namespace plat::posix {

// The module's entry: DrawBox, `text` and `caption` in UTF-8.
using DrawBoxEntry = void (*)(const std::string* text, const std::string* caption, unsigned flags, double scale,
                              BoxPicture* picture);

// The module at `path`, when it is one this program can use: it opens, answers this program's
// kBoxPictureAbi and has its entry. Otherwise null with `problem` set (one line), and the module
// is closed again.
DrawBoxEntry OpenBoxModule(const std::string& path, std::string& problem);

// The picture DrawBox draws for the program's texts (Windows-1250, converted here); an empty one (and one line on stderr, once) when the module cannot
// be loaded.
BoxPicture LoadedDrawBox(const AnsiString& text, const AnsiString& caption, unsigned flags, double scale);

}  // namespace plat::posix
