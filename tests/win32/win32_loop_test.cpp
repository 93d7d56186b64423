// The message loop on Windows: timers, ticks that do not pile up, and who takes the quit message.
#include "Win32TestSupport.h"
#include "platform/Timer.h"
#include "platform/Windowing.h"

namespace {

class Win32Loop : public win32test::Win32Test {
protected:
    static bool QuitWaiting() {
        MSG msg;
        return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    }
};

TEST_F(Win32Loop, TimerTicksFromTheLoopUntilDisabled) {
    plat::TTimer timer(nullptr);
    timer.SetInterval(20);
    int ticks = 0;
    timer.OnTimer = [&](plat::TObject* sender) {
        EXPECT_EQ(sender, &timer);
        ++ticks;
    };
    plat::Application->RunUntil([&] { return ticks >= 3; });
    EXPECT_EQ(ticks, 3);

    timer.SetEnabled(false);
    Sleep(60);
    plat::Application->ProcessMessages();
    EXPECT_EQ(ticks, 3);
}

// A timer that fell behind (nothing handled messages for a while) ticks once, not once per
// missed interval.
TEST_F(Win32Loop, LateTicksDoNotPileUp) {
    plat::TTimer timer(nullptr);
    timer.SetInterval(10);
    int ticks = 0;
    timer.OnTimer = [&](plat::TObject*) { ++ticks; };
    Sleep(200);
    plat::Application->ProcessMessages();
    EXPECT_EQ(ticks, 1);
}

TEST_F(Win32Loop, TimerFreedInItsOwnTickStopsCleanly) {
    auto* timer = new plat::TTimer(nullptr);
    timer->SetInterval(10);
    int ticks = 0;
    timer->OnTimer = [&](plat::TObject*) {
        ++ticks;
        delete timer;
        timer = nullptr;
    };
    plat::Application->RunUntil([&] { return timer == nullptr; });
    Sleep(50);
    plat::Application->ProcessMessages();
    EXPECT_EQ(ticks, 1);
}

// A quit message posted inside a nested loop (a modal box's) ends that loop and then the outer
// one, which takes it: the next loop runs normally.
TEST_F(Win32Loop, NestedLoopLeavesTheQuitMessageToTheOuterLoop) {
    plat::TTimer opener(nullptr), quitter(nullptr);
    opener.SetInterval(10);
    quitter.SetInterval(40);
    bool nestedEnded = false;
    opener.OnTimer = [&](plat::TObject*) {
        opener.SetEnabled(false);
        plat::Application->RunUntil([] { return false; });
        nestedEnded = true;
    };
    quitter.OnTimer = [&](plat::TObject*) {
        quitter.SetEnabled(false);
        plat::PostQuitMessage(0);
    };
    plat::Application->RunUntil([] { return false; });
    EXPECT_TRUE(nestedEnded);
    EXPECT_FALSE(QuitWaiting()) << "the outermost loop takes the quit message";

    int ticks = 0;
    plat::TTimer again(nullptr);
    again.SetInterval(10);
    again.OnTimer = [&](plat::TObject*) { ++ticks; };
    plat::Application->RunUntil([&] { return ticks >= 2; });
    EXPECT_EQ(ticks, 2);
}

TEST_F(Win32Loop, ProcessMessagesOutsideALoopTakesTheQuitMessage) {
    plat::PostQuitMessage(0);
    plat::Application->ProcessMessages();
    EXPECT_FALSE(QuitWaiting());
}

// Terminate ends Run even when its quit message is never read: the loop's own condition ends it,
// and the message does not linger for a later loop.
TEST_F(Win32Loop, TerminateEndsRunAndLeavesNothingBehind) {
    win32test::RecordingForm* form = nullptr;
    plat::Application->CreateForm(form);
    plat::TTimer timer(nullptr);
    timer.SetInterval(30);
    timer.OnTimer = [&](plat::TObject*) { plat::Application->Terminate(); };
    plat::Application->Run();
    EXPECT_TRUE(plat::Application->Terminated());
    EXPECT_TRUE(form->Visible()) << "Run shows the main form";
    EXPECT_FALSE(QuitWaiting());
}

}  // namespace
