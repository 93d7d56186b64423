// The version block our own Linux executables carry, in an ELF section of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/VersionSource.h"

// The section's name; a macro because the section attribute needs a literal.
#define LUMIKO_VERSION_SECTION ".lumiko_version"

namespace plat {

// The block in the LUMIKO_VERSION_SECTION section of a 32- or 64-bit ELF file (either byte
// order), found through the section headers; empty when there is none.
std::vector<std::uint8_t> FindElfVersionBlock(const ByteSource& source);

}  // namespace plat
