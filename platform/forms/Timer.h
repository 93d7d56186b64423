// Timer component: calls OnTimer every Interval milliseconds while Enabled, from the message loop
// (also inside the nested loops of message boxes). Ticks never pile up: a late tick is delivered
// once, as the system's WM_TIMER is.
#pragma once

#include <memory>

#include "platform/contract/Backend.h"
#include "platform/forms/Component.h"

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

    // Up from the backend: the timer is due.
    void DispatchTick();

private:
    void Restart();
    // Down into the backend chosen at start (Backend::StartTimer, StopTimer).
    void NativeStart();
    void NativeStop();

    bool enabled_ = true;
    unsigned interval_ = 1000;
    bool running_ = false;

public:
    // The backend's state of the timer (the system timer's id, or the next due time); each
    // backend derives its own from NativeState.
    NativeState* NativeData() const { return native_.get(); }
    void SetNativeData(std::unique_ptr<NativeState> state) { native_ = std::move(state); }

private:
    std::unique_ptr<NativeState> native_;
};

}  // namespace plat
