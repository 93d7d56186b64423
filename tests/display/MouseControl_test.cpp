// Mouse camera control of the saver window: message sequences sent straight to the window
// procedure of a real window (on the test's X server, drawing with Mesa), against the camera
// fields, the spin timer, the frames drawn and the cursor counter.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/contract/Windowing.h"
#include "saver/fOknoWygaszacza.h"
#include "support/SaverSupport.h"
#include "support/TestSupport.h"

namespace {

// Counts the calls to RenderFrame and then draws as usual, so a case can state how many frames a
// message sequence causes while the real drawing code still runs.
class CountingWindow : public TForm1 {
public:
    CountingWindow() : TForm1(nullptr) {}
    void RenderFrame() override {
        ++frames;
        TForm1::RenderFrame();
    }
    int frames = 0;
};

// ShowCursor returns the counter only after changing it, so the count is read by raising it one,
// taking that one off the result and lowering it again. With the counter at -1, the first call
// returns 0, count becomes -1 and the second call puts -1 back.
int CursorCount() {
    int count = plat::ShowCursor(true) - 1;
    plat::ShowCursor(false);
    return count;
}

// Everything the mouse may change.
struct Camera {
    // These defaults are the state most cases start from. They are written into the form by Write,
    // so they hold whatever the form's own starting values are.
    float Phi = 0, Theta = 0, R = 10;
    float DragPhi = 0, DragTheta = 0;
    float CamX = 0, CamY = 0, DragX = 0, DragY = 0;
    // The speed is the last drag step in pixels, not degrees: a step from x=120 to x=150 leaves
    // SpinPhi at 30.
    float SpinPhi = 0, SpinTheta = 0;
    // Down is the point of the press. Last follows the pointer during a left drag but stays at the
    // press point during a right drag.
    int DownX = 0, DownY = 0, LastX = 0, LastY = 0;
    // Not a field of the form: it stands for whether SpinTimer is enabled.
    bool spinning = false;
    bool ignoreMouse = false;
    bool freeRotations = true;

