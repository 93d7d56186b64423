// Keys held from before the program started, by keycode.
#include "platform/x11/x11_heldkeys.h"

#include <X11/XKBlib.h>

namespace plat::x11 {

namespace {

std::bitset<256> KeysDownNow(Display* display) {
    char keys[32] = {};
    XQueryKeymap(display, keys);
    std::bitset<256> down;
    for (int code = 0; code < 256; ++code) down[code] = (keys[code / 8] >> (code % 8)) & 1;
    return down;
}

}  // namespace

void KeysHeldFromBefore::Take(Display* display) {
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    held_ = KeysDownNow(display);
}

bool KeysHeldFromBefore::Drops(Display* display, const XEvent& event) {
    if (held_.none()) return false;
    switch (event.type) {
        case KeyPress:
            return held_[event.xkey.keycode & 0xFF];
        case KeyRelease:
            held_[event.xkey.keycode & 0xFF] = false;
            return false;
        case FocusIn:
            // Released while another window had the focus: that release never reached us.
            held_ &= KeysDownNow(display);
            return false;
        default:
            return false;
    }
}

}  // namespace plat::x11
