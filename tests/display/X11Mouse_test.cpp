// The real pointer (moved and clicked with xdotool) through the X11 event translation into the
// saver window: buttons, double clicks, the wheel, positions beyond the window's edge and the
// compression of queued motion.
#include <gtest/gtest.h>  // before Xlib, whose macros clash with its names

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/contract/Windowing.h"
#include "saver/fOknoWygaszacza.h"
#include "support/SaverSupport.h"
#include "support/TestSupport.h"

namespace {

using namespace std::chrono_literals;

int CursorCount() {
    int count = plat::ShowCursor(true) - 1;
    plat::ShowCursor(false);
    return count;
}

// The saver window, noting every mouse message it handled together with the state right after.
class RecordingWindow : public TForm1 {
public:
    struct Seen {
        UINT msg;
        WPARAM wParam;
        WORD x, y;  // as packed in lParam
        float Phi, Theta, DragPhi, DragTheta, DragX, DragY, R, SpinPhi;
        bool spinning, ignoreMouse;
        int cursor;
    };

    RecordingWindow() : TForm1(nullptr) {}

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        LRESULT result = TForm1::WndProc(msg, wParam, lParam);
        if (msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL) {
            seen.push_back({msg, wParam, LOWORD(lParam), HIWORD(lParam), Phi, Theta, DragPhi, DragTheta, DragX, DragY,
                            R, SpinPhi, SpinTimer->Enabled(), IgnoreMouse, CursorCount()});
            if (afterMouseMessage) afterMouseMessage(seen.back());
        }
        return result;
    }

    void RenderFrame() override {
        ++frames;
        TForm1::RenderFrame();
    }

    std::vector<Seen> Buttons() const {
        std::vector<Seen> buttons;
        for (const Seen& s : seen)
            if (s.msg != WM_MOUSEMOVE) buttons.push_back(s);
        return buttons;
    }
    std::vector<Seen> Moves() const {
        std::vector<Seen> moves;
        for (const Seen& s : seen)
            if (s.msg == WM_MOUSEMOVE) moves.push_back(s);
        return moves;
    }

    std::vector<Seen> seen;
    std::function<void(const Seen&)> afterMouseMessage;
    int frames = 0;
};

std::vector<UINT> Kinds(const std::vector<RecordingWindow::Seen>& seen) {
    std::vector<UINT> kinds;
    for (auto& s : seen) kinds.push_back(s.msg);
    return kinds;
}

WORD Packed(int coordinate) { return static_cast<WORD>(coordinate); }

class X11Mouse : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::EnsureApplication();
        cursorBefore_ = CursorCount();
        form_ = new RecordingWindow;
        form_->Construct();
        // Ticks would only move the cube; the test starts any spin itself.
        form_->SpinTimer->SetEnabled(false);
        form_->Timer1->SetEnabled(false);
        form_->Show();
        ASSERT_TRUE(testsupport::WaitUntil(
            [this] {
                return testsupport::ShownAndPainted(form_) &&
                       testsupport::RootGeometry(form_->Handle()).width == plat::ScreenWidth();
            },
            30s))
            << "the saver window never covered the screen";
        form_->seen.clear();
    }

    void TearDown() override {
        for (int button : held_) testsupport::Xdotool("mouseup " + std::to_string(button));
        form_->Destroy();
        delete form_;
        plat::Application->ProcessMessages();
        for (int c = CursorCount(); c < cursorBefore_; ++c) plat::ShowCursor(true);
        for (int c = CursorCount(); c > cursorBefore_; --c) plat::ShowCursor(false);
    }

    void Run(const std::string& xdotoolArguments) {
        ASSERT_EQ(testsupport::Xdotool(xdotoolArguments), 0) << "xdotool " << xdotoolArguments;
    }
    void Press(int button, const std::string& before = "") {
        Run(before + " mousedown " + std::to_string(button));
        held_.push_back(button);
    }
    void Release(int button) {
        Run("mouseup " + std::to_string(button));
        held_.erase(std::remove(held_.begin(), held_.end(), button), held_.end());
    }
    bool WaitForButtons(std::size_t count) {
        return testsupport::WaitUntil([&] { return form_->Buttons().size() >= count; }, 30s);
    }
    bool WaitForMoveTo(int x, int y) {
        return testsupport::WaitUntil(
            [&] {
                auto moves = form_->Moves();
                return !moves.empty() && moves.back().x == Packed(x) && moves.back().y == Packed(y);
            },
            30s);
    }
    // Moves the pointer to (x, y) in the window and waits until the window has handled that move:
    // everything the pointer did before has been handled too, as input arrives in order.
    void Fence(int x, int y) {
        Run("mousemove " + std::to_string(x) + " " + std::to_string(y));
        ASSERT_TRUE(WaitForMoveTo(x, y)) << "the fence move never arrived";
    }

    // The first click after the window appears only arms the mouse.
    void ArmWithAClickAt(int x, int y) {
        std::size_t before = form_->Buttons().size();
        Run("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
        ASSERT_TRUE(WaitForButtons(before + 2));
        ASSERT_FALSE(form_->IgnoreMouse);
    }

    RecordingWindow* form_ = nullptr;
    std::vector<int> held_;
    int cursorBefore_ = 0;
};

