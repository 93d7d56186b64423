// Finding the version block of an executable file: a Windows PE file's VERSIONINFO resource or
// the section our own ELF executables carry.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/system/SystemPath.h"
#include "platform/version/VersionSource.h"

namespace plat {

// The raw VS_VERSIONINFO block, exactly its declared length; empty when there is none.
std::vector<std::uint8_t> FindVersionBlock(const ByteSource& source);
std::vector<std::uint8_t> ReadVersionBlock(const SystemPath& fileName);

}  // namespace plat
