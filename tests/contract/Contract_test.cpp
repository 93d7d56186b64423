// The contract every backend keeps with the shared code, run against each backend built: one
// WM_SIZE per size change, a late timer ticking once, a quit message ending nested loops and then
// the outermost one (and, outside any loop, taken by the next look at the queue), WM_DESTROY
// for a window destroyed from outside, no message to a form before its construction has run, an
// end reported from below closing the main form and ending the run, and which forms are full screen.
#include "contract/ContractSupport.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"
#include "platform/contract/Windowing.h"
#include "support/WaitUntil.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A form without a form description that keeps the messages its window procedure gets.
class ProbeForm : public plat::TForm {
public:
    ProbeForm() : plat::TForm(nullptr, nullptr) {}
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        seen.push_back({msg, lParam});
        return plat::TForm::WndProc(msg, wParam, lParam);
    }
    int Count(UINT msg, LPARAM lParam) const {
        int n = 0;
        for (const auto& m : seen) n += m.msg == msg && m.lParam == lParam;
        return n;
    }
    int Count(UINT msg) const {
        int n = 0;
        for (const auto& m : seen) n += m.msg == msg;
        return n;
    }
    struct Seen {
        UINT msg;
        LPARAM lParam;
    };
    std::vector<Seen> seen;
};

// Handles messages while a timer ticks a few times: what a backend would still send late has arrived.
void Settle() {
    plat::TTimer probe(nullptr);
    probe.SetInterval(20);
    int ticks = 0;
    probe.OnTimer = [&](plat::TObject*) { ++ticks; };
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ticks >= 5; }, 60s));
}

class BackendContract : public contract::BackendTest {};

TEST_F(BackendContract, EachSizeChangeGivesOneWmSizeAndAMoveNone) {
    ProbeForm form;
    form.Construct();
    form.SetBorderStyle(plat::bsNone);
    form.SetBounds(40, 30, 200, 150);
    form.Show();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return form.ClientWidth() == 200 && form.ClientHeight() == 150; }, 30s));
    Settle();

    const struct {
        int left, top, width, height;
    } steps[] = {{40, 30, 260, 180}, {40, 30, 260, 190}, {40, 30, 120, 190}, {70, 50, 120, 190}, {40, 30, 200, 150}};
    for (const auto& step : steps) {
        const bool resized = step.width != form.ClientWidth() || step.height != form.ClientHeight();
        const int sizesBefore = form.Count(WM_SIZE);
        form.SetBounds(step.left, step.top, step.width, step.height);
        ASSERT_TRUE(testsupport::WaitUntil(
            [&] { return form.ClientWidth() == step.width && form.ClientHeight() == step.height; }, 30s));
        Settle();
        EXPECT_EQ(form.Count(WM_SIZE) - sizesBefore, resized ? 1 : 0)
            << step.left << "," << step.top << " " << step.width << "x" << step.height;
        if (resized) {
            EXPECT_GE(form.Count(WM_SIZE, MAKELPARAM(step.width, step.height)), 1);
        }
    }
    form.Destroy();
}

// Twenty intervals without a look at the queue: the timer then ticks once and goes on at its own
// pace. Missed ticks made up would come back to back, twenty in a moment; a timer that does not
// pile up ticks at most once per interval after the late tick, give or take one that was due while
// the loop was busy (Windows keeps its timers on their beat and merges the ticks a busy loop
// missed into one). A slow machine only makes fewer ticks.
TEST_F(BackendContract, ALateTimerTicksOnce) {
    const auto interval = 15ms;
    plat::TTimer timer(nullptr);
    timer.SetInterval(15);
    std::vector<Clock::time_point> ticks;
    timer.OnTimer = [&](plat::TObject*) { ticks.push_back(Clock::now()); };
    std::this_thread::sleep_for(20 * interval);  // the loop is busy elsewhere
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ticks.size() >= 8; }, 60s)) << "the timer stopped ticking";
    timer.SetEnabled(false);
    // In the three intervals from the late tick: it, one merged, and three on the beat at most.
    long soon = 0;
    for (const auto& tick : ticks) soon += tick - ticks[0] < 3 * interval;
    EXPECT_LE(soon, 5) << "ticks that came back to back after the busy loop";
}

// A quit message posted inside a nested loop (a message box's) ends it, then the outer loop,
// which takes it: the loop after that runs as usual.
TEST_F(BackendContract, QuitInsideNestedLoopsEndsThemAndTheOutermostTakesIt) {
    plat::TTimer timer(nullptr);
    timer.SetInterval(5);
    int ticks = 0;
    int nestedEnded = 0;
    const auto runaway = [&] { return ticks > 200; };  // a loop the quit message did not end
    timer.OnTimer = [&](plat::TObject*) {
        ++ticks;
        if (ticks == 1 || ticks == 2) {
            plat::Application->RunUntil(runaway);  // two loops deep at the third tick
            ++nestedEnded;
        } else if (ticks == 3) {
            plat::PostQuitMessage(0);
        }
    };
    plat::Application->RunUntil(runaway);
    EXPECT_EQ(nestedEnded, 2);
    EXPECT_EQ(ticks, 3);
    plat::Application->RunUntil([&] { return ticks >= 6 || ticks > 200; });
    EXPECT_EQ(ticks, 6) << "the quit message ended the next loop too";
    timer.SetEnabled(false);
}

// Outside any loop a quit message is taken by the next look at the queue, as a peek takes it: the
// loop after that runs as usual.
TEST_F(BackendContract, AQuitMessageOutsideAnyLoopIsTakenByTheNextLookAtTheQueue) {
    plat::PostQuitMessage(0);
    plat::Application->ProcessMessages();
    plat::TTimer timer(nullptr);
    timer.SetInterval(5);
    int ticks = 0;
    timer.OnTimer = [&](plat::TObject*) { ++ticks; };
    plat::Application->RunUntil([&] { return ticks >= 3; });
    EXPECT_EQ(ticks, 3) << "the quit message ended the loop after it";
    timer.SetEnabled(false);
}

