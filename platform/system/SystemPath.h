// A file's path as the system spells it: UTF-16 on Windows (for the wide calls), bytes on Linux.
// Paths the program opens stay in this form: a path converted to Windows-1250 loses every
// character the code page lacks (a Cyrillic folder name on Windows).
#pragma once

#include <filesystem>

namespace plat {

using SystemPath = std::filesystem::path::string_type;

}  // namespace plat
