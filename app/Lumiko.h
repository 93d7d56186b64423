// Start-up: the application title, the run mode from the first parameter, the version message in
// configure mode, and the hand-over to the preview or saver action.
#pragma once

#include "platform/contract/WinTypes.h"

// The first two characters of the first parameter, lower-cased; empty without parameters.
plat::AnsiString RunModeFrom(int paramCount, const plat::AnsiString& firstParam);

// The configure-mode message for a module whose file version is `version`.
plat::AnsiString VersionMessage(const plat::AnsiString& version);

// "Wygaszacz ekranu Lumiko": the application title, in Windows-1250.
const char* ApplicationTitle();

// The whole start-up; returns the program's exit code (TApplication::ExitCode: 1 once it failed,
// with no connection at start say, else 0).
int LumikoMain();
