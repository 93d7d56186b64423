// Command-line parameters as the runtime library gives them: parameter 0 is the module's own
// full path, taken from the system; the rest is the command line split at blanks and tabs, with
// double quotes grouping (and removed) and a backslash before a double quote giving a literal quote.
#pragma once

#include <string>
#include <vector>

#include "platform/system/SystemPath.h"
#include "platform/contract/WinTypes.h"

namespace plat {

// Split the part of a command line after the program name.
std::vector<AnsiString> SplitCommandLine(const AnsiString& arguments);

// Split a whole process command line: the program name at its start is skipped by the same
// rules (quoted, it may hold blanks), the rest goes through SplitCommandLine.
std::vector<AnsiString> SplitProcessCommandLine(const AnsiString& line);

// Linux: argv is already split by the caller (a shell or exec); argv[1..] become parameters 1..
// unchanged. Windows: the process command line is split with SplitProcessCommandLine (argv is
// ignored).
void InitCommandLine(int argc, char** argv);

// Count including parameter 0.
int ParamCount();
// Parameter i, or an empty text when i is out of range.
AnsiString ParamStr(int index);

// The full path of the running module (the executable, or the .scr on Windows), in
// Windows-1250 like every text: characters the code page lacks become '?'.
AnsiString ModuleFileName();
// The same path as the system spells it, for handing back to the system (opening the file).
SystemPath ModulePath();

// Each backend's part (platform/x11, platform/win32): the process's parameters, parameter 0
// included, for InitCommandLine.
std::vector<AnsiString> SystemParameters(int argc, char** argv);

}  // namespace plat