TEST_F(BackendContract, AWindowDestroyedFromOutsideGetsWmDestroy) {
    if (const char* why = contract::NoDestructionFromOutside()) GTEST_SKIP() << why;
    ProbeForm form;
    form.Construct();
    form.SetBorderStyle(plat::bsNone);
    form.SetBounds(10, 10, 160, 120);
    form.Show();
    const plat::WindowHandle window = form.Handle();
    Settle();
    ASSERT_EQ(form.Count(WM_DESTROY), 0);
    contract::DestroyFromOutside(window);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return form.Count(WM_DESTROY) > 0; }, 30s));
    Settle();
    EXPECT_EQ(form.Count(WM_DESTROY), 1);
    EXPECT_FALSE(form.HandleAllocated()) << "the form still holds a window that is gone";
    form.Destroy();
    EXPECT_FALSE(form.HandleAllocated()) << "destroying the form made it a window anew";
}

// Full screen is a form maximised, borderless and top-level: made the child of another window (as
// a preview is), a maximised borderless form is not.
TEST_F(BackendContract, FullScreenIsATopLevelFormMaximisedAndBorderless) {
    ProbeForm form;
    form.Construct();
    form.SetBounds(10, 10, 160, 120);
    const struct {
        plat::TWindowState state;
        plat::TBorderStyle border;
        bool fullScreen;
    } cases[] = {
        {plat::wsMaximized, plat::bsNone, true},    {plat::wsMaximized, plat::bsSingle, false},
        {plat::wsNormal, plat::bsNone, false},      {plat::wsMinimized, plat::bsNone, false},
        {plat::wsMaximized, plat::bsSizeable, false}, {plat::wsMaximized, plat::bsNone, true},
    };
    for (const auto& c : cases) {
        form.SetBorderStyle(c.border);
        form.SetWindowState(c.state);
        EXPECT_EQ(form.IsFullScreen(), c.fullScreen) << "state " << c.state << ", border " << c.border;
    }
    ProbeForm parent;
    parent.Construct();
    const plat::WindowHandle window = form.Handle();
    plat::SetWindowLong(window, GWL_STYLE, (plat::GetWindowLong(window, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
    plat::SetParent(window, parent.Handle());
    EXPECT_FALSE(form.IsFullScreen()) << "a child window counted as full screen";
    form.Destroy();
    parent.Destroy();
}

// A form whose construction shows itself, resizes itself and waits in a nested loop (as a box
// shown by a constructor does) while its own timer is due.
class SlowlyBuiltForm : public ProbeForm {
public:
    bool building = false;
    int ticks = 0;
    int messagesWhileBuilding = -1;

protected:
    void Create() override {
        building = true;
        ProbeForm::Create();
        auto* timer = new plat::TTimer(this);
        timer->SetInterval(5);
        timer->OnTimer = [this](plat::TObject*) { ++ticks; };
        SetBorderStyle(plat::bsNone);
        SetBounds(20, 20, 180, 120);
        Show();
        SetBounds(20, 20, 200, 140);
        plat::TTimer wait(nullptr);
        wait.SetInterval(20);
        int waited = 0;
        wait.OnTimer = [&](plat::TObject*) { ++waited; };
        plat::Application->RunUntil([&] { return waited >= 10; });
        messagesWhileBuilding = static_cast<int>(seen.size());
        building = false;
    }
};

// Nothing reaches the window procedure or the form's timers before the whole construction has
// run; the paint the window missed comes once it has, and the timers tick from then on.
TEST_F(BackendContract, NoMessageReachesAFormBeforeItsConstructionHasRun) {
    SlowlyBuiltForm form;
    form.Construct();
    EXPECT_EQ(form.messagesWhileBuilding, 0);
    EXPECT_EQ(form.ticks, 0) << "its timer ticked before it was built";
    ASSERT_TRUE(testsupport::WaitUntil([&] { return form.Count(WM_PAINT) > 0 && form.ticks > 0; }, 30s))
        << "paints " << form.Count(WM_PAINT) << ", ticks " << form.ticks;
    form.Destroy();
}

// A main form shown by Run, ended from below (as a backend ends the program for a signal or a
// fault of its own), then the exit code, plus ten for each time its close handler ran.
[[noreturn]] void RunMainFormUntilEnd(plat::TEndCause cause) {
    struct MainForm : ProbeForm {
        explicit MainForm(plat::TComponent*) {}
    };
    MainForm* form = nullptr;
    plat::Application->CreateForm(form);
    int closes = 0;
    form->OnClose = [&](plat::TObject*, plat::TCloseAction&) { ++closes; };
    form->SetBorderStyle(plat::bsNone);
    form->SetBounds(10, 10, 120, 90);
    plat::TTimer report(nullptr);
    report.SetInterval(30);
    report.OnTimer = [&](plat::TObject*) { plat::EndProgram(cause); };
    plat::Application->Run();
    std::exit(plat::Application->ExitCode() + 10 * closes);
}

TEST_F(BackendContract, AnEndReportedFromBelowClosesTheMainFormOnceAndEndsTheRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh program: the main form is its first form
    EXPECT_EXIT(RunMainFormUntilEnd(plat::TEndCause::Signal), ::testing::ExitedWithCode(10), "");
    EXPECT_EXIT(RunMainFormUntilEnd(plat::TEndCause::Failure), ::testing::ExitedWithCode(11), "");
}

}  // namespace
