// Frames nobody can see are not drawn: while the displays sleep (the answer of the display-power
// query, which no test server has, given through the test hook), before the window is first shown,
// while it is unmapped and while another window covers it whole. Each time the saver goes on ticking, and the frame it draws
// once it can be seen again shows the state after the latest tick. (On Xvfb the refresh rate is
// unknown, so every other frame is drawn at once, as without pacing.) And a frame asked for too
// soon after the last one waits for the monitor's next refresh, drawn then by the window itself.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/forms/Application.h"
#include "platform/x11/x11_testing.h"
#include "saver/fOknoWygaszacza.h"
#include "support/WatchedSaver.h"
#include "support/SaverSupport.h"
#include "support/TestSupport.h"

namespace {

using testsupport::WatchedSaver;

using namespace std::chrono_literals;

class FramePacing : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::EnsureApplication();
        form_ = new WatchedSaver(nullptr);
        form_->Construct();
        form_->Timer1->SetEnabled(false);  // the spin alone asks for frames
        // A window of its own size, which the test can cover.
        form_->ToggleFullScreen();
        form_->SetBorderStyle(plat::bsNone);
        form_->SetBounds(0, 0, 200, 150);
        form_->Show();
        ASSERT_TRUE(testsupport::WaitUntil([this] { return testsupport::Viewable(Window()) && !form_->OutOfSight(); }, 30s));
        ASSERT_TRUE(testsupport::WaitUntil([this] { return form_->FramesDrawn > 3; }, 30s)) << "the saver draws nothing";
    }
    void TearDown() override {
        plat::x11::AnswerDisplayPowerForTesting(-1);
        plat::TCloseAction action = plat::caHide;
        form_->FormClose(form_, action);
        form_->Destroy();
        delete form_;
        plat::Application->ProcessMessages();
    }
    ::Window Window() const { return static_cast<::Window>(form_->Handle()); }

    // While the saver ticks `count` times more, it draws nothing.
    void ExpectTicksWithoutFrames(long count) {
        const unsigned long frames = form_->FramesDrawn;
        const long until = form_->ticks + count;
        ASSERT_TRUE(testsupport::WaitUntil([&] { return form_->ticks >= until; }, 60s)) << "the spin stopped";
        EXPECT_EQ(form_->FramesDrawn, frames) << "frames drawn that nobody could see";
    }
    // Once seen again it draws, showing the latest state.
    void ExpectFramesAgain() {
        const unsigned long frames = form_->FramesDrawn;
        ASSERT_TRUE(testsupport::WaitUntil([&] { return form_->FramesDrawn > frames; }, 30s)) << "no frame after";
        const long tick = form_->ticks;
        const unsigned long after = form_->FramesDrawn;
        ASSERT_TRUE(testsupport::WaitUntil([&] { return form_->ticks > tick && form_->FramesDrawn > after; }, 30s));
        EXPECT_EQ(form_->shownPhi, form_->Phi) << "a frame that shows an older state than the latest tick's";
    }

    WatchedSaver* form_ = nullptr;
};

TEST_F(FramePacing, DisplaysAsleepDrawNothingAndWakeWithTheLatestState) {
    plat::x11::AnswerDisplayPowerForTesting(0);
    ExpectTicksWithoutFrames(30);
    const unsigned long frames = form_->FramesDrawn;
    plat::x11::AnswerDisplayPowerForTesting(1);
    // The displays' waking draws the pending frame at once, from the state the latest tick left.
    EXPECT_EQ(form_->FramesDrawn, frames + 1);
    EXPECT_EQ(form_->shownPhi, form_->Phi);
    ExpectFramesAgain();
}

TEST_F(FramePacing, UnmappedDrawsNothingUntilShownAgain) {
    form_->Hide();
    ASSERT_TRUE(testsupport::WaitUntil([this] { return form_->OutOfSight(); }, 30s)) << "never told of the unmap";
    ExpectTicksWithoutFrames(30);
    form_->Show();
    ExpectFramesAgain();
}

TEST_F(FramePacing, CoveredWholeDrawsNothingUntilUncovered) {
    Display* d = testsupport::TestDisplay();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(d, DefaultScreen(d));
    const ::Window cover = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 400, 300, 0, CopyFromParent, InputOutput,
                                         CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(d, cover);
    XSync(d, False);
    const bool covered = testsupport::WaitUntil([this] { return form_->OutOfSight(); }, 30s);
    if (covered) ExpectTicksWithoutFrames(30);
    XDestroyWindow(d, cover);
    XSync(d, False);
    ASSERT_TRUE(covered) << "never told it was covered";
    ASSERT_TRUE(testsupport::WaitUntil([this] { return !form_->OutOfSight(); }, 30s)) << "never told it was uncovered";
    ExpectFramesAgain();
}

