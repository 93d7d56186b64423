// Monitors turned on their side, upside down or mirrored (wl_output's transform) on a headless sway:
// each shows exactly the picture an output of its shape without a transform shows. The saver draws
// for the output as the user sees it; drawn for the mode's own (unturned) pixels, a quarter-turned
// output would show the cube stretched. Both outputs side by side in one session, one fixed saver
// frame on both (lumiko_frame_dump), compared within the reference frames' tolerance; once more
// for a quarter turn at scale 2, where the buffer's scale and the turn meet, and for an output
// turned while the frame shows.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "frames/Frame.h"
#include "frames/FrameStates.h"
#include "support/SaverOnDesktop.h"
#include "support/ScreenPictures.h"
#include "support/Sway.h"
#include "support/TestSupport.h"
#include "support/WaitUntil.h"
#include "wayland/ShownFrame.h"

namespace {

using testsupport::Image;
using testsupport::Picture;
using testsupport::Process;
using testsupport::SwaySession;

struct Turn {
    const char* transform;  // as sway names it
    bool quarterTurn;       // the output as wide as its mode is high
    const char* name;
    double scale = 1;       // both outputs'
};

void PrintTo(const Turn& t, std::ostream* out) { *out << "transform " << t.transform << " at scale " << t.scale; }

class TurnedOutput : public ::testing::TestWithParam<Turn> {};

// The output's picture once it shows the frame and holds still; empty when it never does.
Picture ShownStill(const SwaySession& sway, const std::string& output) {
    int width = 0, height = 0;
    const Image still = testsupport::WaitUntilStill(
        [&] {
            const Picture p = sway.Screenshot(output);
            width = p.width;
            height = p.height;
            return p.pixels;
        },
        testsupport::kDesktopLimit,
        [](const Image& image) {
            return !image.empty() && !testsupport::IsColour(image[image.size() / 2], testsupport::kSwayBackground);
        });
    return still.empty() ? Picture{} : Picture{width, height, still};
}

// `turned` is the picture `plain` is, within the reference frames' tolerance; else the two and
// their difference go to the failure folder, named after `name`.
void ExpectSamePicture(const Picture& turned, const Picture& plain, const std::string& name) {
    ASSERT_EQ(turned.width, plain.width) << "grim shows the output as the user sees it";
    ASSERT_EQ(turned.height, plain.height);
    const frames::Comparison c =
        frames::Compare(testsupport::AsFrame(turned), testsupport::AsFrame(plain), frames::kReferenceTolerance);
    if (c.pixelsOver == 0) return;
    std::error_code ignored;
    std::filesystem::create_directories(frames::FailureDir(), ignored);
    const std::string stem = frames::FailureDir() + "/wayland-transform-" + name;
    frames::WritePng(stem + "-turned.png", testsupport::AsFrame(turned));
    frames::WritePng(stem + "-plain.png", testsupport::AsFrame(plain));
    frames::WritePng(stem + "-difference.png", c.difference);
    ADD_FAILURE() << c.pixelsOver << " pixels differ by more than " << frames::kReferenceTolerance << " (largest "
                  << c.largest << "); see " << stem << "-*.png";
}

void EndFrame(Process& frame) {
    kill(frame.Pid(), SIGTERM);
    ASSERT_TRUE(frame.WaitFor(30000));
    EXPECT_EQ(frame.exitStatus, 0) << frame.Stderr();
}

TEST_P(TurnedOutput, ShowsWhatAnOutputOfItsShapeShows) {
    if (auto why = SwaySession::Missing(); !why.empty()) GTEST_SKIP() << why;
    const Turn& turn = GetParam();
    // The turned output's mode is 480x360; as the user sees it, 360x480 after a quarter turn.
    const int modeWidth = 480, modeHeight = 360;
    const int seenWidth = turn.quarterTurn ? modeHeight : modeWidth, seenHeight = turn.quarterTurn ? modeWidth : modeHeight;
    SwaySession sway({{seenWidth, seenHeight, turn.scale}, {modeWidth, modeHeight, turn.scale, turn.transform}});
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    Process frame({LUMIKO_FRAME_DUMP, "--show"}, sway.Environment());

    const Picture plain = ShownStill(sway, "HEADLESS-1");
    const Picture turned = ShownStill(sway, "HEADLESS-2");
    ASSERT_FALSE(plain.Empty() || turned.Empty()) << "the frame never came to rest; " << frame.Stderr();
    ASSERT_EQ(plain.width, static_cast<int>(seenWidth));
    ASSERT_EQ(plain.height, static_cast<int>(seenHeight));
    ExpectSamePicture(turned, plain, turn.name);
    EndFrame(frame);
}

// A monitor turned while the saver shows: sway describes the output anew (its transform) and
// configures the saver's surface for the new shape before it says the description is done.
TEST(SaverOnSway, AnOutputTurnedWhileItShowsShowsWhatAnOutputOfItsNewShapeShows) {
    if (auto why = SwaySession::Missing(); !why.empty()) GTEST_SKIP() << why;
    SwaySession sway({{360, 480}, {480, 360}});
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    Process frame({LUMIKO_FRAME_DUMP, "--show"}, sway.Environment());
    ASSERT_EQ(ShownStill(sway, "HEADLESS-2").width, 480) << frame.Stderr();
    ASSERT_TRUE(sway.Msg("output HEADLESS-2 transform 90").ok);
    Picture turned;
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            turned = ShownStill(sway, "HEADLESS-2");
            return turned.width == 360;
        },
        testsupport::kDesktopLimit));
    const Picture plain = ShownStill(sway, "HEADLESS-1");
    ASSERT_FALSE(plain.Empty());
    ExpectSamePicture(turned, plain, "TurnedWhileShown");
    EndFrame(frame);
}

INSTANTIATE_TEST_SUITE_P(SaverOnSway, TurnedOutput,
                         ::testing::Values(Turn{"normal", false, "Normal"}, Turn{"90", true, "Turned90"},
                                           Turn{"180", false, "Turned180"}, Turn{"270", true, "Turned270"},
                                           Turn{"flipped", false, "Flipped"}, Turn{"flipped-90", true, "Flipped90"},
                                           Turn{"flipped-180", false, "Flipped180"},
                                           Turn{"flipped-270", true, "Flipped270"},
                                           Turn{"90", true, "Turned90AtScale2", 2}),
                         [](const ::testing::TestParamInfo<Turn>& info) { return std::string(info.param.name); });

}  // namespace