    // Compares floats exactly, so expected values must come out bit for bit as the form computes
    // them. A field added to Camera has to be added here, in PrintTo, in Read and in Write, or a
    // change to it goes unnoticed.
    bool operator==(const Camera& o) const {
        return Phi == o.Phi && Theta == o.Theta && R == o.R && DragPhi == o.DragPhi && DragTheta == o.DragTheta &&
               CamX == o.CamX && CamY == o.CamY && DragX == o.DragX && DragY == o.DragY && SpinPhi == o.SpinPhi &&
               SpinTheta == o.SpinTheta && DownX == o.DownX && DownY == o.DownY && LastX == o.LastX &&
               LastY == o.LastY && spinning == o.spinning && ignoreMouse == o.ignoreMouse &&
               freeRotations == o.freeRotations;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Camera's namespace.
// Without it a failed EXPECT_EQ would print the struct as raw bytes.
void PrintTo(const Camera& c, std::ostream* os) {
    *os << "{Phi=" << c.Phi << " Theta=" << c.Theta << " R=" << c.R << " DragPhi=" << c.DragPhi
        << " DragTheta=" << c.DragTheta << " CamX=" << c.CamX << " CamY=" << c.CamY << " DragX=" << c.DragX
        << " DragY=" << c.DragY << " SpinPhi=" << c.SpinPhi << " SpinTheta=" << c.SpinTheta << " Down=" << c.DownX
        << "," << c.DownY << " Last=" << c.LastX << "," << c.LastY << " spinning=" << c.spinning
        << " ignoreMouse=" << c.ignoreMouse << " freeRotations=" << c.freeRotations << "}";
}

// Takes a snapshot of the form after the messages. Together with Write it must cover the same
// fields, since Send writes one Camera and compares what it reads back.
Camera Read(TForm1* f) {
    Camera c;
    c.Phi = f->Phi, c.Theta = f->Theta, c.R = f->R;
    c.DragPhi = f->DragPhi, c.DragTheta = f->DragTheta;
    c.CamX = f->CamX, c.CamY = f->CamY, c.DragX = f->DragX, c.DragY = f->DragY;
    c.SpinPhi = f->SpinPhi, c.SpinTheta = f->SpinTheta;
    c.DownX = f->DownX, c.DownY = f->DownY, c.LastX = f->LastX, c.LastY = f->LastY;
    c.spinning = f->SpinTimer->Enabled();
    c.ignoreMouse = f->IgnoreMouse;
    c.freeRotations = f->SwobodneObrotyMozliwe();
    return c;
}

// Sets every field of Camera, including those a case leaves at the default, so nothing carries
// over from the case before on the shared form.
void Write(TForm1* f, const Camera& c) {
    f->Phi = c.Phi, f->Theta = c.Theta, f->R = c.R;
    f->DragPhi = c.DragPhi, f->DragTheta = c.DragTheta;
    f->CamX = c.CamX, f->CamY = c.CamY, f->DragX = c.DragX, f->DragY = c.DragY;
    f->SpinPhi = c.SpinPhi, f->SpinTheta = c.SpinTheta;
    f->DownX = c.DownX, f->DownY = c.DownY, f->LastX = c.LastX, f->LastY = c.LastY;
    f->SpinTimer->SetEnabled(c.spinning);
    f->IgnoreMouse = c.ignoreMouse;
    f->SwobodneObrotyMozliwe(c.freeRotations);
}

// The arguments of one WndProc call, kept as data so that a case can list a whole sequence.
struct Message {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Positions are packed as the system packs them, so -1 arrives as 65535.
Message At(UINT msg, WPARAM keys, int x, int y) {
    // The cast to WORD keeps the low 16 bits: -20 is packed as 65516, and the form has to turn it
    // back.
    return {msg, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y))};
}
Message LeftDown(int x, int y) { return At(WM_LBUTTONDOWN, MK_LBUTTON, x, y); }
Message RightDown(int x, int y) { return At(WM_RBUTTONDOWN, MK_RBUTTON, x, y); }
Message Move(WPARAM keys, int x, int y) { return At(WM_MOUSEMOVE, keys, x, y); }
// Releases carry the position 0,0. The cases expect Last to stay at the last move, so they would
// also catch a release whose position was taken for a drag step.
Message LeftUp() { return At(WM_LBUTTONUP, 0, 0, 0); }
Message RightUp() { return At(WM_RBUTTONUP, 0, 0, 0); }
// The keys go in the low word and the delta in the high one. A delta of -120 is packed as 65416
// and becomes negative again when the high word is read as signed.
Message Wheel(int delta, WPARAM keys = 0) {
    return {WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(delta)), MAKELPARAM(640, 360)};
}

// Gives each test a real saver window that is sent messages by hand, and restores the cursor
// counter afterwards because that counter outlives the window.
class MouseControl : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::EnsureApplication();
        // Read before the window exists, because the running saver hides the cursor and so changes
        // the counter.
        cursorBefore_ = CursorCount();
        // Stored before the assertion below: GoogleTest runs TearDown even when SetUp fails, and
        // TearDown uses this pointer.
        form_ = new CountingWindow;
        // The test is the only source of messages: no ticks in between.
        ASSERT_TRUE(testsupport::OpenStill(form_)) << "the saver window never showed";
    }

    void TearDown() override {
        form_->Destroy();
        delete form_;
        plat::Application->ProcessMessages();
        // Leave the process-wide cursor counter as it was found.
        for (int c = CursorCount(); c < cursorBefore_; ++c) plat::ShowCursor(true);
        // At most one of the two loops does anything. If the counter was 0 before and is -2 now,
        // the first one calls ShowCursor(true) twice and this one finds nothing to lower.
        for (int c = CursorCount(); c > cursorBefore_; --c) plat::ShowCursor(false);
    }

    struct Outcome {
        Camera camera;
        int frames;
        int cursorDelta;
    };

    // Puts the form into the start state, passes the messages to WndProc one after another and
    // returns what came of them. The calls are direct, so each message is fully handled before the
    // next and the result can be read at once.
    Outcome Send(const Camera& start, const std::vector<Message>& messages) {
        Write(form_, start);
        // Zeroed after Write, so that a frame caused by setting the start state would not be
        // counted. The cursor count is taken after it for the same reason.
        form_->frames = 0;
        int cursor = CursorCount();
        for (const Message& m : messages) form_->WndProc(m.msg, m.wParam, m.lParam);
        return {Read(form_), form_->frames, CursorCount() - cursor};
    }

    CountingWindow* form_ = nullptr;
    int cursorBefore_ = 0;
};

