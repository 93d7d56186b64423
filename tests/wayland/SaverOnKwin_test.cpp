// The program itself on a second real desktop: KDE's KWin, running virtual and compositing with
// OpenGL (a magenta background under everything, a keyboard and a pointer in its seat).
// `lumiko /s` covers each output with its own lit cube; a drag turns the cubes and the cursor
// shows only while a button is held; a key ends it with status 0; F1 shows the about box above
// it, with the cursor, and Enter closes it. (Scaled outputs: FramesOnKwin.*.)
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <memory>
#include <string>

#include "support/Backdrop.h"
#include "support/Kwin.h"
#include "support/SaverOnDesktop.h"
#include "support/ScreenPictures.h"
#include "support/WaitUntil.h"

namespace {

using testsupport::BoxPixels;
using testsupport::BrightArea;
using testsupport::IsColour;
using testsupport::kDesktopLimit;
using testsupport::kKwinBackground;
using testsupport::KwinSession;
using testsupport::LightPixels;
using testsupport::Picture;
using testsupport::Process;
using testsupport::StillCube;
using testsupport::WaitUntil;

constexpr int kWidth = 1024, kHeight = 768;

// A session of `count` outputs; skips the test where KWin cannot run.
#define START_SESSION(kwin, count)                                            \
    if (auto why = KwinSession::Missing(); !why.empty()) GTEST_SKIP() << why; \
    KwinSession kwin(count, kWidth, kHeight);                                 \
    ASSERT_TRUE(kwin.Ready()) << kwin.Log()

std::unique_ptr<Process> StartSaver(const KwinSession& kwin, const std::string& output) {
    return testsupport::StartSaverOn(kwin, output, kKwinBackground);
}

void ExpectOnlyTheSaver(const Picture& p, const std::string& what) {
    testsupport::ExpectOnlyTheSaver(p, what, kKwinBackground);
}

// A click stops the cubes' start-up spin; then they come to rest as the lights fade in.
void StopTheSpin(const KwinSession& kwin, int x, int y) {
    ASSERT_TRUE(kwin.PointerMoveTo(x, y));
    ASSERT_TRUE(kwin.PointerPress(1));
    ASSERT_TRUE(kwin.PointerRelease(1));
}

// Two outputs side by side: one cube in the middle of each and nothing else showing. A drag
// turns both (the cursor shows while the button is held and hides again after), and a key ends
// the saver with status 0.
TEST(SaverOnKwin, EachOutputShowsItsOwnCubeTheDragTurnsThemAndAKeyEnds) {
    START_SESSION(kwin, 2);
    auto saver = StartSaver(kwin, "Virtual-0");
    StopTheSpin(kwin, kWidth + kWidth / 2, kHeight / 2);
    const Picture first = StillCube(kwin, "Virtual-0");
    const Picture second = StillCube(kwin, "Virtual-1");
    ExpectOnlyTheSaver(first, "the left output");
    ExpectOnlyTheSaver(second, "the right output");
    ASSERT_FALSE(first.Empty() || second.Empty());

    // A left drag from the dark corner of the first output.
    ASSERT_TRUE(kwin.PointerMoveTo(40, 40));
    EXPECT_EQ(LightPixels(kwin.Screenshot("Virtual-0", true), 30, 30, 48), 0) << "the cursor hidden";
    ASSERT_TRUE(kwin.PointerPress(1));
    int x = 40, y = 40;
    EXPECT_TRUE(WaitUntil(
        [&] {
            if (x < 240) {
                x += 20;
                y += 10;
                kwin.PointerMoveBy(20, 10);
            }
            return !testsupport::Same(kwin.Screenshot("Virtual-0").pixels, first.pixels) &&
                   !testsupport::Same(kwin.Screenshot("Virtual-1").pixels, second.pixels);
        },
        kDesktopLimit))
        << "the drag turns the cube on both outputs";
    EXPECT_TRUE(WaitUntil([&] { return LightPixels(kwin.Screenshot("Virtual-0", true), x - 10, y - 10, 48) > 0; },
                          kDesktopLimit))
        << "the cursor shows while the button is held";
    // At rest turned, the button still held (a release while it moves would fling it).
    const Picture turned = StillCube(kwin, "Virtual-1");
    ASSERT_FALSE(turned.Empty());
    EXPECT_FALSE(testsupport::Same(turned.pixels, second.pixels)) << "the cube rests turned";
    ASSERT_TRUE(kwin.PointerRelease(1));
    EXPECT_TRUE(WaitUntil([&] { return LightPixels(kwin.Screenshot("Virtual-0", true), x - 10, y - 10, 48) == 0; },
                          kDesktopLimit))
        << "the cursor hidden again";

    ASSERT_TRUE(kwin.TypeKey(KEY_A));
    ASSERT_TRUE(saver->WaitFor(30000)) << "still running after a key";
    EXPECT_EQ(saver->exitStatus, 0);
    EXPECT_EQ(saver->termSignal, 0);
    EXPECT_EQ(saver->Stderr(), "");
}

// F1 shows the about box above the saver, and the cursor with it; Enter closes it, the cursor hides
// again, and the saver goes on; Escape ends it.
TEST(SaverOnKwin, F1ShowsTheAboutBoxAboveTheSaverAndEnterClosesIt) {
    START_SESSION(kwin, 1);
    auto saver = StartSaver(kwin, "Virtual-0");
    ASSERT_TRUE(kwin.TypeKey(KEY_F1));
    Picture withBox;
    ASSERT_TRUE(WaitUntil(
        [&] {
            withBox = kwin.Screenshot("Virtual-0");
            return BoxPixels(withBox) > 240L * 100;
        },
        kDesktopLimit))
        << "no box shown; " << saver->Stderr();
    // Above the saver: its room and cube still around the box, no background anywhere.
    EXPECT_TRUE(IsColour(withBox.At(5, 5), 0x000000));
    EXPECT_TRUE(testsupport::FindColour(withBox.pixels, withBox.width, kKwinBackground,
                                        {{0, 0, withBox.width, withBox.height}})
                    .Nowhere());

    // While the box is open the cursor shows, over the saver as over the box.
    ASSERT_TRUE(kwin.PointerMoveTo(40, 40));
    EXPECT_TRUE(
        WaitUntil([&] { return LightPixels(kwin.Screenshot("Virtual-0", true), 30, 30, 48) > 0; }, kDesktopLimit))
        << "no cursor over the saver while the box is open";

    ASSERT_TRUE(kwin.TypeKey(KEY_ENTER));
    EXPECT_TRUE(WaitUntil([&] { return BoxPixels(kwin.Screenshot("Virtual-0")) == 0; }, kDesktopLimit))
        << "the box stays";
    EXPECT_TRUE(
        WaitUntil([&] { return LightPixels(kwin.Screenshot("Virtual-0", true), 30, 30, 48) == 0; }, kDesktopLimit))
        << "the cursor still shows over the saver after the box";
    StopTheSpin(kwin, kWidth / 2, kHeight / 2);
    const Picture after = StillCube(kwin, "Virtual-0");
    ASSERT_TRUE(saver->Running()) << "the saver ended with the box: " << saver->Stderr();
    ExpectOnlyTheSaver(after, "after the box");

    ASSERT_TRUE(kwin.TypeKey(KEY_ESC));
    ASSERT_TRUE(saver->WaitFor(30000));
    EXPECT_EQ(saver->exitStatus, 0);
}

}  // namespace
