/*
 * Keeps an unclamped count, so two hides need two shows.
 */
#include "platform/posix/posix_cursor.h"

namespace plat::posix {

int CursorCounter::Show(bool show) {
    count_ += show ? 1 : -1;
    return count_;
}

}  // namespace plat::posix
