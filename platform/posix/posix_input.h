// Key and pointer input as Win32-shaped window messages, shared by the POSIX backends. Each backend
// describes its native events in these terms first (keysyms, which X11 and xkbcommon share;
// evdev key codes; Button; what is held), and sends the message this file makes of them.
#pragma once

#include <cstdint>

#include "platform/contract/WinTypes.h"
#include "platform/posix/posix_doubleclick.h"

namespace plat::posix {

struct WindowMessage {
    UINT msg = 0;  // 0: the event has no message
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// A pointer button: X's 1 to 3, Wayland's BTN_LEFT... (the wheel, X's buttons 4 and 5 and
// Wayland's axis events, is WheelMessage's).
enum class Button { Left, Middle, Right, Other };

// What is held down when an event comes.
struct Held {
    unsigned buttons = 0;  // MK_LBUTTON | MK_MBUTTON | MK_RBUTTON
    bool shift = false, control = false, alt = false;
};

// Client coordinates packed as the system packs them: 16 bits each, so positions left of or
// above the window (reported during a drag) wrap around.
LPARAM PackPoint(int x, int y);

// The MK_* flags of a mouse message's wParam.
WPARAM KeyFlags(const Held& held);

// A key going down or up: its own symbol (first group, first level: Shift+A is 'A') and its evdev
// code (the scan code in lParam). Alt, Alt combinations and F10 are system keys, as on Windows.
WindowMessage KeyMessage(std::uint32_t keysym, unsigned evdevCode, bool down, const Held& held);

// A button pressed or released at x, y (client coordinates) at `timeMs` (the server's time):
// ...DOWN, ...UP or, for the second press of a double-click (`clicks`, the window's), ...DBLCLK.
// `held` is what was held before the event, and after it on return; msg 0 for Button::Other.
WindowMessage ButtonMessage(DoubleClick& clicks, Button button, bool down, unsigned long timeMs, Held& held, int x,
                            int y);

// The wheel turned by `delta` (WHEEL_DELTA a notch, positive away from the user) with the pointer
// at x, y (screen coordinates where the backend has them); no message for 0. A delta beyond the
// 16 bits the message carries is kept within them, in its direction.
WindowMessage WheelMessage(int delta, const Held& held, int x, int y);

}  // namespace plat::posix
