// Whether anyone can see a window, from what the windowing system says of it: the rule behind
// Backend::OutOfSight, the same on every backend. A backend keeps one Sight per form's window and
// feeds it what its system tells: Shown/Hidden as the window is mapped or unmapped (shown, hidden,
// minimised; a backend that is told nothing asks the system before each answer and passes that on
// with SetShown), Cover as the system says how much of it other windows cover (only X11 says).
// Backend::OutOfSight then answers OutOfSight(), together with what only that backend knows (on X11,
// a host window that is unmapped). No call reaches the system: it is asked before every frame.
#pragma once

namespace plat {

class Sight {
public:
    // What a window never shown yet answers. Where the system keeps nothing drawn into a window
    // before its first showing (an X server without backing store), frames wait for that showing:
    // Unseen. Where what is drawn stays for the first showing (Windows, Wayland): Seen.
    enum class BeforeShown { Unseen, Seen };
    // How much of the window other windows cover, as the system tells (X11's VisibilityNotify).
    enum class Cover { Clear, Partly, Fully };

    explicit Sight(BeforeShown beforeShown) : beforeShown_(beforeShown) {}

    void Shown();
    void Hidden();
    void SetShown(bool shown);
    // The cover is kept across a hiding: a system that tells it tells it again on the next showing.
    void SetCover(Cover cover) { cover_ = cover; }

    // Nobody sees what is drawn now: shown once and now hidden or fully covered; a window never
    // shown answers as BeforeShown says. A partly covered window is seen.
    bool OutOfSight() const;
    bool ShownOnce() const { return shownOnce_; }
    bool ShownNow() const { return shown_; }
    bool FullyCovered() const { return cover_ == Cover::Fully; }

private:
    BeforeShown beforeShown_;
    bool shownOnce_ = false;
    bool shown_ = false;
    Cover cover_ = Cover::Clear;
};

}  // namespace plat
