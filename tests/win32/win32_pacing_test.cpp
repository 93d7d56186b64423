// Frames nobody can see, on Windows: the display-off notification the system sends a window that
// asked for the console's display state (WM_POWERBROADCAST with a POWERBROADCAST_SETTING, sent
// here as the system sends it), and a hidden window. The saver goes on ticking, draws nothing, and
// once it can be seen again its frame shows the latest tick's state.
#include "Win32TestSupport.h"
#include "platform/system/DisplayPower.h"
#include "saver/fOknoWygaszacza.h"
#include "support/WatchedSaver.h"

namespace {

using testsupport::WatchedSaver;

using namespace std::chrono_literals;
using win32test::Hwnd;

class Win32Pacing : public win32test::Win32Test {
protected:
    void SetUp() override {
        Win32Test::SetUp();
        form_ = new WatchedSaver(nullptr);
        form_->Construct();
        form_->Timer1->SetEnabled(false);  // the spin alone asks for frames
        form_->Show();
        ASSERT_TRUE(WaitUntilPainted(Window()));
        ASSERT_TRUE(testsupport::WaitUntil([this] { return form_->FramesDrawn > 3; }, 30s)) << "the saver draws nothing";
    }
    void TearDown() override {
        plat::TCloseAction action = plat::caHide;
        form_->FormClose(form_, action);
        form_->Destroy();
        delete form_;
        Win32Test::TearDown();
    }
    HWND Window() const { return Hwnd(form_->Handle()); }
    void SendDisplayState(plat::TDisplayState state) {
        const plat::TDisplayStateSetting setting(state);
        SendMessageW(Window(), WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, setting.AsLParam());
    }
    void ExpectTicksWithoutFrames(long count) {
        const unsigned long frames = form_->FramesDrawn;
        const long until = form_->ticks + count;
        ASSERT_TRUE(testsupport::WaitUntil([&] { return form_->ticks >= until; }, 60s)) << "the spin stopped";
        EXPECT_EQ(form_->FramesDrawn, frames) << "frames drawn that nobody could see";
    }
    void ExpectFramesAgain() {
        const unsigned long frames = form_->FramesDrawn;
        ASSERT_TRUE(testsupport::WaitUntil([&] { return form_->FramesDrawn > frames + 1; }, 30s)) << "no frame after";
        // The last frame drawn shows the latest tick's state, once the pending one is out.
        form_->SpinTimer->SetEnabled(false);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !form_->Pacer.Pending(); }, 30s));
        EXPECT_EQ(form_->shownPhi, form_->Phi);
    }
    WatchedSaver* form_ = nullptr;
};

TEST_F(Win32Pacing, DisplayOffNotificationStopsFramesUntilTheDisplayComesBack) {
    SendDisplayState(plat::dsOff);
    ExpectTicksWithoutFrames(30);
    const unsigned long frames = form_->FramesDrawn;
    SendDisplayState(plat::dsOn);
    // The display's return draws the pending frame at once, from the latest tick's state.
    EXPECT_EQ(form_->FramesDrawn, frames + 1);
    EXPECT_EQ(form_->shownPhi, form_->Phi);
    ExpectFramesAgain();
}

TEST_F(Win32Pacing, DimmedDisplayStillShowsFrames) {
    SendDisplayState(plat::dsDimmed);
    const unsigned long frames = form_->FramesDrawn;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return form_->FramesDrawn > frames + 3; }, 30s));
}

TEST_F(Win32Pacing, HiddenWindowDrawsNothingUntilShownAgain) {
    ShowWindow(Window(), SW_HIDE);
    EXPECT_TRUE(form_->OutOfSight());
    ExpectTicksWithoutFrames(30);
    ShowWindow(Window(), SW_SHOWNA);
    EXPECT_FALSE(form_->OutOfSight());
    ExpectFramesAgain();
}

}  // namespace
