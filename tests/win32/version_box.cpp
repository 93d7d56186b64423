// Runs a saver module with /c and prints what its version box says, for checking an installed
// module from outside (scripts/test-windows.sh):
//
//   lumiko_version_box.exe MODULE
//
// Prints the box's text (UTF-8, one line per line of the box) and ends with 0 when a box showed
// and the module ended with 0 after OK; with 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <string>

#include "VersionBox.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumiko_version_box.exe MODULE\n");
        return 2;
    }
    const win32test::VersionBoxRun run = win32test::RunConfigureMode(argv[1]);
    if (!run.started) {
        std::fprintf(stderr, "could not start %ls\n", argv[1]);
        return 1;
    }
    std::string text(WideCharToMultiByte(CP_UTF8, 0, run.text.c_str(), int(run.text.size()), nullptr, 0, nullptr,
                                          nullptr),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, run.text.c_str(), int(run.text.size()), &text[0], int(text.size()), nullptr,
                        nullptr);
    std::printf("%s\n", text.c_str());
    if (run.text.empty()) std::fprintf(stderr, "no version box\n");
    if (!run.ended) std::fprintf(stderr, "the module did not end after OK\n");
    return !run.text.empty() && run.ended && run.exitCode == 0 ? 0 : 1;
}
