/*
 * Finds the drawing module on disk at the first request for a box, then passes each request
 * through its C-style entry, which fills a picture the caller owns.
 */
#include "platform/wayland/wayland_boxloader.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "platform/CommandLine.h"
#include "platform/ProgramName.h"

namespace plat::wayland {

namespace {

using DrawBoxEntry = void (*)(const AnsiString*, const AnsiString*, unsigned, int, BoxPicture*);

constexpr const char* kModuleName = "lumiko-boxpicture.so";

// Where to look: the program's own folder (a build tree), then libexec/lumiko, where an install
// puts the module, found from the program's folder (LUMIKO_MODULE_FROM_BINDIR).
DrawBoxEntry LoadEntry() {
    std::string folder = ModulePath();
    // Keeps the trailing slash: "/opt/bin/prog" gives "/opt/bin/". Without a slash, npos + 1 wraps
    // to 0 and the folder is empty.
    folder = folder.substr(0, folder.find_last_of('/') + 1);
    std::string problem;
    for (const std::string& path : {folder + kModuleName, folder + LUMIKO_MODULE_FROM_BINDIR + "/" + kModuleName}) {
        // RTLD_NOW makes unresolved symbols fail here, where the next path can still be tried, not
        // in the middle of drawing.
        if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            if (auto entry = reinterpret_cast<DrawBoxEntry>(dlsym(module, "LumikoDrawBox"))) return entry;
        }
        // A later path's error replaces an earlier one, so the last is reported.
        if (const char* error = dlerror()) problem = error;
    }
    std::fprintf(stderr, "%s: the message box's picture cannot be loaded: %s\n", ProgramInstanceName().c_str(), problem.c_str());
    return nullptr;
}

}  // namespace

BoxPicture LoadedDrawBox(const AnsiString& text, const AnsiString& caption, unsigned flags, int scale) {
    // A null result is kept too: a failed load is neither retried nor reported again.
    static const DrawBoxEntry entry = LoadEntry();
    BoxPicture picture;
    if (entry) entry(&text, &caption, flags, scale, &picture);
    return picture;
}

}  // namespace plat::wayland
