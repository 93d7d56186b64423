// Modal message boxes on Windows: the system's own box, with the Windows-1250 texts converted to
// UTF-16 so Polish letters come out right under any ANSI code page. The box runs the system's
// modal loop, which dispatches our timers too.
#include "platform/system/Text.h"
#include "platform/contract/Windowing.h"
#include "platform/win32/win32_backend.h"

namespace plat::win32 {

int Win32Backend::MessageBox(WindowHandle owner, const AnsiString& text, const AnsiString& caption, unsigned flags) {
    const std::u16string wideText = Cp1250ToUtf16(text);
    const std::u16string wideCaption = Cp1250ToUtf16(caption);
    // A box without an owner (the settings message at start-up) comes to the front by itself.
    if (!owner) flags |= MB_SETFOREGROUND;
    return ::MessageBoxW(AsHwnd(owner), reinterpret_cast<LPCWSTR>(wideText.c_str()),
                         reinterpret_cast<LPCWSTR>(wideCaption.c_str()), flags);
}

}  // namespace plat::win32
