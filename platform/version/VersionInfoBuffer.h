// The buffer GetFileVersionInfo fills, on every system, shaped like Windows' ANSI one: the raw
// block plus an 8-bit copy of its texts, so VerQueryValue can hand out Windows-1250 text pointers
// without writing into the caller's buffer.
//
// Layout, for a block of wLength bytes and A = wLength rounded up to a multiple of 4:
//   [0, A)          the VS_VERSIONINFO block as the file stores it, zero-padded
//   [A, A + 4)      the tag "1250", marking the 8-bit area that follows
//   [A + 4, end)    A / 2 + 4 bytes of 8-bit texts: the text value stored at block offset p
//                   (UTF-16, two bytes a character) has its NUL-terminated Windows-1250 copy at
//                   A + 4 + p / 2. Values never overlap and are 4-aligned, so neither do copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/contract/WinTypes.h"

namespace plat {

std::size_t VersionInfoBufferSize(std::size_t blockLength);

// The buffer for a raw block, of which only its declared length counts; empty when the block
// is shorter than a node header or than its declared length.
std::vector<std::uint8_t> MakeVersionInfoBuffer(const std::vector<std::uint8_t>& block);

// VerQueryValue on such a buffer: binary values point into the block, text values into the
// 8-bit area. `length` is in bytes for binary values; for texts it counts the characters with
// the terminating NUL (0 for a value stored without any characters).
bool QueryVersionInfoBuffer(const void* buffer, const AnsiString& subBlock, void** value, unsigned* length);

}  // namespace plat
