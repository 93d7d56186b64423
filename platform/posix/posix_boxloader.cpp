#include "platform/posix/posix_boxloader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/system/CommandLine.h"
#include "platform/system/ProgramName.h"
#include "platform/system/Text.h"

namespace plat::posix {

namespace {

using AbiEntry = int (*)();

constexpr const char* kModuleName = "lumiko-boxpicture.so";

std::string LastDlError() {
    const char* error = dlerror();
    return error ? error : "unknown error";
}

// What dlopen could not survive, asked before it: a FIFO or a device in the module's place would
// block it for ever, and a file shorter than the segments its program headers map would bring
// SIGBUS on the first touch of a page past its end. Empty when the file may be handed to dlopen,
// which tells the rest (no ELF file, another architecture, missing libraries) itself.
std::string UnfitFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // a FIFO opens at once
    if (fd < 0) return "cannot open " + path + ": " + std::strerror(errno);
    std::string problem;
    struct stat file {};
    ElfW(Ehdr) header{};
    if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        problem = path + " is not a regular file";
    } else if (pread(fd, &header, sizeof header, 0) == sizeof header && !std::memcmp(header.e_ident, ELFMAG, SELFMAG) &&
               header.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) &&
               header.e_phentsize == sizeof(ElfW(Phdr))) {
        const auto size = static_cast<std::uint64_t>(file.st_size);
        std::uint64_t needed = header.e_phoff + std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
        for (unsigned i = 0; i < header.e_phnum && needed <= size; ++i) {
            ElfW(Phdr) segment{};
            if (pread(fd, &segment, sizeof segment, header.e_phoff + i * sizeof segment) != sizeof segment) break;
            if (segment.p_type == PT_LOAD) needed = std::max<std::uint64_t>(needed, segment.p_offset + segment.p_filesz);
        }
        if (needed > size)
            problem = path + " is damaged: " + std::to_string(size) + " bytes long, its program headers need " +
                      std::to_string(needed);
    }
    close(fd);
    return problem;
}

// Where to look: the program's own folder (a build tree), then libexec/lumiko, where an install
// puts the module, found from the program's folder (LUMIKO_MODULE_FROM_BINDIR).
DrawBoxEntry LoadEntry() {
    std::string folder = ModulePath();
    folder = folder.substr(0, folder.find_last_of('/') + 1);
    std::string problem;
    for (const std::string& path : {folder + kModuleName, folder + LUMIKO_MODULE_FROM_BINDIR + "/" + kModuleName}) {
        std::string why;
        if (DrawBoxEntry entry = OpenBoxModule(path, why)) return entry;
        // A module that is there but unfit says more than one missing from the next place.
        if (problem.empty() || why.find("cannot open") == std::string::npos) problem = why;
    }
    std::fprintf(stderr, "%s: the message box's picture cannot be loaded: %s\n", ProgramInstanceName().c_str(), problem.c_str());
    return nullptr;
}

}  // namespace

DrawBoxEntry OpenBoxModule(const std::string& path, std::string& problem) {
    problem = UnfitFile(path);
    if (!problem.empty()) return nullptr;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        problem = "cannot open " + path + ": " + LastDlError();
        return nullptr;
    }
    // Never kept, and never called into, when it was built for another program.
    const auto abi = reinterpret_cast<AbiEntry>(dlsym(module, "LumikoBoxPictureAbi"));
    const auto entry = reinterpret_cast<DrawBoxEntry>(dlsym(module, "LumikoDrawBox"));
    if (!abi) {
        problem = path + " does not say which program it is for (no LumikoBoxPictureAbi)";
    } else if (const int version = abi(); version != kBoxPictureAbi) {
        problem = path + " is built for version " + std::to_string(version) + " of the box picture, this program needs " +
                  std::to_string(kBoxPictureAbi);
    } else if (!entry) {
        problem = path + " has no LumikoDrawBox";
    } else {
        return entry;  // kept open for the program's life
    }
    dlclose(module);
    return nullptr;
}

BoxPicture LoadedDrawBox(const AnsiString& text, const AnsiString& caption, unsigned flags, double scale) {
    static const DrawBoxEntry entry = LoadEntry();
    BoxPicture picture;
    if (!entry) return picture;
    const std::string utf8Text = Cp1250ToUtf8(text), utf8Caption = Cp1250ToUtf8(caption);
    entry(&utf8Text, &utf8Caption, flags, scale, &picture);
    return picture;
}

}  // namespace plat::posix