// One row of the table. Both functions work on a Camera: start turns the defaults into the
// starting state, and change turns a copy of that into the expected one. A field that change
// leaves alone is therefore expected to keep its starting value.
struct Case {
    const char* name;
    std::function<void(Camera&)> start;  // changes to the default camera before the messages
    std::vector<Message> messages;
    std::function<void(Camera&)> change;  // what the messages change in it
    int frames;
    // The net change over the whole sequence: a press gives +1, a release -1, a full click 0.
    int cursorDelta;
};

void Nothing(Camera&) {}

// A fling in progress, with a press point unlike any the cases use, so that a press which failed
// to stop the spin or to store its position would show.
void Spinning(Camera& c) {
    c.spinning = true;
    c.SpinPhi = 10;
    c.SpinTheta = 1;
    c.DownX = c.LastX = 5;
    c.DownY = c.LastY = 6;
}

TEST_F(MouseControl, PressDragAndReleaseSequences) {
    const int w = form_->ClientWidth(), h = form_->ClientHeight();
    const std::vector<Case> cases = {
        {"left press marks the point and stops the spin", Spinning, {LeftDown(30, 40)},
         [](Camera& c) {
             c.DownX = c.LastX = 30, c.DownY = c.LastY = 40;
             c.SpinPhi = c.SpinTheta = 0, c.spinning = false;
         },
         0, +1},
        {"right press does the same", Spinning, {RightDown(700, 500)},
         [](Camera& c) {
             c.DownX = c.LastX = 700, c.DownY = c.LastY = 500;
             c.SpinPhi = c.SpinTheta = 0, c.spinning = false;
         },
         0, +1},
        {"press positions are read unsigned", Nothing, {LeftDown(65535, 65534)},
         [](Camera& c) { c.DownX = c.LastX = 65535, c.DownY = c.LastY = 65534; }, 0, +1},
        {"double clicks and the middle button do nothing",
         Spinning,
         {At(WM_LBUTTONDBLCLK, MK_LBUTTON, 30, 40), At(WM_RBUTTONDBLCLK, MK_RBUTTON, 30, 40),
          At(WM_MBUTTONDOWN, MK_MBUTTON, 30, 40), Move(MK_MBUTTON, 80, 90), At(WM_MBUTTONUP, 0, 80, 90),
          At(WM_MBUTTONDBLCLK, MK_MBUTTON, 80, 90)},
         Nothing, 0, 0},
        {"the release of a double click hides the cursor and the spin goes on", Spinning,
         {At(WM_LBUTTONDBLCLK, MK_LBUTTON, 30, 40), LeftUp()}, Nothing, 0, -1},
        {"left drag: a degree per five pixels, the last step kept as the speed",
         Nothing,
         {LeftDown(100, 100), Move(MK_LBUTTON, 120, 90), Move(MK_LBUTTON, 150, 80)},
         [](Camera& c) {
             c.DownX = 100, c.DownY = 100, c.LastX = 150, c.LastY = 80;
             // The drag is measured from the press, not from the previous move: (150-100)/5 = 10
             // and (80-100)/5 = -4.
             c.DragPhi = 10, c.DragTheta = -4;
             // The speed comes from the last move alone: 150-120 = 30 and 80-90 = -10.
             c.SpinPhi = 30, c.SpinTheta = -10;
         },
         2, +1},
        {"left drag, release: the drag is added and the last step flings",
         [](Camera& c) { c.Phi = 5, c.Theta = 5; },
         {LeftDown(100, 100), Move(MK_LBUTTON, 120, 90), Move(MK_LBUTTON, 150, 80), LeftUp()},
         [](Camera& c) {
             c.DownX = 100, c.DownY = 100, c.LastX = 150, c.LastY = 80;
             // 5+10 = 15 and 5-4 = 1. DragPhi and DragTheta are not named here, so they are
             // expected back at their starting 0.
             c.Phi = 15, c.Theta = 1;
             c.SpinPhi = 30, c.SpinTheta = -10, c.spinning = true;
         },
         2, 0},
        {"a still last step: no fling", Nothing,
         {LeftDown(100, 100), Move(MK_LBUTTON, 150, 100), Move(MK_LBUTTON, 150, 100), LeftUp()},
         [](Camera& c) {
             // The second move covers no distance, so it sets the speed to 0 while the drag of 50
             // pixels stays. It still draws, hence two frames.
             c.DownX = 100, c.DownY = 100, c.LastX = 150, c.LastY = 100;
             c.Phi = 10;
         },
         2, 0},
        {"without free rotations no fling", [](Camera& c) { c.freeRotations = false; },
         {LeftDown(100, 100), Move(MK_LBUTTON, 150, 100), LeftUp()},
         [](Camera& c) {
             c.DownX = 100, c.DownY = 100, c.LastX = 150, c.LastY = 100;
             // The speed of the last step stays in SpinPhi, but the timer stays off.
             c.Phi = 10, c.SpinPhi = 50;
         },
         1, 0},
        {"first click after start: the drag is ignored, the release only arms the mouse",
         [](Camera& c) {
             Spinning(c);
             c.ignoreMouse = true;
         },
         {LeftDown(100, 100), Move(MK_LBUTTON, 150, 130), Move(MK_RBUTTON, 150, 130), LeftUp()},
         [](Camera& c) {
             // The press still stores its point and stops the spin. Both moves are dropped, so the
             // release has no drag to add.
             c.DownX = c.LastX = 100, c.DownY = c.LastY = 100;
             c.SpinPhi = c.SpinTheta = 0, c.spinning = false;
             c.ignoreMouse = false;
         },
         0, 0},
        {"a release while the mouse is ignored adds the drag but never flings",
         [](Camera& c) {
             // The drag and the speed are set directly, without a press, to show that a nonzero
             // speed is not enough for a fling.
             c.ignoreMouse = true, c.DragPhi = 10, c.DragTheta = 2, c.SpinPhi = 30, c.SpinTheta = 4;
         },
         {LeftUp()},
         [](Camera& c) {
             c.ignoreMouse = false, c.Phi = 10, c.Theta = 2, c.DragPhi = c.DragTheta = 0;
         },
         0, -1},
        {"both buttons, Shift, Control or no button: the drag changes nothing", Nothing,
         {LeftDown(100, 100), Move(MK_LBUTTON | MK_RBUTTON, 150, 150), Move(MK_LBUTTON | MK_SHIFT, 150, 150),
          Move(MK_LBUTTON | MK_CONTROL, 150, 150), Move(MK_RBUTTON | MK_SHIFT, 150, 150),
          Move(MK_LBUTTON | MK_MBUTTON, 150, 150), Move(0, 150, 150)},
         [](Camera& c) { c.DownX = c.LastX = 100, c.DownY = c.LastY = 100; }, 0, +1},
        {"left of and above the window the position has wrapped", Nothing,
         {LeftDown(9, 20), Move(MK_LBUTTON, -1, -20)},
         [](Camera& c) {
             // The coordinates arrive as 65535 and 65516 and are read back as -1 and -20, giving
             // (-1-9)/5 = -2 and (-20-20)/5 = -8.
             c.DownX = 9, c.DownY = 20, c.LastX = -1, c.LastY = -20;
             c.DragPhi = -2, c.DragTheta = -8;
             c.SpinPhi = -10, c.SpinTheta = -40;
         },
         1, +1},
        {"the window's own width and height are not wrapped", Nothing,
         {LeftDown(w - 10, h - 5), Move(MK_LBUTTON, w, h)},
         [w, h](Camera& c) {
             // The boundary case: w and h lie one past the last pixel and must still count as
             // plain positions, so the drag is 10/5 = 2 and 5/5 = 1.
             c.DownX = w - 10, c.DownY = h - 5, c.LastX = w, c.LastY = h;
             c.DragPhi = 2, c.DragTheta = 1;
             c.SpinPhi = 10, c.SpinTheta = 5;
         },
         1, +1},
        {"right drag: a unit per 75 pixels, down is negative", Nothing,
         {RightDown(100, 100), Move(MK_RBUTTON, 175, 175)},
         [](Camera& c) {
             c.DownX = c.LastX = 100, c.DownY = c.LastY = 100;
             // (175-100)/75 = 1 on both axes, with the sign of y turned round.
             c.DragX = 1, c.DragY = -1;
         },
         1, +1},
        {"right drag, release: the drag is added to the camera",
         [](Camera& c) { c.CamX = 0.5f, c.CamY = 0.25f; },
         {RightDown(100, 100), Move(MK_RBUTTON, 175, 175), RightUp()},
         [](Camera& c) {
             c.DownX = c.LastX = 100, c.DownY = c.LastY = 100;
             c.CamX = 1.5f, c.CamY = -0.75f;
         },
         1, 0},
        {"right drag wraps too", Nothing, {RightDown(0, 0), Move(MK_RBUTTON, -75, -150)},
         [](Camera& c) { c.DragX = -1, c.DragY = 2; }, 1, +1},
        {"right release leaves the ignored mouse ignored and never flings",
         [](Camera& c) {
             // Unlike a left release, this one does not arm the mouse, and the leftover SpinPhi of
             // 30 does not start the timer.
             c.ignoreMouse = true, c.DragX = 1, c.DragY = -1, c.SpinPhi = 30;
         },
         {RightUp()}, [](Camera& c) { c.DragX = c.DragY = 0, c.CamX = 1, c.CamY = -1; }, 0, -1},
        {"a right drag while the mouse is ignored does nothing",
         [](Camera& c) { c.ignoreMouse = true; },
         {RightDown(100, 100), Move(MK_RBUTTON, 175, 175), RightUp()},
         [](Camera& c) { c.DownX = c.LastX = 100, c.DownY = c.LastY = 100; }, 0, 0},
    };
    const std::string caption = form_->Caption();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera start;
        c.start(start);
        // Copied before change is applied, so the expectation includes whatever the case set up.
        Camera expected = start;
        c.change(expected);
        auto outcome = Send(start, c.messages);
        EXPECT_EQ(outcome.camera, expected);
        EXPECT_EQ(outcome.frames, c.frames);
        EXPECT_EQ(outcome.cursorDelta, c.cursorDelta);
    }
    EXPECT_EQ(form_->Caption(), caption) << "captions only with diagnostics on";
}

