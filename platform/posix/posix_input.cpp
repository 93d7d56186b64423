// Key and pointer messages shared by the POSIX backends.
#include "platform/posix/posix_input.h"

#include <algorithm>
#include <climits>

#include "platform/posix/posix_keys.h"

namespace plat::posix {

namespace {

unsigned ButtonFlag(Button button) {
    switch (button) {
        case Button::Left: return MK_LBUTTON;
        case Button::Middle: return MK_MBUTTON;
        case Button::Right: return MK_RBUTTON;
        default: return 0;
    }
}

UINT DownMessage(Button button) {
    switch (button) {
        case Button::Left: return WM_LBUTTONDOWN;
        case Button::Middle: return WM_MBUTTONDOWN;
        default: return WM_RBUTTONDOWN;
    }
}

}  // namespace

LPARAM PackPoint(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

WPARAM KeyFlags(const Held& held) {
    WPARAM flags = held.buttons & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON);
    if (held.shift) flags |= MK_SHIFT;
    if (held.control) flags |= MK_CONTROL;
    return flags;
}

WindowMessage KeyMessage(std::uint32_t keysym, unsigned evdevCode, bool down, const Held& held) {
    const unsigned vk = VirtualKeyOfKeysym(keysym);
    const bool system = held.alt || vk == VK_MENU || vk == VK_F10;
    LPARAM lParam = 1 | (static_cast<LPARAM>(evdevCode & 0xFF) << 16);
    if (!down) lParam |= static_cast<LPARAM>(0xC0000000u);
    const UINT msg = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    return {msg, vk, lParam};
}

WindowMessage ButtonMessage(DoubleClick& clicks, Button button, bool down, unsigned long timeMs, Held& held, int x,
                            int y) {
    const unsigned flag = ButtonFlag(button);
    if (!flag) return {};
    held.buttons = down ? (held.buttons | flag) : (held.buttons & ~flag);
    const UINT downMsg = DownMessage(button);
    if (!down) return {downMsg + 1, KeyFlags(held), PackPoint(x, y)};  // the ...UP message follows its ...DOWN
    // Double-clicks count presses of the same button by X's numbers (1 left, 2 middle, 3 right).
    const unsigned number = button == Button::Left ? 1 : button == Button::Middle ? 2 : 3;
    const bool isDouble = clicks.Press(number, timeMs, x, y);
    return {isDouble ? downMsg + 2 : downMsg, KeyFlags(held), PackPoint(x, y)};  // ...DBLCLK is ...DOWN + 2
}

WindowMessage WheelMessage(int delta, const Held& held, int x, int y) {
    if (delta == 0) return {};
    const short packed = static_cast<short>(std::clamp(delta, SHRT_MIN, SHRT_MAX));
    return {WM_MOUSEWHEEL, MAKEWPARAM(KeyFlags(held), static_cast<WORD>(packed)), PackPoint(x, y)};
}

}  // namespace plat::posix