// A frame asked for before the monitor's next refresh waits for it, and the window's own one-shot
// timer draws it then, from the latest tick's state. The monitor is made a 1 Hz one (Xvfb's
// refresh is unknown, so nothing is paced there), so that no machine is slow enough to reach the
// next slot between two ticks by accident.
TEST_F(FramePacing, AFrameAskedForTooSoonIsDrawnAtTheNextSlotWithTheLatestState) {
    form_->SpinTimer->SetEnabled(false);
    form_->Pacer.SetRefreshHz(1);
    form_->SpinTimerTimer(form_->SpinTimer);
    ASSERT_TRUE(testsupport::WaitUntil([this] { return !form_->Pacer.Pending(); }, 30s)) << "a frame never drawn";
    const unsigned long frames = form_->FramesDrawn;  // one drawn just now
    form_->SpinTimerTimer(form_->SpinTimer);
    form_->SpinTimerTimer(form_->SpinTimer);
    EXPECT_EQ(form_->FramesDrawn, frames) << "drawn before the monitor's next refresh";
    EXPECT_TRUE(form_->Pacer.Pending());
    ASSERT_TRUE(testsupport::WaitUntil([this] { return !form_->Pacer.Pending(); }, 30s))
        << "the frame left for the next slot was never drawn";
    EXPECT_EQ(form_->FramesDrawn, frames + 1) << "one frame for the two ticks";
    EXPECT_EQ(form_->shownPhi, form_->Phi) << "the frame shows an older state than the latest tick's";
}

// A compositor that asks for frames (the window's WM_FRAMESLOT, as Wayland's frame callbacks give
// it) decides when they are drawn: ticks between two slots draw nothing, and a slot that finds a
// tick's frame pending draws it at once, with the latest tick's state, not at the tick after it
// (which would miss the compositor's next frame); a slot that finds none stays open for the next
// tick. The ticks are called by hand, so nothing here depends on the machine's speed.
TEST_F(FramePacing, ASlotDrawsTheFrameTheTicksLeftAtOnce) {
    form_->SpinTimer->SetEnabled(false);
    form_->DispatchWindowMessage(WM_FRAMESLOT, 0, 0);  // frames wait for slots from now on
    form_->DispatchWindowMessage(WM_FRAMESLOT, 1, 0);
    form_->SpinTimerTimer(form_->SpinTimer);
    const unsigned long frames = form_->FramesDrawn;
    ASSERT_FALSE(form_->Pacer.Pending()) << "the first tick was not drawn in the open slot";
    form_->SpinTimerTimer(form_->SpinTimer);
    form_->SpinTimerTimer(form_->SpinTimer);
    EXPECT_EQ(form_->FramesDrawn, frames) << "drawn ahead of the compositor's slot";
    EXPECT_TRUE(form_->Pacer.Pending());
    form_->DispatchWindowMessage(WM_FRAMESLOT, 1, 0);
    EXPECT_EQ(form_->FramesDrawn, frames + 1) << "the slot left the pending frame for a later tick";
    EXPECT_EQ(form_->shownPhi, form_->Phi) << "the frame shows an older state than the latest tick's";
    form_->DispatchWindowMessage(WM_FRAMESLOT, 1, 0);
    EXPECT_EQ(form_->FramesDrawn, frames + 1) << "a slot with nothing pending drew a frame";
    form_->SpinTimerTimer(form_->SpinTimer);
    EXPECT_EQ(form_->FramesDrawn, frames + 2) << "the tick after an open slot waited";
    EXPECT_EQ(form_->shownPhi, form_->Phi);
}

// The server keeps nothing drawn into a window before it is first mapped: the frame the saver's
// construction asks for, and those its ticks ask for before it is shown, wait for the first showing,
// which draws one frame with the latest state.
TEST(FramePacingBeforeShowing, FramesWaitForTheFirstShowing) {
    testsupport::EnsureApplication();
    auto* form = new WatchedSaver(nullptr);
    form->Construct();
    form->Timer1->SetEnabled(false);
    EXPECT_TRUE(form->OutOfSight());
    EXPECT_EQ(form->FramesDrawn, 0u) << "a frame drawn into a window never shown";
    EXPECT_TRUE(form->Pacer.Pending()) << "the construction's frame was dropped, not held";
    const long until = form->ticks + 5;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return form->ticks >= until; }, 60s)) << "the spin never ticked";
    EXPECT_EQ(form->FramesDrawn, 0u) << "a tick drew into a window never shown";
    form->SpinTimer->SetEnabled(false);
    form->Show();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return form->FramesDrawn > 0; }, 30s)) << "shown, and no frame drawn";
    EXPECT_FALSE(form->OutOfSight());
    EXPECT_EQ(form->shownPhi, form->Phi) << "the first frame shows an older state than the latest tick's";
    plat::TCloseAction action = plat::caHide;
    form->FormClose(form, action);
    form->Destroy();
    delete form;
    plat::Application->ProcessMessages();
}

// A partly covered window is seen: it goes on drawing.
TEST_F(FramePacing, PartlyCoveredGoesOnDrawing) {
    Display* d = testsupport::TestDisplay();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const ::Window cover = XCreateWindow(d, DefaultRootWindow(d), 100, 0, 400, 300, 0, CopyFromParent, InputOutput,
                                         CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(d, cover);
    XSync(d, False);
    const unsigned long frames = form_->FramesDrawn;
    const long until = form_->ticks + 30;
    const bool ticked = testsupport::WaitUntil([&] { return form_->ticks >= until; }, 60s);
    XDestroyWindow(d, cover);
    XSync(d, False);
    ASSERT_TRUE(ticked);
    EXPECT_FALSE(form_->OutOfSight());
    EXPECT_GT(form_->FramesDrawn, frames);
}

}  // namespace
