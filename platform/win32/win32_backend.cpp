// The Windows backend, the only one of a Windows build.
#include "platform/win32/win32_backend.h"

LUMIKO_BACKEND(win32, plat::win32::Win32Backend, 30)
