// The server's DPMS state, asked through libXext. Kept apart from the Win32-named types: the
// extension's header brings X's own BOOL.
#pragma once

#include <X11/Xlib.h>

namespace plat::x11 {

// Whether the server has DPMS and its monitors can be powered down.
bool DpmsPresent(Display* display);
// Whether DPMS has the monitors powered down now (standby, suspend or off); false when DPMS is
// disabled or cannot be asked.
bool DpmsDisplaysOff(Display* display);

}  // namespace plat::x11
