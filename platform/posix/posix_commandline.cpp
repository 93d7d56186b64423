// Parameters on Linux: the caller's argv as it is, and the executable's path from /proc.
#include <unistd.h>

#include "platform/system/CommandLine.h"

namespace plat {

namespace {

// The fallback for the module's path when /proc is unavailable.
AnsiString& Argv0() {
    static AnsiString argv0;
    return argv0;
}

}  // namespace

SystemPath ModulePath() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", &path[0], path.size());
        if (length < 0) return Argv0();
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            return path;
        }
        if (path.size() >= 65536) return Argv0();
        path.resize(path.size() * 2);
    }
}

// Linux paths are bytes, and the program's texts keep them byte for byte.
AnsiString ModuleFileName() { return ModulePath(); }

std::vector<AnsiString> SystemParameters(int argc, char** argv) {
    Argv0() = (argc > 0 && argv && argv[0]) ? argv[0] : "";
    std::vector<AnsiString> values(1, ModuleFileName());
    for (int i = 1; i < argc; ++i) values.emplace_back(argv[i] ? argv[i] : "");
    return values;
}

}  // namespace plat
