// A message box on Wayland: its picture (ARGB, drawn elsewhere) in a wl_shm buffer on an overlay
// layer surface of its own, anchored to nothing (so centred) on the output that has the pointer,
// or the first; it takes the keyboard while open. Enter, Escape or a click on its OK button close
// it. Shown in a nested loop of the shared POSIX loop; the connection must be its event source.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WinTypes.h"

namespace plat::wayland {

class Connection;
class Input;

// What a box shows: premultiplied ARGB rows (wl_shm's ARGB8888), and where its OK button is.
struct BoxPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    RECT okButton{};
};

// Until the box's own picture is drawn by the text renderer: a plain panel with its button area.
BoxPicture PlainBoxPicture();

// Shows `picture` until the user closes it (or a quit message comes); IDOK.
// `owner`, when given, is stepped below the box's layer while it is open (Window::SetBelowBoxes).
int ShowBox(Connection& connection, Input& input, const BoxPicture& picture, class Window* owner = nullptr);

}  // namespace plat::wayland