// Whether a position has wrapped is judged by the window's size, not the screen's: a window that
// spans several monitors is wider than any one of them (here: wider than the whole screen).
TEST_F(MouseControl, PositionsPastTheScreenInsideAWiderWindowAreNotWrapped) {
    // Leaves full screen so that the window can take a size of its own.
    form_->ToggleFullScreen();
    const int w = plat::ScreenWidth() + 300;
    form_->SetClientSize(w, 200);
    // Without the full width the positions below could fall outside the window, and the test would
    // prove nothing.
    ASSERT_EQ(form_->ClientWidth(), w);
    Camera expected;
    // Both points lie beyond the screen's right edge, by 200 and 250 pixels, yet inside the
    // window. The 50 pixels between them make 10 degrees and a speed of 50.
    expected.DownX = w - 100, expected.DownY = 10, expected.LastX = w - 50, expected.LastY = 10;
    expected.DragPhi = 10, expected.SpinPhi = 50;
    auto outcome = Send(Camera{}, {LeftDown(w - 100, 10), Move(MK_LBUTTON, w - 50, 10)});
    EXPECT_EQ(outcome.camera, expected);
}

// Each angle is brought back by one step at most: no full modulo.
TEST_F(MouseControl, LeftReleaseCorrectsEachAngleOnce) {
    // From 360 up, 360 is taken off once; below 0 it is added once. So 300+65 = 365 gives 5, but
    // 725 gives 365 and -370 gives -10, both still out of range.
    struct {
        float angle, drag, after;
    } cases[] = {{300, 65, 5},     {0, -10, 350}, {725, 0, 365}, {360, 0, 0},   {0, 0, 0},
                 {359.5f, 0, 359.5f}, {-360, 0, 0}, {-370, 0, -10}, {100, 50, 150}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " + " << c.drag);
        Camera start;
        // Both angles get the same numbers, so one table checks the correction of each.
        start.Phi = start.Theta = c.angle;
        start.DragPhi = start.DragTheta = c.drag;
        auto outcome = Send(start, {LeftUp()});
        EXPECT_EQ(outcome.camera.Phi, c.after);
        EXPECT_EQ(outcome.camera.Theta, c.after);
        EXPECT_EQ(outcome.camera.DragPhi, 0.0f);
        EXPECT_EQ(outcome.camera.DragTheta, 0.0f);
    }
}

