/*
 * Keeps what the system reported in plain flags, which OutOfSight combines into one answer;
 * shownOnce_ stays set once the window was shown.
 */
#include "platform/contract/Sight.h"

namespace plat {

void Sight::Shown() { shown_ = shownOnce_ = true; }

void Sight::Hidden() { shown_ = false; }

void Sight::SetShown(bool shown) {
    if (shown)
        Shown();
    else
        Hidden();
}

bool Sight::OutOfSight() const {
    if (!shownOnce_) return beforeShown_ == BeforeShown::Unseen;
    return !shown_ || cover_ == Cover::Fully;
}

}  // namespace plat
