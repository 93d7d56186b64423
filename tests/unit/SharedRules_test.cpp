// The rules every backend keeps alike, written once: the cursor's display counter, whether a
// window is out of sight, and a modal box's hold on its owner around its nested loop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/contract/Sight.h"
#include "platform/posix/posix_cursor.h"
#include "platform/posix/posix_loop.h"
#include "platform/posix/posix_modal.h"

namespace {

using plat::Sight;

TEST(CursorCounter, CountsAsShowCursorDoesAndHidesBelowZero) {
    plat::posix::CursorCounter counter;
    EXPECT_FALSE(counter.Hidden());
    const struct {
        bool show;
        int count;
        bool hidden;
    } calls[] = {
        {false, -1, true}, {false, -2, true}, {true, -1, true},  // two hides need two shows
        {true, 0, false},  {true, 1, false},  {false, 0, false}, // a show ahead keeps one hide from hiding
        {false, -1, true},
    };
    for (const auto& call : calls) {
        EXPECT_EQ(counter.Show(call.show), call.count) << (call.show ? "show" : "hide");
        EXPECT_EQ(counter.Hidden(), call.hidden) << "at count " << call.count;
    }
}

// What the system told, in order: s shown, h hidden, p partly covered, f fully covered, u uncovered.
TEST(Sight, OutOfSightFromWhatTheSystemTold) {
    const struct {
        const char* told;
        bool unseenBeforeShown;  // the system keeps nothing drawn before the first showing
        bool outOfSight;
    } cases[] = {
        {"", true, true},        {"", false, false},      // never shown: as the system keeps frames
        {"f", true, true},       {"h", false, false},     // told before any showing changes nothing
        {"s", true, false},      {"s", false, false},     // shown
        {"sh", true, true},      {"sh", false, true},     // hidden after a showing
        {"shs", true, false},    {"shs", false, false},   // shown again
        {"sp", true, false},     {"sf", true, true},      // partly covered is seen, fully is not
        {"sfu", true, false},    {"sfp", true, false},    // uncovered again
        {"sfhs", true, true},    {"sfhsu", true, false},  // the cover stays until the system tells anew
        {"fs", true, true},                               // covered as it was first shown
    };
    for (const auto& c : cases) {
        Sight sight(c.unseenBeforeShown ? Sight::BeforeShown::Unseen : Sight::BeforeShown::Seen);
        for (char event : std::string(c.told)) {
            switch (event) {
                case 's': sight.Shown(); break;
                case 'h': sight.Hidden(); break;
                case 'p': sight.SetCover(Sight::Cover::Partly); break;
                case 'f': sight.SetCover(Sight::Cover::Fully); break;
                case 'u': sight.SetCover(Sight::Cover::Clear); break;
            }
        }
        EXPECT_EQ(sight.OutOfSight(), c.outOfSight)
            << "told \"" << c.told << "\", " << (c.unseenBeforeShown ? "unseen" : "seen") << " before shown";
    }
}

// A system asked before each answer (Windows): the first time it says shown counts as the showing.
TEST(Sight, AskedBeforeEachAnswer) {
    Sight sight(Sight::BeforeShown::Seen);
    const struct {
        bool shown;
        bool outOfSight;
    } answers[] = {{false, false}, {true, false}, {false, true}, {false, true}, {true, false}};
    for (const auto& a : answers) {
        sight.SetShown(a.shown);
        EXPECT_EQ(sight.OutOfSight(), a.outOfSight) << (a.shown ? "shown" : "not shown");
    }
    EXPECT_TRUE(sight.ShownOnce());
}

// An event source that never has anything to read: the nested loop only asks its stop condition.
class QuietSource final : public plat::posix::EventSource {
public:
    QuietSource() { EXPECT_EQ(pipe(fds_), 0); }
    ~QuietSource() override {
        close(fds_[0]);
        close(fds_[1]);
    }
    int Fd() override { return fds_[0]; }
    void HandleEvents() override {}
    void PaintPending() override {}
    bool EventsQueued() override { return false; }
    void Flush() override {}

private:
    int fds_[2] = {-1, -1};
};

class Owner final : public plat::posix::ModalOwner {
public:
    bool StillThere() const override { return there; }
    void AllowInput(bool allowed) override {
        calls.push_back(allowed ? "input on" : "input off");
        takesInput = allowed;
    }
    void TakeFocus() override { calls.push_back("focus"); }
    bool there = true;
    bool takesInput = true;
    std::vector<std::string> calls;
};

class ModalBox : public ::testing::Test {
protected:
    void SetUp() override { plat::posix::SetEventSource(&source_); }
    void TearDown() override { plat::posix::SetEventSource(nullptr); }
    QuietSource source_;
};

TEST_F(ModalBox, TheOwnerTakesNoInputWhileTheBoxIsOpenAndGetsInputAndFocusBackAfter) {
    Owner owner;
    bool inputDuringLoop = true;
    {
        plat::posix::ModalBox modal(&owner);
        modal.RunUntil([&] {
            inputDuringLoop = owner.takesInput;
            return true;
        });
        EXPECT_FALSE(owner.takesInput) << "given input back before the box's window was taken down";
        modal.End();
        EXPECT_EQ(owner.calls, (std::vector<std::string>{"input off", "input on", "focus"}));
    }
    EXPECT_FALSE(inputDuringLoop);
    EXPECT_EQ(owner.calls.size(), 3u) << "ended twice";
}

TEST_F(ModalBox, AnOwnerGoneDuringTheLoopIsNotTouchedAfter) {
    Owner owner;
    {
        plat::posix::ModalBox modal(&owner);
        modal.RunUntil([&] {
            owner.there = false;  // its window procedure destroyed it
            return true;
        });
    }
    EXPECT_EQ(owner.calls, std::vector<std::string>{"input off"});
}

TEST_F(ModalBox, ABoxOfNoWindowRunsItsLoop) {
    int asked = 0;
    plat::posix::ModalBox modal(nullptr);
    modal.RunUntil([&] { return ++asked > 0; });
    EXPECT_EQ(asked, 1);
}

}  // namespace
