// Keys the server holds down from before the program started. A key pressed and never released
// (a client that sent the press through XTEST and died before the release: xdotool does so when
// the window it sends keys to closes on the press) stays down on the server, which auto-repeats it
// to whoever has the focus: without this, the next saver or box would take those repeats for a
// key of the user's and end at once. Presses of such a key are dropped until it is seen released.
#pragma once

#include <X11/Xlib.h>

#include <bitset>

namespace plat::x11 {

class KeysHeldFromBefore {
public:
    // Takes the keys down now, and asks the server to repeat a held key as presses only (no
    // release between them, as on Windows), so that a release means the key went up.
    void Take(Display* display);
    // Whether `event` is to be dropped: a press of a key held from before. Releases and focus
    // changes update what is held.
    bool Drops(Display* display, const XEvent& event);

private:
    std::bitset<256> held_;
};

}  // namespace plat::x11
