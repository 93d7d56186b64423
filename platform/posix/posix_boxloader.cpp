#include "platform/posix/posix_boxloader.h"

#include <dlfcn.h>

#include <cstdio>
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
