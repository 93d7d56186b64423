/*
 * Holds back an owner's input during a nested loop, then restores input before focus.
 */
#include "platform/posix/posix_modal.h"

#include "platform/posix/posix_loop.h"

namespace plat::posix {

ModalBox::ModalBox(ModalOwner* owner) : owner_(owner) {
    if (owner_) owner_->AllowInput(false);
}

void ModalBox::RunUntil(const std::function<bool()>& closed) { posix::RunUntil(closed); }

void ModalBox::End() {
    ModalOwner* owner = owner_;
    // Cleared first, so the destructor's End after an explicit one does nothing.
    owner_ = nullptr;
    if (!owner || !owner->StillThere()) return;
    owner->AllowInput(true);
    owner->TakeFocus();
}

}  // namespace plat::posix
