// Parameters on Windows: the process command line and the module's path, both from the system
// in UTF-16.
#include <cwchar>

#include "platform/system/CommandLine.h"

namespace plat {

namespace {

AnsiString WideToCp1250(const wchar_t* text, int length) {
    if (length <= 0) return AnsiString();
    // No best-fit mapping: a look-alike of '"' or '\' must not turn into one and change the split.
    const int size = WideCharToMultiByte(1250, WC_NO_BEST_FIT_CHARS, text, length, nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0) return AnsiString();
    AnsiString result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(1250, WC_NO_BEST_FIT_CHARS, text, length, &result[0], size, nullptr,
                        nullptr);
    return result;
}

}  // namespace

SystemPath ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0) return SystemPath();
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= 32768) return SystemPath();  // longer than any Windows path
        path.resize(path.size() * 2);
    }
}

AnsiString ModuleFileName() {
    const SystemPath path = ModulePath();
    return WideToCp1250(path.data(), static_cast<int>(path.size()));
}

std::vector<AnsiString> SystemParameters(int, char**) {
    const wchar_t* line = GetCommandLineW();
    std::vector<AnsiString> values =
        SplitProcessCommandLine(line ? WideToCp1250(line, static_cast<int>(wcslen(line))) : AnsiString());
    values.insert(values.begin(), ModuleFileName());
    return values;
}

}  // namespace plat
