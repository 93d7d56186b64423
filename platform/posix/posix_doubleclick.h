// Double-click detection, as Windows does it for its windows: a press of the same button within
// the double-click time and rectangle of the last one, and never a third press in a row. Windows
// itself gives its backend double-clicks; the POSIX backends keep one of these per window.
#pragma once

namespace plat::posix {

constexpr unsigned long kDoubleClickMs = 500;  // the system's default double-click time
constexpr int kDoubleClickSlop = 2;            // half of the system's 4-pixel double-click rectangle

class DoubleClick {
public:
    // A press of `button` at `timeMs` (the server's time of the event) and x, y: whether it is
    // the second press of a double-click.
    bool Press(unsigned button, unsigned long timeMs, int x, int y);

private:
    unsigned lastButton_ = 0;
    unsigned long lastTime_ = 0;
    int lastX_ = 0, lastY_ = 0;
    bool lastWasDouble_ = false;
};

}  // namespace plat::posix