TEST_F(X11Mouse, LeftDragTurnsByAFifthOfTheDistanceAndTheReleaseFlings) {
    const int idle = CursorCount();
    EXPECT_LT(idle, 0);
    ArmWithAClickAt(640, 360);
    auto click = form_->Buttons();
    EXPECT_EQ(Kinds(click), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(click[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(click[0].x, 640);
    EXPECT_EQ(click[0].y, 360);
    EXPECT_GE(click[0].cursor, 0) << "shown while held";
    EXPECT_EQ(click[1].wParam, 0u) << "no button left after the release";
    EXPECT_EQ(click[1].cursor, idle);
    EXPECT_FALSE(click[1].spinning) << "the arming release never flings";

    Press(1, "mousemove 600 360");  // far enough from the first click to be a click of its own
    ASSERT_TRUE(WaitForButtons(3));
    const auto press = form_->Buttons()[2];
    EXPECT_EQ(press.msg, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_GE(press.cursor, 0);
    EXPECT_GE(CursorCount(), 0) << "still shown while the button is held";

    Run("mousemove_relative 50 0");
    ASSERT_TRUE(WaitForMoveTo(650, 360));
    const auto drag = form_->Moves().back();
    EXPECT_EQ(drag.wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(drag.DragPhi, 10.0f);
    EXPECT_EQ(drag.DragTheta, 0.0f);
    EXPECT_EQ(drag.Phi, press.Phi);

    Release(1);
    ASSERT_TRUE(WaitForButtons(4));
    const auto release = form_->Buttons()[3];
    EXPECT_EQ(release.msg, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(release.Phi, press.Phi + 10);
    EXPECT_EQ(release.DragPhi, 0.0f);
    EXPECT_TRUE(release.spinning) << "the last drag step keeps the cube turning";
    EXPECT_GT(release.SpinPhi, 0.0f);
    EXPECT_EQ(release.cursor, idle) << "hidden again";
}

// A double click neither stops the spin nor takes a new press point; a third quick click is a
// plain press again.
TEST_F(X11Mouse, QuickSecondClickArrivesAsADoubleClickAndKeepsTheSpin) {
    bool started = false;
    form_->afterMouseMessage = [&](const RecordingWindow::Seen& s) {
        if (s.msg == WM_LBUTTONUP && !started) {
            started = true;
            form_->StartSpin(10, 1);
        }
    };
    Run("mousemove 500 300 click --repeat 3 --delay 80 1");
    ASSERT_TRUE(WaitForButtons(6));
    auto b = form_->Buttons();
    ASSERT_EQ(Kinds(b), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                           WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(b[2].wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(b[2].x, 500);
    EXPECT_EQ(b[2].y, 300);
    EXPECT_TRUE(b[2].spinning);
    EXPECT_EQ(b[2].SpinPhi, 10.0f);
    EXPECT_EQ(b[2].cursor, b[1].cursor) << "a double click does not show the cursor";
    EXPECT_TRUE(b[3].spinning);
    EXPECT_EQ(b[3].SpinPhi, 10.0f);
    EXPECT_EQ(b[3].cursor, b[1].cursor - 1) << "its release hides it once more";
    EXPECT_FALSE(b[4].spinning) << "the third click is a press that stops the spin";
    EXPECT_EQ(b[4].SpinPhi, 0.0f);
}

TEST_F(X11Mouse, DoubleClickNeedsTheSameButtonNearbyAndSoon) {
    struct {
        const char* clicks;
        std::vector<UINT> kinds;
    } cases[] = {
        {"click 1 mousemove_relative 2 2 click 1", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {"click 1 mousemove_relative 3 0 click 1", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"click 1 mousemove_relative -- 0 -3 click 1",
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        // The pause is the point here: the second press comes after the double-click time.
        {"click 1 sleep 0.6 click 1", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"click 1 click 3", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}},
        {"click 3 click 3", {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP}},
    };
    int x = 100;
    for (auto& c : cases) {
        SCOPED_TRACE(c.clicks);
        form_->seen.clear();
        x += 100;  // a fresh place, so no click pairs with the case before
        Run("mousemove " + std::to_string(x) + " 400 " + c.clicks);
        Fence(x, 450);
        EXPECT_EQ(Kinds(form_->Buttons()), c.kinds);
    }
}

TEST_F(X11Mouse, WheelNotchChangesTheDistanceByATenth) {
    // Queued together, as a quick turn of the hand: each notch still counts.
    Run("mousemove 640 360 click 4 click 4 click 5");
    Fence(600, 300);
    auto b = form_->Buttons();
    ASSERT_EQ(Kinds(b), (std::vector<UINT>{WM_MOUSEWHEEL, WM_MOUSEWHEEL, WM_MOUSEWHEEL}))
        << "one message per notch and none for the wheel's button releases";
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(b[0].wParam), 120);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(b[2].wParam), -120);
    EXPECT_EQ(b[0].R, 11.0f);
    EXPECT_EQ(b[1].R, 12.1f);
    EXPECT_FLOAT_EQ(b[2].R, 10.89f);
    EXPECT_EQ(b[0].x, 640);
    EXPECT_EQ(b[0].y, 360);
}

TEST_F(X11Mouse, RightDragMovesTheCameraWithTheCursorShownOnlyWhileHeld) {
    const int idle = CursorCount();
    ArmWithAClickAt(640, 360);
    Press(3, "mousemove 400 300");
    ASSERT_TRUE(WaitForButtons(3));
    EXPECT_EQ(form_->Buttons()[2].msg, static_cast<UINT>(WM_RBUTTONDOWN));
    EXPECT_GE(CursorCount(), 0);
    Run("mousemove_relative 75 75");
    ASSERT_TRUE(WaitForMoveTo(475, 375));
    EXPECT_EQ(form_->Moves().back().wParam, static_cast<WPARAM>(MK_RBUTTON));
    EXPECT_EQ(form_->DragX, 1.0f);
    EXPECT_EQ(form_->DragY, -1.0f);
    EXPECT_GE(CursorCount(), 0);
    Release(3);
    ASSERT_TRUE(WaitForButtons(4));
    EXPECT_EQ(form_->CamX, 1.0f);
    EXPECT_EQ(form_->CamY, -1.0f);
    EXPECT_EQ(CursorCount(), idle);
}

// In a window that does not cover the screen the pointer can be dragged left of and above it;
// the positions then arrive wrapped and turn the cube the other way.
TEST_F(X11Mouse, DragBeyondTheWindowsTopLeftTurnsBackwards) {
    form_->ToggleFullScreen();
    form_->SetBounds(100, 100, 400, 300);
    ASSERT_TRUE(testsupport::WaitUntil(
        [this] {
            auto g = testsupport::RootGeometry(form_->Handle());
            return testsupport::Viewable(form_->Handle()) && g.width < plat::ScreenWidth() && g.x >= 60 &&
                   g.y >= 60;
        },
        30s));
    const auto g = testsupport::RootGeometry(form_->Handle());
    ArmWithAClickAt(g.x + 200, g.y + 150);  // the toggle ignores the mouse until a click again
    form_->Phi = 20;
    form_->Theta = 10;

    Press(1, "mousemove " + std::to_string(g.x + 150) + " " + std::to_string(g.y + 100));
    ASSERT_TRUE(WaitForButtons(3));
    const auto press = form_->Buttons()[2];
    ASSERT_EQ(press.msg, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(press.x, 150);
    EXPECT_EQ(press.y, 100);

    Run("mousemove " + std::to_string(g.x - 50) + " " + std::to_string(g.y - 30));
    ASSERT_TRUE(WaitForMoveTo(-50, -30));
    const auto drag = form_->Moves().back();
    EXPECT_EQ(drag.DragPhi, -40.0f);
    EXPECT_EQ(drag.DragTheta, -26.0f);

    // Turned back past 0 by the release: 20 - 40 and 10 - 26 degrees, brought into 0..360.
    Release(1);
    ASSERT_TRUE(WaitForButtons(4));
    EXPECT_EQ(form_->Buttons()[3].Phi, 340.0f);
    EXPECT_EQ(form_->Buttons()[3].Theta, 344.0f);

    // The wheel reports screen positions, as the system does.
    Run("mousemove " + std::to_string(g.x + 10) + " " + std::to_string(g.y + 20) + " click 4");
    ASSERT_TRUE(WaitForButtons(5));
    EXPECT_EQ(form_->Buttons()[4].x, g.x + 10);
    EXPECT_EQ(form_->Buttons()[4].y, g.y + 20);
}

// A flood of wheel notches queued while the window is busy is cut to what a hand turns between two
// frames: a few messages and frames instead of one each per notch, so what comes after the flood
// is handled at once (uncut, 2000 notches on Xvfb, which draws every frame at once, held back a
// key behind them for seconds).
TEST_F(X11Mouse, AQueuedWheelFloodIsCutToATurnOfTheHand) {
    Fence(640, 360);
    form_->seen.clear();
    form_->frames = 0;
    constexpr int kNotches = 2000;
    Run("click --repeat " + std::to_string(kNotches) + " --delay 0 4");  // queued: the window is not run
    Fence(600, 300);
    const auto turns = form_->Buttons();
    ASSERT_FALSE(turns.empty());
    EXPECT_LT(turns.size(), kNotches / 20u) << "wheel messages for " << kNotches << " notches";
    EXPECT_LT(form_->frames, kNotches / 20) << "frames for " << kNotches << " notches";
    for (const auto& t : turns) {
        EXPECT_EQ(t.msg, static_cast<UINT>(WM_MOUSEWHEEL));
        EXPECT_GE(GET_WHEEL_DELTA_WPARAM(t.wParam), 120) << "away from the user, a notch or more";
    }
    EXPECT_GT(form_->R, 10.0f) << "the camera moved away";
}

// Motion queued while the window is busy is taken as one move to the latest position.
TEST_F(X11Mouse, QueuedMotionIsHandledAsOneMove) {
    ArmWithAClickAt(640, 360);
    Press(1, "mousemove 400 300");
    ASSERT_TRUE(WaitForButtons(3));
    form_->frames = 0;
    const std::size_t movesBefore = form_->Moves().size();
    std::string burst;
    for (int i = 0; i < 200; ++i) burst += " mousemove_relative 1 0";
    Run(burst);  // the window handles nothing until xdotool is done
    ASSERT_TRUE(WaitForMoveTo(600, 300));
    const std::size_t moves = form_->Moves().size() - movesBefore;
    EXPECT_LT(moves, 50u);
    EXPECT_LT(form_->frames, 50);
    EXPECT_GE(form_->frames, 1);
    EXPECT_EQ(form_->DragPhi, 40.0f) << "the latest position counts";
    Release(1);
    ASSERT_TRUE(WaitForButtons(4));
}

}  // namespace
