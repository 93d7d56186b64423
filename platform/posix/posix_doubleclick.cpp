// Double-click detection shared by the POSIX backends.
#include "platform/posix/posix_doubleclick.h"

#include <cstdlib>

namespace plat::posix {

bool DoubleClick::Press(unsigned button, unsigned long timeMs, int x, int y) {
    const bool isDouble = !lastWasDouble_ && lastButton_ == button && timeMs - lastTime_ <= kDoubleClickMs &&
                          std::abs(x - lastX_) <= kDoubleClickSlop && std::abs(y - lastY_) <= kDoubleClickSlop;
    lastButton_ = button;
    lastTime_ = timeMs;
    lastX_ = x;
    lastY_ = y;
    lastWasDouble_ = isDouble;
    return isDouble;
}

}  // namespace plat::posix
