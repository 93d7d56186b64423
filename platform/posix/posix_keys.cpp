// The keysym to virtual-key table (keysym values from xkbcommon, the same as X11's).
#include "platform/posix/posix_keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/contract/WinTypes.h"

namespace plat::posix {

unsigned VirtualKeyOfKeysym(std::uint32_t key) {
    if (key >= XKB_KEY_a && key <= XKB_KEY_z) return 'A' + static_cast<unsigned>(key - XKB_KEY_a);
    if (key >= XKB_KEY_A && key <= XKB_KEY_Z) return 'A' + static_cast<unsigned>(key - XKB_KEY_A);
    if (key >= XKB_KEY_0 && key <= XKB_KEY_9) return '0' + static_cast<unsigned>(key - XKB_KEY_0);
    if (key >= XKB_KEY_F1 && key <= XKB_KEY_F24) return VK_F1 + static_cast<unsigned>(key - XKB_KEY_F1);
    switch (key) {
        case XKB_KEY_Escape: return VK_ESCAPE;
        case XKB_KEY_Return: case XKB_KEY_KP_Enter: return VK_RETURN;
        case XKB_KEY_space: return VK_SPACE;
        case XKB_KEY_Tab: case XKB_KEY_ISO_Left_Tab: return VK_TAB;
        case XKB_KEY_BackSpace: return VK_BACK;
        case XKB_KEY_Left: return VK_LEFT;
        case XKB_KEY_Right: return VK_RIGHT;
        case XKB_KEY_Up: return VK_UP;
        case XKB_KEY_Down: return VK_DOWN;
        case XKB_KEY_Home: return VK_HOME;
        case XKB_KEY_End: return VK_END;
        case XKB_KEY_Prior: return VK_PRIOR;
        case XKB_KEY_Next: return VK_NEXT;
        case XKB_KEY_Insert: return VK_INSERT;
        case XKB_KEY_Delete: return VK_DELETE;
        case XKB_KEY_Pause: return VK_PAUSE;
        case XKB_KEY_Caps_Lock: return VK_CAPITAL;
        case XKB_KEY_Shift_L: case XKB_KEY_Shift_R: return VK_SHIFT;
        case XKB_KEY_Control_L: case XKB_KEY_Control_R: return VK_CONTROL;
        case XKB_KEY_Alt_L: case XKB_KEY_Alt_R: case XKB_KEY_Meta_L: case XKB_KEY_Meta_R: return VK_MENU;
        default: return 0xFF;  // a key with no virtual-key code of its own
    }
}

}  // namespace plat::posix
