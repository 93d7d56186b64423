#include "platform/forms/Timer.h"

#include "platform/forms/Form.h"

namespace plat {

TTimer::TTimer(TComponent* owner) : TComponent(owner) { Restart(); }

TTimer::~TTimer() {
    if (running_) NativeStop();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

void TTimer::SetInterval(unsigned milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    Restart();
}

void TTimer::Restart() {
    if (running_) NativeStop();
    running_ = enabled_ && interval_ > 0;
    if (running_) NativeStart();
}

void TTimer::DispatchTick() {
    // A form's timers tick for it once it is constructed (a box during its construction runs a loop).
    if (const auto* form = dynamic_cast<const TForm*>(Owner()); form && !form->TakesMessages()) return;
    if (enabled_ && OnTimer) OnTimer(this);
}

}  // namespace plat
