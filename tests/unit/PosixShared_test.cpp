// What every POSIX backend shares: the keysym table and double-click detection. The shared loop's
// rules are the backend contract's cases (tests/contract/), run on X11 and on Wayland.
#include <xkbcommon/xkbcommon-keysyms.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/contract/WinTypes.h"
#include "platform/posix/posix_doubleclick.h"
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

}  // namespace
