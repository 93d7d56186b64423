// Timer component: calls OnTimer every Interval milliseconds while Enabled, from the message loop
// (also inside the nested loops of message boxes). Ticks never pile up: a late tick is delivered
// once, as the system's WM_TIMER is.
#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace plat {

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned milliseconds);
    TNotifyEvent OnTimer;

    // Called by the backend when the timer is due.
    void Tick();

private:
    void Restart();
    void NativeStart();  // per backend
    void NativeStop();

    bool enabled_ = true;
    unsigned interval_ = 1000;
    bool running_ = false;

public:
    // Backend bookkeeping: the system timer id (Win32) or the next due time in ms (X11).
    std::uintptr_t nativeId = 0;
    double nativeDue = 0;
};

}  // namespace plat
