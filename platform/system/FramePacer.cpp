#include "platform/system/FramePacer.h"

#include "platform/contract/TestHooks.h"

namespace plat {

namespace {
bool pacingOn = true;
}  // namespace

void SetFramePacingForTesting(bool on) { pacingOn = on; }

bool TFramePacer::Paced() const {
    if (waitForSlots_) return true;
    return pacingOn && refreshHz_ > 0 && refreshHz_ < kPacedBelowHz;
}

TFramePacer::Decision TFramePacer::Ask(double nowMs) {
    pending_ = true;
    if (!MaySee()) return Decision::Hold;
    return Due(nowMs) ? Decision::Draw : Decision::Later;
}

bool TFramePacer::Due(double nowMs) const {
    if (!pending_ || !MaySee()) return false;
    if (waitForSlots_) return slotOpen_;
    if (!Paced() || !drawnBefore_) return true;
    return nowMs >= nextSlotMs_ - kSlotSlackMs;
}

void TFramePacer::Drawn(double nowMs) {
    pending_ = false;
    slotOpen_ = false;
    if (!Paced() || waitForSlots_) {
        drawnBefore_ = true;
        nextSlotMs_ = nowMs;
        return;
    }
    const double period = 1000.0 / refreshHz_;
    // On the beat while frames come on time; a frame after a pause starts the beat anew.
    nextSlotMs_ = drawnBefore_ && nowMs - nextSlotMs_ < period ? nextSlotMs_ + period : nowMs + period;
    drawnBefore_ = true;
}

}  // namespace plat
