// Version-information services: the shape of Win32's GetFileVersionInfoSize, GetFileVersionInfo
// and VerQueryValue. On Windows they forward to version.dll; elsewhere they read the RT_VERSION
// resource of Windows PE files (32- and 64-bit) and the version block our own executables carry.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

namespace plat {

// Size in bytes of the file's version information, 0 when it has none or cannot be read.
std::uint32_t GetFileVersionInfoSize(const AnsiString& fileName);

// Copies up to `size` bytes of the version information into `data`; false on failure.
bool GetFileVersionInfo(const AnsiString& fileName, std::uint32_t size, void* data);

// Looks up a sub-block ("\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\041504E2\\FileVersion")
// in a block read by GetFileVersionInfo. On success `value` points into `block` and `length`
// is the value's length (in bytes for binary values, in characters for strings).
bool VerQueryValue(const void* block, const AnsiString& subBlock, void** value, unsigned* length);

}  // namespace plat
