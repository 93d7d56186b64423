// A message box on Wayland: its picture (posix::LoadedDrawBox, pango and cairo, shared with X11)
// in a wl_shm buffer on an overlay layer surface of its own, anchored to nothing (so centred) on
// the output that has the pointer, or the first; it takes the keyboard while open. Enter, Escape
// or a click on its OK button close it. Shown in a nested loop of the shared POSIX loop (the
// connection must be its event source), drawn whenever its surface asks, between the loop's turns.
#pragma once

#include "platform/contract/WinTypes.h"

namespace plat::wayland {

class Connection;
class Input;

// Shows a box with `text` and `caption` (the program's Windows-1250 texts) until the user closes it
// (or a quit message comes); IDOK. It is drawn at the scale of the output it shows on, or at the
// fractional scale the compositor prefers for it (wp_fractional_scale_v1), for that output's pixels.
// `owner`, when given, takes no input while the box is open (posix::ModalBox), and a full-screen
// one is stepped below the box's layer (Window::SetBelowBoxes); both end unless it is gone by then.
int ShowBox(Connection& connection, Input& input, const AnsiString& text, const AnsiString& caption, unsigned flags,
            class Window* owner = nullptr);

}  // namespace plat::wayland
