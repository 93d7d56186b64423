#include "platform/VersionInfo.h"

#ifdef _WIN32

// Windows has the real thing in version.dll (link with -lversion).
namespace plat {

std::uint32_t GetFileVersionInfoSize(const AnsiString& fileName) {
    DWORD handle = 0;
    return ::GetFileVersionInfoSizeA(fileName.c_str(), &handle);
}

bool GetFileVersionInfo(const AnsiString& fileName, std::uint32_t size, void* data) {
    return ::GetFileVersionInfoA(fileName.c_str(), 0, size, data) != FALSE;
}

bool VerQueryValue(const void* block, const AnsiString& subBlock, void** value, unsigned* length) {
    return ::VerQueryValueA(block, subBlock.c_str(), value, length) != FALSE;
}

}  // namespace plat

#else

#include <cstring>

#include "platform/VersionFile.h"
#include "platform/VersionInfoBuffer.h"

namespace plat {

std::uint32_t GetFileVersionInfoSize(const AnsiString& fileName) {
    const std::vector<std::uint8_t> block = ReadVersionBlock(fileName);
    return block.empty() ? 0 : std::uint32_t(VersionInfoBufferSize(block.size()));
}

// A buffer too small for the whole layout is refused rather than cut: VerQueryValue has only the
// block's own lengths to go by and would read past a cut copy.
bool GetFileVersionInfo(const AnsiString& fileName, std::uint32_t size, void* data) {
    if (data == nullptr) return false;
    const std::vector<std::uint8_t> buffer = MakeVersionInfoBuffer(ReadVersionBlock(fileName));
    if (buffer.empty() || size < buffer.size()) return false;
    std::memcpy(data, buffer.data(), buffer.size());
    return true;
}

bool VerQueryValue(const void* block, const AnsiString& subBlock, void** value, unsigned* length) {
    return block != nullptr && QueryVersionInfoBuffer(block, subBlock, value, length);
}

}  // namespace plat

#endif
