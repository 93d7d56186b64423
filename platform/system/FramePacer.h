// When a window's frames are drawn: no more of them than its fastest monitor can show, none while
// every display is asleep or the window is out of sight, and never a frame lost. Pure logic: the
// backends report the facts (refresh rate, display power, sight) and the window asks before each
// frame.
//
// A frame asked for too soon after the last one is not drawn but stays pending, one at most; the
// window draws it at the next frame slot (DueAt) from the state it has then, the latest. The slots
// follow the refresh period from the last frame drawn, so 10 ms spin ticks on a 60 Hz monitor give
// 60 frames a second, each showing the state after the latest tick. A refresh that is unknown (0)
// or 100 Hz and more draws every frame at once, as a window without pacing does.
//
// A backend that is told when the compositor wants a frame (Wayland's frame callbacks) drives the
// same object: it reports the slot as due when the callback comes (SlotOpened), and nothing is drawn
// ahead of one.
#pragma once

namespace plat {

class TFramePacer {
public:
    enum class Decision {
        Draw,   // draw the frame now
        Later,  // pending: draw it at DueAt()
        Hold,   // pending: nobody can see it; draw it once the window is seen again
    };

    // Refresh rates from this one up are not paced (nor is 0, unknown).
    static constexpr double kPacedBelowHz = 100;
    // Timers tick on whole milliseconds: a slot this close counts as reached.
    static constexpr double kSlotSlackMs = 1;

    // Facts from the backend.
    void SetRefreshHz(double hz) { refreshHz_ = hz; }
    double RefreshHz() const { return refreshHz_; }
    void SetDisplaysOn(bool on) { displaysOn_ = on; }
    bool DisplaysOn() const { return displaysOn_; }
    void SetInSight(bool inSight) { inSight_ = inSight; }
    // A backend whose compositor asks for frames: frames wait for a callback (WaitForSlots), and
    // each callback opens the next slot.
    void WaitForSlots(bool wait) { waitForSlots_ = wait; }
    void SlotOpened() { slotOpen_ = true; }
    bool WaitsForSlots() const { return waitForSlots_; }

    // A frame is wanted at `nowMs` (a monotonic clock in milliseconds).
    Decision Ask(double nowMs);
    // Whether the pending frame may be drawn at `nowMs`.
    bool Due(double nowMs) const;
    // The frame was drawn at `nowMs`.
    void Drawn(double nowMs);

    bool Pending() const { return pending_; }
    // The next slot (valid while paced).
    double DueAt() const { return nextSlotMs_; }
    bool Paced() const;

private:
    bool MaySee() const { return displaysOn_ && inSight_; }

    double refreshHz_ = 0;
    bool displaysOn_ = true;
    bool inSight_ = true;
    bool waitForSlots_ = false;
    bool slotOpen_ = false;
    bool pending_ = false;
    bool drawnBefore_ = false;
    double nextSlotMs_ = 0;
};

}  // namespace plat
