// When frames are drawn: the pacing decision, with no display (this file also runs in the Windows
// backend's tests, under Wine). Times are milliseconds of a made-up clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/FramePacer.h"
#include "platform/TestHooks.h"

namespace {

using plat::TFramePacer;
using Decision = TFramePacer::Decision;

const char* Name(Decision d) {
    switch (d) {
        case Decision::Draw: return "Draw";
        case Decision::Later: return "Later";
        case Decision::Hold: return "Hold";
    }
    return "?";
}

// One step of a script: change a fact, ask for a frame, or draw the frame asked for.
struct Step {
    enum Op { Refresh, DisplaysOn, InSight, Ask, Drawn, Due } op;
    double value;         // Hz, a flag, or the time of the step
    Decision decision{};  // Ask: the answer expected
    double dueAt = -1;    // Ask answered Later: the slot expected (-1: not checked); Due: 1 or 0
};

Step Refresh(double hz) { return {Step::Refresh, hz}; }
Step DisplaysOn(bool on) { return {Step::DisplaysOn, on ? 1.0 : 0.0}; }
Step InSight(bool in) { return {Step::InSight, in ? 1.0 : 0.0}; }
Step Ask(double t, Decision d, double dueAt = -1) { return {Step::Ask, t, d, dueAt}; }
Step Drawn(double t) { return {Step::Drawn, t}; }
Step Due(double t, bool due) { return {Step::Due, t, Decision::Draw, due ? 1.0 : 0.0}; }

TEST(FramePacer, Decisions) {
    const double p60 = 1000.0 / 60;
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"unknown refresh: every frame at once",
         {Refresh(0), Ask(0, Decision::Draw), Drawn(0), Ask(1, Decision::Draw), Drawn(1), Ask(1.5, Decision::Draw)}},
        {"100 Hz and more: every frame at once",
         {Refresh(100), Ask(0, Decision::Draw), Drawn(0), Ask(2, Decision::Draw), Drawn(2), Refresh(144),
          Ask(3, Decision::Draw)}},
        {"60 Hz: the first frame at once, the next one too soon waits for its slot",
         {Refresh(60), Ask(0, Decision::Draw), Drawn(0), Ask(10, Decision::Later, p60), Due(15, false),
          Due(16, true), Ask(16.7, Decision::Draw)}},
        {"60 Hz: frames asked for in between leave one pending frame, drawn at the slot",
         {Refresh(60), Ask(0, Decision::Draw), Drawn(0), Ask(10, Decision::Later, p60), Drawn(17),
          Ask(20, Decision::Later, 2 * p60), Ask(30, Decision::Later, 2 * p60), Due(33.4, true), Drawn(34),
          Ask(40, Decision::Later, 3 * p60)}},
        {"60 Hz: a frame after a pause is drawn at once and starts the beat anew",
         {Refresh(60), Ask(0, Decision::Draw), Drawn(0), Ask(500, Decision::Draw), Drawn(500),
          Ask(505, Decision::Later, 500 + p60)}},
        {"nothing pending: nothing is due",
         {Refresh(60), Ask(0, Decision::Draw), Drawn(0), Due(100, false)}},
        {"displays asleep: held, whatever the refresh; drawn once they wake",
         {Refresh(0), DisplaysOn(false), Ask(0, Decision::Hold), Ask(10, Decision::Hold), Due(20, false),
          DisplaysOn(true), Due(20, true), Ask(20, Decision::Draw)}},
        {"out of sight: held; drawn once it shows again",
         {Refresh(60), Ask(0, Decision::Draw), Drawn(0), InSight(false), Ask(100, Decision::Hold), Due(200, false),
          InSight(true), Ask(300, Decision::Draw)}},
        {"asleep at 60 Hz, waking within the slot of the last frame: waits for the slot",
         {Refresh(60), Ask(0, Decision::Draw), Drawn(0), DisplaysOn(false), Ask(5, Decision::Hold),
          DisplaysOn(true), Ask(6, Decision::Later, p60)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFramePacer pacer;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            switch (s.op) {
                case Step::Refresh: pacer.SetRefreshHz(s.value); break;
                case Step::DisplaysOn: pacer.SetDisplaysOn(s.value != 0); break;
                case Step::InSight: pacer.SetInSight(s.value != 0); break;
                case Step::Drawn: pacer.Drawn(s.value); break;
                case Step::Due: EXPECT_EQ(pacer.Due(s.value), s.dueAt != 0); break;
                case Step::Ask: {
                    const Decision d = pacer.Ask(s.value);
                    EXPECT_STREQ(Name(d), Name(s.decision));
                    EXPECT_TRUE(pacer.Pending());
                    if (d == Decision::Later && s.dueAt >= 0) {
                        EXPECT_NEAR(pacer.DueAt(), s.dueAt, 1e-9);
                    }
                    break;
                }
            }
        }
    }
}

