// What every POSIX backend shares: the keysym table, double-click detection and the key and
// button messages made from events described in shared terms. The shared loop's
// rules are the backend contract's cases (tests/contract/), run on X11 and on Wayland.
#include <xkbcommon/xkbcommon-keysyms.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/contract/WinTypes.h"
#include "platform/posix/posix_doubleclick.h"
#include "platform/posix/posix_input.h"
#include "platform/posix/posix_keys.h"

namespace {

using plat::posix::DoubleClick;
using plat::posix::VirtualKeyOfKeysym;

TEST(PosixKeys, KeysymsBecomeTheVirtualKeysWindowsSends) {
    const struct {
        std::uint32_t keysym;
        unsigned vk;
    } cases[] = {
        {XKB_KEY_a, 'A'},          {XKB_KEY_z, 'Z'},           {XKB_KEY_Q, 'Q'},
        {XKB_KEY_0, '0'},          {XKB_KEY_9, '9'},           {XKB_KEY_F1, VK_F1},
        {XKB_KEY_F10, VK_F10},     {XKB_KEY_F24, VK_F1 + 23},  {XKB_KEY_Escape, VK_ESCAPE},
        {XKB_KEY_Return, VK_RETURN}, {XKB_KEY_KP_Enter, VK_RETURN}, {XKB_KEY_ISO_Left_Tab, VK_TAB},
        {XKB_KEY_Prior, VK_PRIOR}, {XKB_KEY_Next, VK_NEXT},    {XKB_KEY_Caps_Lock, VK_CAPITAL},
        {XKB_KEY_Shift_R, VK_SHIFT}, {XKB_KEY_Control_L, VK_CONTROL}, {XKB_KEY_Alt_L, VK_MENU},
        {XKB_KEY_Meta_R, VK_MENU},
        // Keys Windows has no code of its own for, and keysyms next to the ranges.
        {XKB_KEY_F25, 0xFF},       {XKB_KEY_aogonek, 0xFF},    {XKB_KEY_bracketleft, 0xFF},
        {XKB_KEY_Super_L, 0xFF},   {XKB_KEY_NoSymbol, 0xFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyOfKeysym(c.keysym), c.vk) << "keysym 0x" << std::hex << c.keysym;
}

TEST(PosixDoubleClick, SecondPressOfTheSameButtonCloseInTimeAndPlace) {
    struct Press {
        unsigned button;
        unsigned long time;
        int x, y;
        bool isDouble;
    };
    const struct {
        const char* name;
        std::vector<Press> presses;
    } cases[] = {
        {"quick second press", {{1, 1000, 10, 10, false}, {1, 1200, 11, 9, true}}},
        {"at the time limit", {{1, 1000, 10, 10, false}, {1, 1500, 10, 10, true}}},
        {"past the time limit", {{1, 1000, 10, 10, false}, {1, 1501, 10, 10, false}}},
        {"outside the rectangle", {{1, 1000, 10, 10, false}, {1, 1100, 13, 10, false}}},
        {"another button", {{1, 1000, 10, 10, false}, {3, 1100, 10, 10, false}}},
        {"a third press starts again", {{3, 0, 5, 5, false}, {3, 100, 5, 5, true}, {3, 200, 5, 5, false},
                                        {3, 300, 5, 5, true}}},
        {"the very first press", {{1, 100, 0, 0, false}}},
    };
    for (const auto& c : cases) {
        DoubleClick detector;
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            const Press& p = c.presses[i];
            EXPECT_EQ(detector.Press(p.button, p.time, p.x, p.y), p.isDouble) << c.name << ", press " << i;
        }
    }
}

// The messages Windows sends for the same input, whichever backend described it.
TEST(PosixInput, EventsBecomeTheMessagesWindowsSends) {
    using plat::posix::Button;
    using plat::posix::Held;
    const LPARAM at = MAKELPARAM(static_cast<WORD>(-3), 7);  // left of the window: wrapped to 16 bits
    // Keys: system keys with Alt, Alt itself and F10; the scan code and the release's bits.
    EXPECT_EQ(plat::posix::KeyMessage(XKB_KEY_a, 30, true, {}).msg, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(plat::posix::KeyMessage(XKB_KEY_a, 30, true, {}).lParam, static_cast<LPARAM>(1 | (30 << 16)));
    EXPECT_EQ(plat::posix::KeyMessage(XKB_KEY_x, 45, true, Held{0, false, false, true}).msg,
              static_cast<UINT>(WM_SYSKEYDOWN));
    EXPECT_EQ(plat::posix::KeyMessage(XKB_KEY_Alt_L, 56, false, {}).msg, static_cast<UINT>(WM_SYSKEYUP));
    EXPECT_EQ(plat::posix::KeyMessage(XKB_KEY_F10, 68, true, {}).msg, static_cast<UINT>(WM_SYSKEYDOWN));
    EXPECT_EQ(plat::posix::KeyMessage(XKB_KEY_Escape, 1, false, {}).lParam,
              static_cast<LPARAM>(0xC0000000u | 1 | (1 << 16)));
    // Buttons: the held flags as after the event, the double-click, the release, none for others.
    DoubleClick clicks;
    Held held{0, true, false, false};
    auto press = plat::posix::ButtonMessage(clicks, Button::Right, true, 1000, held, -3, 7);
    EXPECT_EQ(press.msg, static_cast<UINT>(WM_RBUTTONDOWN));
    EXPECT_EQ(press.wParam, static_cast<WPARAM>(MK_RBUTTON | MK_SHIFT));
    EXPECT_EQ(press.lParam, at);
    EXPECT_EQ(plat::posix::ButtonMessage(clicks, Button::Right, false, 1050, held, -3, 7).wParam,
              static_cast<WPARAM>(MK_SHIFT));
    EXPECT_EQ(plat::posix::ButtonMessage(clicks, Button::Right, true, 1100, held, -3, 7).msg,
              static_cast<UINT>(WM_RBUTTONDBLCLK));
    EXPECT_EQ(plat::posix::ButtonMessage(clicks, Button::Middle, false, 1150, held, 0, 0).msg,
              static_cast<UINT>(WM_MBUTTONUP));
    EXPECT_EQ(plat::posix::ButtonMessage(clicks, Button::Other, true, 1200, held, 0, 0).msg, 0u);
    EXPECT_EQ(held.buttons, static_cast<unsigned>(MK_RBUTTON));
    // The wheel: a notch towards the user is -120 in wParam's high word; no turn, no message.
    const auto wheel = plat::posix::WheelMessage(-WHEEL_DELTA, Held{MK_LBUTTON}, -3, 7);
    EXPECT_EQ(wheel.msg, static_cast<UINT>(WM_MOUSEWHEEL));
    EXPECT_EQ(static_cast<short>(HIWORD(wheel.wParam)), -WHEEL_DELTA);
    EXPECT_EQ(LOWORD(wheel.wParam), MK_LBUTTON);
    EXPECT_EQ(wheel.lParam, at);
    EXPECT_EQ(plat::posix::WheelMessage(0, {}, 0, 0).msg, 0u);
    // A turn of many notches keeps its direction within the 16 bits of the message.
    for (int notches : {2000, -2000, 274, -274}) {
        SCOPED_TRACE(notches);
        const short delta = static_cast<short>(HIWORD(plat::posix::WheelMessage(notches * WHEEL_DELTA, {}, 0, 0).wParam));
        EXPECT_EQ(delta, notches > 0 ? 32767 : -32768);
    }
}

}  // namespace
