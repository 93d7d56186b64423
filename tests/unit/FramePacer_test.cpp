// When frames are drawn: the pacing decision, with no display (this file also runs in the Windows
// backend's tests, under Wine). Times are milliseconds of a made-up clock. How the window follows
// the decisions (its one-shot timer to the slot, the latest state in each frame) is watched on the
// real window: Pacing.* on a 60 Hz X server, FramePacing.* in process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/FramePacer.h"
#include "platform/contract/TestHooks.h"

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
    enum Op { Refresh, DisplaysOn, InSight, Pacing, Ask, Drawn, Due } op;
    double value;         // Hz, a flag, or the time of the step
    Decision decision{};  // Ask: the answer expected
    double dueAt = -1;    // Ask answered Later: the slot expected (-1: not checked); Due: 1 or 0
};

Step Refresh(double hz) { return {Step::Refresh, hz}; }
Step DisplaysOn(bool on) { return {Step::DisplaysOn, on ? 1.0 : 0.0}; }
Step InSight(bool in) { return {Step::InSight, in ? 1.0 : 0.0}; }
Step Pacing(bool on) { return {Step::Pacing, on ? 1.0 : 0.0}; }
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
        {"pacing switched off (the benchmarks' unpaced runs): every frame at once, even at 60 Hz",
         {Refresh(60), Pacing(false), Ask(0, Decision::Draw), Drawn(0), Ask(10, Decision::Draw), Drawn(10),
          Ask(12, Decision::Draw)}},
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
                case Step::Pacing: plat::SetFramePacingForTesting(s.value != 0); break;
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
        plat::SetFramePacingForTesting(true);
    }
}

}  // namespace
