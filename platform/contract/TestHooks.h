// Hooks for the tests that every build has: the program itself never calls them. Each is defined
// beside what it changes; the backends ask TakeFailureForTesting before each step a test may make
// fail. A backend's own hooks are in its folder (X11's AnswerDisplayPowerForTesting).
#pragma once

#include <string>
#include <vector>

#include "platform/contract/WinTypes.h"

namespace plat {

// Makes the next call of the named drawing-surface step fail ("ChoosePixelFormat",
// "SetPixelFormat", "wglCreateContext", "wglMakeCurrent").
void FailNextForTesting(const char* step);
// For the backends: true, once, when a test asked for the step to fail.
bool TakeFailureForTesting(const char* step);

// Puts a resource in place of (or beside) the built-in ones; an empty `bytes` removes the
// override again.
void OverrideResourceForTesting(const std::string& name, const std::string& bytes);

// Replaces the command-line parameters (index 0 included).
void SetParamsForTesting(const std::vector<AnsiString>& params);

// Frames paced to the monitors' refresh (true, the default) or each drawn at once, as on a
// monitor of unknown refresh (TFramePacer::Paced; the benchmarks compare both).
void SetFramePacingForTesting(bool on);

}  // namespace plat
