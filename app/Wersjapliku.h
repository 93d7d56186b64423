// The version of an executable file as its version information states it.
#pragma once

#include "platform/WinTypes.h"

// The FileVersion text of the file's first translation ("1.0.0.8"); "nieznana" when the file
// has no version information, an empty text when it has some but no FileVersion. Never throws.
plat::AnsiString GetFileVersionText(const plat::AnsiString& fileName);
