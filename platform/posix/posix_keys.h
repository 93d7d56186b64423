// Keysyms to Windows virtual-key codes. X11 and xkbcommon give the same keysym values, so every
// POSIX backend maps keys with this one table.
#pragma once

#include <cstdint>

namespace plat::posix {

// The virtual-key code of a keysym (letters as their capitals, F1 = 0x70...); 0xFF for a key with
// no virtual-key code of its own.
unsigned VirtualKeyOfKeysym(std::uint32_t keysym);

}  // namespace plat::posix
