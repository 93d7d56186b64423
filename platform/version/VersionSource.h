// Bytes of a file to look for version information in, read piece by piece: only headers and the
// version block are ever read, however large the file. MemoryByteSource serves tests and fuzzing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/system/SystemPath.h"

namespace plat {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Copies `count` bytes from `offset`; false unless the whole range is inside the source.
    virtual bool Read(std::uint64_t offset, void* out, std::size_t count) const = 0;
};

class MemoryByteSource : public ByteSource {
public:
    MemoryByteSource(const void* data, std::size_t size);
    std::uint64_t Size() const override { return size_; }
    bool Read(std::uint64_t offset, void* out, std::size_t count) const override;

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// A regular file; anything else (missing, a directory, a device, a pipe) reads as empty.
class FileByteSource : public ByteSource {
public:
    explicit FileByteSource(const SystemPath& fileName);
    std::uint64_t Size() const override { return size_; }
    bool Read(std::uint64_t offset, void* out, std::size_t count) const override;

private:
    mutable std::ifstream stream_;
    std::uint64_t size_ = 0;
};

// The version block at `offset`, given that at most `available` bytes belong to it: exactly its
// declared wLength bytes, or empty when that length is too short or runs past `available`.
std::vector<std::uint8_t> ReadVersionBlockAt(const ByteSource& source, std::uint64_t offset,
                                             std::uint64_t available);

inline std::uint16_t ReadLe16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
inline std::uint32_t ReadLe32(const std::uint8_t* p) {
    return std::uint32_t(ReadLe16(p)) | std::uint32_t(ReadLe16(p + 2)) << 16;
}
inline std::uint64_t ReadLe64(const std::uint8_t* p) {
    return std::uint64_t(ReadLe32(p)) | std::uint64_t(ReadLe32(p + 4)) << 32;
}

}  // namespace plat
