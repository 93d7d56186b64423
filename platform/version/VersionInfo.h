// Version-information services: the shape of Win32's GetFileVersionInfoSize, GetFileVersionInfo
// and VerQueryValue. The file's VS_VERSIONINFO block comes from the system on Windows (version.dll)
// and elsewhere from our own readers of Windows PE files (RT_VERSION, 32- and 64-bit) and of the
// block our own executables carry. Lookups and texts are the same everywhere: the block's UTF-16
// texts are handed out in Windows-1250 whatever the system's code page.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/system/SystemPath.h"
#include "platform/contract/WinTypes.h"

namespace plat {

// Size in bytes of the file's version information, 0 when it has none or cannot be read.
std::uint32_t GetFileVersionInfoSize(const SystemPath& fileName);

// Copies the version information into `data`, which must hold GetFileVersionInfoSize bytes;
// false on failure.
bool GetFileVersionInfo(const SystemPath& fileName, std::uint32_t size, void* data);

// Looks up a sub-block ("\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\041504E2\\FileVersion")
// in a block read by GetFileVersionInfo. On success `value` points into `block` and `length`
// is the value's length (in bytes for binary values, in characters for strings, which are
// Windows-1250).
bool VerQueryValue(const void* block, const AnsiString& subBlock, void** value, unsigned* length);

// Each backend's part (platform/x11, platform/win32): the file's raw VS_VERSIONINFO block,
// exactly its declared length; empty when there is none.
std::vector<std::uint8_t> SystemVersionBlock(const SystemPath& fileName);

}  // namespace plat
