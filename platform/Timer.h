// Timer component: calls OnTimer every Interval milliseconds while Enabled, from the message loop
// (also inside the nested loops of message boxes). Ticks never pile up: a late tick is delivered
// once, as the system's WM_TIMER is.
#pragma once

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
    struct Native;

private:
    std::unique_ptr<Native> native_;
};

}  // namespace plat
