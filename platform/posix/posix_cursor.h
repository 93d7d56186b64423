// The cursor's display counter, as Windows keeps it for ShowCursor: each call counts up (show) or
// down (hide) and the cursor is hidden while the count is below zero. The POSIX backends keep one
// in their state, answer ShowCursor with Show's count, and apply Hidden() to their windows (a
// blank cursor or none) after each call and whenever a window or pointer focus appears.
#pragma once

namespace plat::posix {

class CursorCounter {
public:
    // Counts one ShowCursor call; the count after it, as ShowCursor returns it.
    int Show(bool show);
    // Whether the cursor is hidden now.
    bool Hidden() const { return count_ < 0; }
    int Count() const { return count_; }

private:
    int count_ = 0;  // the system's starting count with a mouse present
};

}  // namespace plat::posix
