// Version information on Linux: our own readers of PE files and of our ELF executables.
#include "platform/version/VersionFile.h"
#include "platform/version/VersionInfo.h"

namespace plat {

std::vector<std::uint8_t> SystemVersionBlock(const SystemPath& fileName) { return ReadVersionBlock(fileName); }

}  // namespace plat