// The window's use of the pacer, on a clock of whole milliseconds as the loop's timers keep it:
// a spin tick every 10 ms asks for a frame; a frame left for later is drawn when its one-shot
// timer (the slot, rounded up to the next millisecond) fires.
struct SpinRun {
    std::vector<double> frames;   // when each was drawn
    std::vector<int> shownTick;   // the tick whose state it showed
    int lastTick = 0;
};

SpinRun Simulate(double refreshHz, int ticks, bool paced = true) {
    plat::SetFramePacingForTesting(paced);
    TFramePacer pacer;
    pacer.SetRefreshHz(refreshHz);
    SpinRun run;
    int latest = -1;
    double timerAt = -1;
    auto draw = [&](double t) {
        pacer.Drawn(t);
        run.frames.push_back(t);
        run.shownTick.push_back(latest);
        timerAt = -1;
    };
    auto ask = [&](double t) {
        switch (pacer.Ask(t)) {
            case Decision::Draw: draw(t); break;
            case Decision::Later:
                if (timerAt < 0) timerAt = t + std::max(1.0, std::ceil(pacer.DueAt() - t));
                break;
            case Decision::Hold: break;
        }
    };
    const int end = ticks * 10 + 200;  // time for the last tick's frame
    for (int t = 0; t <= end; ++t) {
        if (t % 10 == 0 && t / 10 < ticks) {
            latest = t / 10;
            ask(t);
        }
        if (timerAt >= 0 && t >= timerAt) {
            timerAt = -1;
            if (pacer.Pending()) ask(t);
        }
    }
    run.lastTick = latest;
    plat::SetFramePacingForTesting(true);
    return run;
}

TEST(FramePacer, SpinTicksOnMonitorsOfEachRefresh) {
    struct Case {
        double refreshHz;
        bool paced;
        int framesPerSecond;  // expected over the 100 ticks of a second (within one)
    } cases[] = {
        {0, true, 100},       // unknown: every tick, as without pacing
        {100, true, 100},     // fast enough for every tick
        {144, true, 100},
        {60, true, 60},       // the full refresh, not 50 (every other tick)
        {59.94, true, 60},
        {75, true, 75},
        {50, true, 50},
        {30, true, 30},
        {60, false, 100},     // pacing switched off (the benchmarks' unpaced runs)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("refresh " + std::to_string(c.refreshHz) + (c.paced ? "" : " unpaced"));
        const SpinRun run = Simulate(c.refreshHz, 100, c.paced);
        const auto inFirstSecond =
            std::count_if(run.frames.begin(), run.frames.end(), [](double t) { return t < 1000; });
        EXPECT_NEAR(static_cast<double>(inFirstSecond), c.framesPerSecond, 1.0);
        // No second holds more frames than the monitor shows, plus one.
        const double limit = c.paced && c.refreshHz > 0 && c.refreshHz < 100 ? c.refreshHz + 1 : 101;
        for (std::size_t i = 0; i < run.frames.size(); ++i) {
            const auto inWindow = std::count_if(run.frames.begin() + static_cast<long>(i), run.frames.end(),
                                                [&](double t) { return t < run.frames[i] + 1000; });
            EXPECT_LE(static_cast<double>(inWindow), limit) << "from the frame at " << run.frames[i] << " ms";
        }
        // Each frame shows the state after the latest tick, and the last tick is shown.
        ASSERT_FALSE(run.shownTick.empty());
        for (std::size_t i = 0; i < run.frames.size(); ++i)
            EXPECT_EQ(run.shownTick[i], std::min(static_cast<int>(run.frames[i]) / 10, run.lastTick));
        EXPECT_EQ(run.shownTick.back(), run.lastTick);
        EXPECT_LE(run.frames.back(), run.lastTick * 10 + (c.refreshHz > 0 ? 1000 / c.refreshHz + 1 : 0));
    }
}

}  // namespace
