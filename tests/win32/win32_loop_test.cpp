// The message loop on Windows: timers, Terminate, and the backend closed as the application goes. Ticks that do not pile up and who takes the
// quit message are the backend contract's cases (tests/contract/), which run here too.
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Win32TestSupport.h"
#include "platform/forms/Timer.h"
#include "platform/contract/Windowing.h"

namespace {

using namespace std::chrono_literals;

class Win32Loop : public win32test::Win32Test {
protected:
    static bool QuitWaiting() {
        MSG msg;
        return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    }
    // Handles messages while another timer ticks `count` times: long enough for a timer of that
    // interval to have ticked again had it still been running.
    static void HandleMessagesFor(int count, UINT interval) {
        plat::TTimer probe(nullptr);
        probe.SetInterval(interval);
        int ticks = 0;
        probe.OnTimer = [&](plat::TObject*) { ++ticks; };
        ASSERT_TRUE(testsupport::WaitUntil([&] { return ticks >= count; }, 60s));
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
    HandleMessagesFor(3, 20);
    EXPECT_EQ(ticks, 3);
}

// Ticks against the clock, at the spin's 10 ms and the fade's 100 ms: a timer set to the wrong
// interval turns the cube or fades the lights at the wrong speed, which counting ticks cannot see.
// A busy machine only makes ticks late, never early, and a late tick is not made up: so the
// shortest gap between two ticks shows a timer too slow (each gap at least twice its interval),
// and the median gap one too fast.
TEST_F(Win32Loop, TimersTickAtTheirIntervalsByTheClock) {
    for (const UINT interval : {10u, 100u}) {
        SCOPED_TRACE("interval " + std::to_string(interval) + " ms");
        plat::TTimer timer(nullptr);
        timer.SetInterval(interval);
        std::vector<std::chrono::steady_clock::time_point> ticks;
        timer.OnTimer = [&](plat::TObject*) { ticks.push_back(std::chrono::steady_clock::now()); };
        const size_t count = std::max<size_t>(16, 1500 / interval);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return ticks.size() >= count; }, 120s));
        timer.SetEnabled(false);
        std::vector<double> gaps;  // in milliseconds
        for (size_t i = 1; i < ticks.size(); ++i)
            gaps.push_back(std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count());
        std::sort(gaps.begin(), gaps.end());
        EXPECT_LE(gaps.front(), interval * 1.5) << "every tick came late: the timer runs slow";
        EXPECT_GE(gaps[gaps.size() / 2], interval * 0.7) << "most ticks came early: the timer runs fast";
    }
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
    HandleMessagesFor(5, 10);
    EXPECT_EQ(ticks, 1);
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


// Our message-only windows (the timers' window).
std::vector<HWND> OwnMessageOnlyWindows() {
    std::vector<HWND> windows;
    for (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w; w = FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        if (process == GetCurrentProcessId()) windows.push_back(w);
    }
    return windows;
}

// The application's end closes the backend: its hidden windows go with it, a timer left running
// ticks no more, and stopping it under the next application leaves that application's timers alone.
TEST(Win32Close, TheApplicationsEndFreesTheHiddenWindowsAndTheNextApplicationStartsAfresh) {
    auto application = std::make_unique<plat::TApplication>();
    application->Initialize();
    const HWND hidden = win32test::Hwnd(application->Handle());
    plat::TTimer left(nullptr);
    left.SetInterval(10);
    int leftTicks = 0;
    left.OnTimer = [&](plat::TObject*) { ++leftTicks; };
    application->RunUntil([&] { return leftTicks > 0; });
    const std::vector<HWND> timerWindows = OwnMessageOnlyWindows();
    ASSERT_TRUE(IsWindow(hidden));
    ASSERT_FALSE(timerWindows.empty());
    application.reset();
    EXPECT_FALSE(IsWindow(hidden)) << "the application's hidden window outlived the application";
    for (HWND w : timerWindows) EXPECT_FALSE(IsWindow(w)) << "the timers' window outlived the application";

    application = std::make_unique<plat::TApplication>();
    application->Initialize();
    const int ticksBefore = leftTicks;
    plat::TTimer timer(nullptr);
    timer.SetInterval(10);
    int ticks = 0;
    timer.OnTimer = [&](plat::TObject*) { ++ticks; };
    left.SetEnabled(false);  // a timer of the closed backend, stopped late
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ticks >= 3; }, 60s)) << "stopping the old timer stopped a new one";
    EXPECT_EQ(leftTicks, ticksBefore) << "a timer of the closed backend ticked";
    timer.SetEnabled(false);
    application.reset();
}

}  // namespace
