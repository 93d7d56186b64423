// The version of an executable file as its version information states it.
#pragma once

#include "platform/system/SystemPath.h"
#include "platform/contract/WinTypes.h"

// The FileVersion text of the file's first translation ("1.0.0.8"); "nieznana" when the file
// has no version information, an empty text when it has some but no FileVersion. The file is
// named as the system spells it (plat::ModulePath() for the program itself). Never throws.
plat::AnsiString GetFileVersionText(const plat::SystemPath& fileName);