// One step of a tenth per message, whatever the delta; no delta, no step.
TEST_F(MouseControl, WheelChangesTheDistanceByATenthPerMessage) {
    // The step is a tenth of the current distance, not of the starting one: 10 goes to 11 and then
    // to 12.1. One step out and one back therefore end at 9.9 rather than 10.
    struct {
        std::vector<Message> messages;
        float R;
        int frames;
    } cases[] = {
        {{Wheel(120)}, 11.0f, 1},
        {{Wheel(120), Wheel(120)}, 12.1f, 2},
        {{Wheel(-120)}, 9.0f, 1},
        {{Wheel(240)}, 11.0f, 1},
        {{Wheel(1)}, 11.0f, 1},
        {{Wheel(-32768)}, 9.0f, 1},
        {{Wheel(120, MK_CONTROL | MK_SHIFT)}, 11.0f, 1},
        {{Wheel(0)}, 10.0f, 0},
        {{Wheel(120), Wheel(-120)}, 9.9f, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first delta " << GET_WHEEL_DELTA_WPARAM(c.messages[0].wParam)
                                        << ", " << c.messages.size() << " message(s)");
        Camera start;
        start.Phi = 30, start.Theta = 20;
        Camera expected = start;
        expected.R = c.R;
        auto outcome = Send(start, c.messages);
        EXPECT_EQ(outcome.camera, expected);
        EXPECT_EQ(outcome.frames, c.frames);
        EXPECT_EQ(outcome.cursorDelta, 0);
    }
}

