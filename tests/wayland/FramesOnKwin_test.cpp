// The one-monitor reference frame (the saver in a fixed state, full screen; X11 holds it to
// tests/fixtures/frames/saver-512x384.ppm byte for byte) drawn by the Wayland backend on KWin,
// taken from what KWin shows. On a 512x384 output at scale 1, and on one of the same pixels at
// scale 2, it is the reference itself: at 2 the backend draws at the output's full pixels and
// says so with the buffer scale. At 1.5 (KWin's fractional scale, the buffer shown through a
// viewport) and 1.25 no reference has its size: 960x720 pixels at 1.5 and at 1.25 show what
// 960x720 at 1 shows.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include "frames/Frame.h"
#include "frames/FrameStates.h"
#include "support/Kwin.h"
#include "support/SaverOnDesktop.h"
#include "support/ScreenPictures.h"
#include "support/TestSupport.h"
#include "wayland/ShownFrame.h"

namespace {

using testsupport::Image;
using testsupport::KwinSession;
using testsupport::Picture;
using testsupport::Process;

const std::string kReference = std::string(LUMIKO_SOURCE_DIR) + "/tests/fixtures/frames/saver-512x384.ppm";

// The frame shown full screen on a session of one output (`width` x `height` logical units at
// `scale`), once it holds still; empty (with the reason recorded) when it never does.
Picture ShownFrame(int width, int height, double scale) {
    KwinSession kwin(1, width, height, scale);
    EXPECT_TRUE(kwin.Ready()) << kwin.Log();
    if (!kwin.Ready()) return {};
    std::vector<std::string> environment = kwin.Environment();
    // As X11 draws the reference: llvmpipe's vector width fixed.
    environment.push_back("LP_NATIVE_VECTOR_WIDTH=128");
    Process frame({LUMIKO_FRAME_DUMP, "--show"}, environment);
    Picture shown;
    const Image still = testsupport::WaitUntilStill(
        [&] {
            shown = kwin.Screenshot("Virtual-0");
            return shown.pixels;
        },
        testsupport::kDesktopLimit,
        [&](const Image& image) {
            return !image.empty() && !testsupport::IsColour(image[image.size() / 2], testsupport::kKwinBackground);
        });
    EXPECT_FALSE(still.empty()) << "the frame never came to rest on the output; " << frame.Stderr();
    shown.pixels = still;
    kill(frame.Pid(), SIGTERM);
    EXPECT_TRUE(frame.WaitFor(30000));
    EXPECT_EQ(frame.exitStatus, 0) << frame.Stderr();
    return still.empty() ? Picture{} : shown;
}

struct Output {
    int width, height;  // logical
    double scale;
    const char* name;
};

void PrintTo(const Output& o, std::ostream* out) { *out << o.width << "x" << o.height << " at scale " << o.scale; }

class ReferenceFrameOnKwin : public ::testing::TestWithParam<Output> {};

TEST_P(ReferenceFrameOnKwin, IsX11sReferenceByteForByte) {
    if (auto why = KwinSession::Missing(); !why.empty()) GTEST_SKIP() << why;
    const Output& o = GetParam();
    const Picture shown = ShownFrame(o.width, o.height, o.scale);
    ASSERT_FALSE(shown.Empty());
    const std::string problem = frames::CheckAgainstReference(AsFrame(shown), kReference, frames::FailureDir(),
                                                              std::string("kwin-") + o.name, 0);
    EXPECT_TRUE(problem.empty()) << problem;
}

INSTANTIATE_TEST_SUITE_P(FramesOnKwin, ReferenceFrameOnKwin,
                         ::testing::Values(Output{512, 384, 1, "ScaleOne"}, Output{256, 192, 2, "ScaleTwo"}),
                         [](const ::testing::TestParamInfo<Output>& info) { return std::string(info.param.name); });

TEST(FramesOnKwin, AtFractionalScalesTheFrameIsDrawnAtTheOutputsFullPixels) {
    if (auto why = KwinSession::Missing(); !why.empty()) GTEST_SKIP() << why;
    const Picture one = ShownFrame(960, 720, 1);
    ASSERT_FALSE(one.Empty());
    for (const Output& o : {Output{640, 480, 1.5, "OneAndAHalf"}, Output{768, 576, 1.25, "OneAndAQuarter"}}) {
        SCOPED_TRACE(o.name);
        const Picture scaled = ShownFrame(o.width, o.height, o.scale);
        ASSERT_FALSE(scaled.Empty());
        ASSERT_EQ(scaled.width, 960);
        ASSERT_EQ(scaled.height, 720);
        // Drawn at the logical size and stretched, every edge and every line of the pictures on
        // the faces would be softened: thousands of pixels would differ.
        long differ = 0;
        for (std::size_t i = 0; i < one.pixels.size(); ++i) {
            const testsupport::Rgb& p = one.pixels[i];
            const testsupport::Rgb& q = scaled.pixels[i];
            differ += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
        }
        EXPECT_LT(differ, 100) << "pixels that differ between the outputs";
    }
}

}  // namespace
