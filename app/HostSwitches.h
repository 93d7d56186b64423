// The switches Linux screen-saver hosts start their programs with (XScreenSaver's conventions,
// which xsecurelock follows too): "-root" draws into the window named by $XSCREENSAVER_WINDOW,
// or into the root window when it is not set; "-window-id ID" draws into window ID. Each also
// has a double-dash spelling ("--root", "--window-id"), which XScreenSaver 6 uses. Any other
// first parameter keeps its run mode, so "-r", "-rootx" or "-s" still end at once.
#pragma once

#include <cstdint>

#include "platform/contract/WinTypes.h"

struct HostRequest {
    enum Kind { kNone, kRoot, kWindowId };
    Kind kind = kNone;
    bool idGiven = false;  // -window-id: whether a parameter followed it
    plat::AnsiString id;   // -window-id: that parameter
};

// From the parameters as ParamCount/ParamStr give them; later parameters are not used.
HostRequest HostRequestFrom(int paramCount, const plat::AnsiString& first, const plat::AnsiString& second);

// A window id in decimal or in hexadecimal after 0x (either case): "12582913", "0xC00001". 0 when
// the text is none: empty, 0, signed, blanks or other characters, or more than 32 bits.
std::uint32_t ParseWindowId(const plat::AnsiString& text);