// The captions are checked with the button still down, so they must include the drag not yet added
// to the camera: Phi is 30+10 = 40 and X is 0.5+1 = 1.5.
TEST_F(MouseControl, DiagnosticCaptionsShowTheCamera) {
    form_->ShowDiagnostics = true;
    struct {
        const char* name;
        std::function<void(Camera&)> start;
        std::vector<Message> messages;
        const char* caption;
    } cases[] = {
        {"left drag", [](Camera& c) { c.Phi = 30, c.Theta = 20; },
         {LeftDown(100, 100), Move(MK_LBUTTON, 150, 150)}, "Kamera: R=10, Phi=40, Theta=30"},
        {"right drag", [](Camera& c) { c.CamX = 0.5f; },
         {RightDown(100, 100), Move(MK_RBUTTON, 175, 175)}, "Kamera: X=1.5, Y=-1"},
        {"wheel", [](Camera& c) { c.Phi = 40, c.Theta = 30; }, {Wheel(120)}, "Kamera: R=11, Phi=40, Theta=30"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A known caption before each case, so that the text left by the previous one cannot pass
        // for a new one.
        form_->SetCaption("before");
        Camera start;
        c.start(start);
        Send(start, c.messages);
        EXPECT_EQ(form_->Caption(), c.caption);
    }
    // Ignored input says nothing either.
    form_->SetCaption("before");
    Send(Camera{}, {LeftDown(100, 100), Move(MK_LBUTTON | MK_SHIFT, 150, 150), Wheel(0)});
    EXPECT_EQ(form_->Caption(), "before");
}

// Every press shows the cursor and every release hides it, so a whole click leaves the counter as
// it was and the saver's cursor stays hidden between clicks.
TEST_F(MouseControl, CursorIsShownWhileAButtonIsHeld) {
    const int idle = CursorCount();
    EXPECT_LT(idle, 0) << "hidden while the saver runs";
    // Makes the first click the one that only arms the mouse: the cursor has to be shown and
    // hidden again for it as well. Its release clears the flag, so the right drag below is a real
    // one.
    form_->IgnoreMouse = true;
    form_->WndProc(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    // The cursor is visible while the counter is 0 or more.
    EXPECT_GE(CursorCount(), 0);
    form_->WndProc(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(CursorCount(), idle);
    form_->WndProc(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
    EXPECT_GE(CursorCount(), 0);
    // A drag between press and release must not upset the pairing.
    form_->WndProc(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(40, 10));
    form_->WndProc(WM_RBUTTONUP, 0, MAKELPARAM(40, 10));
    EXPECT_EQ(CursorCount(), idle);
    // The wheel and the middle button have no part in the pairing, so the counter must still be at
    // its idle value after them.
    form_->WndProc(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(10, 10));
    form_->WndProc(WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(10, 10));
    form_->WndProc(WM_MBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(CursorCount(), idle);
}

}  // namespace
