// The program's name, as a windowing library takes its application's name: given once at start-up,
// before TApplication::Initialize. The platform layer makes its own names from it: the window
// classes, the X class of its windows, the prefix of its error lines and the X property that
// carries a message box's text.
#pragma once

#include "platform/contract/WinTypes.h"

namespace plat {

void SetProgramName(const AnsiString& name);  // "Lumiko"
const AnsiString& ProgramName();

// Lower case, as a command is named on Unix: the X resource instance, the prefix of error lines
// ("lumiko").
AnsiString ProgramInstanceName(const AnsiString& name = ProgramName());

// The X property in which a message box carries its text (UTF-8) for tools that read windows from
// outside, screen readers and tests ("LUMIKO_MESSAGE_TEXT").
AnsiString MessageTextProperty(const AnsiString& name = ProgramName());

}  // namespace plat
