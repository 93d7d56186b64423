// The X atoms the backend uses, interned once, in one round trip, when the display is opened.
#pragma once

#include <X11/Xlib.h>

namespace plat::x11 {

struct Atoms {
    Atom wmDeleteWindow;          // WM_DELETE_WINDOW: the close request of a window manager
    Atom utf8String;              // UTF8_STRING: the type of UTF-8 text properties
    Atom netWmName;               // _NET_WM_NAME: a window's title in UTF-8
    Atom netWmState;              // _NET_WM_STATE and the states we set
    Atom netWmStateAbove;
    Atom netWmStateFullscreen;
    Atom netWmStateMaximizedVert;
    Atom netWmStateMaximizedHorz;
    Atom netWmStateHidden;
    Atom netWmWindowType;         // _NET_WM_WINDOW_TYPE, for message boxes: a dialog
    Atom netWmWindowTypeDialog;
    Atom motifWmHints;            // _MOTIF_WM_HINTS: decorations on or off
    Atom messageText;             // the property with a message box's text (MessageTextProperty)
};

// The open connection's (X11State::atoms); only asked while the backend is open.
const Atoms& GetAtoms();

// Interns them all on `display` into `atoms` (when it is opened).
void InternAtoms(Display* display, Atoms& atoms);

}  // namespace plat::x11
