// Command-line parameters, as the program's start-up code reads them with ParamStr.
//
// How a command line becomes parameters
// -------------------------------------
// ParamStr(0) is always the full path of the running module: on Linux the target of
// /proc/self/exe (argv[0] only if that link cannot be read), on Windows GetModuleFileName of
// the .scr, converted to Windows-1250. ModulePath() gives the same path as the system spells it.
//
// Linux: the shell (or whoever calls exec) has already split the command line and removed its
// quotes, so argv[1], argv[2], ... become ParamStr(1), ParamStr(2), ... byte for byte. Nothing
// is split or unquoted a second time. ParamCount() is argc (parameter 0 included; at least 1).
//
// The start-up code looks at the first two characters of ParamStr(1), lower-cased:
//
//   lumiko /s          ParamStr(1) = "/s"        the saver
//   lumiko /S          ParamStr(1) = "/S"        the saver (case does not matter)
//   lumiko /scr        ParamStr(1) = "/scr"      the saver (what follows "/s" does not matter)
//   lumiko /s:123      ParamStr(1) = "/s:123"    the saver
//   lumiko "/s"        ParamStr(1) = "/s"        the shell removed the quotes: the same as /s
//   lumiko /c:1234     ParamStr(1) = "/c:1234"   the settings (version) message
//   lumiko /p 1234     ParamStr(1) = "/p", ParamStr(2) = "1234"   the preview in window 1234
//   lumiko /a          ParamStr(1) = "/a"        nothing
//   lumiko -s          ParamStr(1) = "-s"        nothing: only the slash form is a switch
//   lumiko             ParamCount() = 1          the settings (version) message
//
// Windows: the process command line (GetCommandLineW, converted to Windows-1250 with '?' for
// characters the code page lacks) is split the way the classic runtime splits it, and argv is
// ignored. SplitProcessCommandLine skips the program name at its start by the same rules (a
// quoted name may hold blanks; otherwise it ends at the first blank). The rest goes through
// SplitCommandLine:
//   - parameters are separated by runs of blanks, tabs and every other character <= ' ';
//   - double quotes group: blanks inside them belong to the parameter, and the quotes themselves
//     are removed; a quoted part may be glued to unquoted text (a"b c"d gives "ab cd");
//     a quote left open runs to the end of the line;
//   - a backslash immediately before a double quote gives a literal quote (\" gives ");
//     any other backslash is an ordinary character (C:\dir\file stays as it is);
//   - a parameter that comes out empty (a lone "" between blanks) is dropped, as the classic
//     runtime does: it skips "" pairs before a parameter, and its ParamCount stops at the first
//     empty parameter, so it never hands one out.
#include "platform/system/CommandLine.h"
#include "platform/contract/TestHooks.h"

#include <utility>

namespace plat {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Reads the next parameter starting at `pos`; returns false when only blanks remain. An empty
// parameter can only come from a quote left open at the very end, and the caller drops it.
bool NextParameter(const AnsiString& text, size_t& pos, AnsiString& parameter) {
    const size_t n = text.size();
    while (pos < n && IsBlank(text[pos])) ++pos;
    if (pos == n) return false;

    parameter.clear();
    bool quoted = false;
    while (pos < n && (quoted || !IsBlank(text[pos]))) {
        const char c = text[pos];
        if (c == '\\' && pos + 1 < n && text[pos + 1] == '"') {
            parameter += '"';
            pos += 2;
        } else if (c == '"') {
            quoted = !quoted;
            ++pos;
        } else {
            parameter += c;
            ++pos;
        }
    }
    return true;
}

struct Parameters {
    bool initialized = false;
    std::vector<AnsiString> values;
};

Parameters& State() {
    static Parameters state;
    return state;
}

const std::vector<AnsiString>& Values() {
    // Nobody called InitCommandLine: the system still knows the module (and on Windows the whole
    // command line).
    if (!State().initialized) InitCommandLine(0, nullptr);
    return State().values;
}

}  // namespace

std::vector<AnsiString> SplitCommandLine(const AnsiString& arguments) {
    std::vector<AnsiString> result;
    AnsiString parameter;
    size_t pos = 0;
    while (NextParameter(arguments, pos, parameter))
        if (!parameter.empty()) result.push_back(std::move(parameter));
    return result;
}

std::vector<AnsiString> SplitProcessCommandLine(const AnsiString& line) {
    // Like the classic runtime, a program name that comes out empty ("") is skipped too.
    size_t pos = 0;
    AnsiString programName;
    while (NextParameter(line, pos, programName) && programName.empty()) {
    }
    return SplitCommandLine(line.substr(pos));
}

void InitCommandLine(int argc, char** argv) {
    Parameters& state = State();
    state.values = SystemParameters(argc, argv);
    state.initialized = true;
}

int ParamCount() { return static_cast<int>(Values().size()); }

AnsiString ParamStr(int index) {
    const std::vector<AnsiString>& values = Values();
    if (index < 0 || static_cast<size_t>(index) >= values.size()) return AnsiString();
    return values[static_cast<size_t>(index)];
}

void SetParamsForTesting(const std::vector<AnsiString>& params) {
    Parameters& state = State();
    state.values = params;
    state.initialized = true;
}

}  // namespace plat
