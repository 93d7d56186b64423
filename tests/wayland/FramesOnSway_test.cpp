// Every reference frame the X11 tests hold the saver to, drawn by the Wayland backend on a headless
// sway and taken from what the compositor shows (grim), held to the same reference file within the
// same tolerance: the fixed states in a window of their own size (FrameStates(),
// 320x240; X11 reads them back from its framebuffer), and the one-monitor frame full screen on an
// output of its size (X11: OneMonitor.TheFrameIsTheOneItAlwaysWas, from the screen). So the backend's whole
// way to the screen counts — EGL configuration, surface and buffer size, viewport, alpha — not only
// what Mesa drew.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "frames/Frame.h"
#include "frames/FrameStates.h"
#include "support/ScreenPictures.h"
#include "support/Sway.h"
#include "support/TestSupport.h"
#include "wayland/ShownFrame.h"

namespace {

using testsupport::Image;
using testsupport::Picture;
using testsupport::Process;
using testsupport::SwaySession;
using namespace std::chrono_literals;

constexpr auto kLimit = 90s;  // software GL on two shared cores
const char kOutput[] = "HEADLESS-1";
const std::string kAppId = "Lumiko";  // the program's name, its windows' app_id

struct FrameCase {
    std::string name;
    std::vector<std::string> show;  // lumiko_frame_dump's arguments
    std::string reference;
    bool window;    // a floating window at its own size; else full screen over the whole output
    int tolerance;  // per channel, as the X11 test allows
    std::vector<std::string> environment;  // as the X11 test draws it
};

std::vector<FrameCase> Cases() {
    // X11 compares the one-monitor frame byte for byte, drawn with llvmpipe's vector width fixed.
    std::vector<FrameCase> cases = {{"saver-512x384", {"--show"},
                                     std::string(LUMIKO_SOURCE_DIR) + "/tests/fixtures/frames/saver-512x384.ppm",
                                     false, 0, {"LP_NATIVE_VECTOR_WIDTH=128"}}};
    for (const frames::FrameState& state : frames::FrameStates())
        cases.push_back({state.name, {"--show", state.name}, frames::ReferencePath(state), true,
                         frames::kReferenceTolerance, {}});
    return cases;
}

bool IsBackground(const testsupport::Rgb& p) {
    constexpr unsigned long c = testsupport::kSwayBackground;
    return p.r == static_cast<int>(c >> 16 & 0xFF) && p.g == static_cast<int>(c >> 8 & 0xFF) &&
           p.b == static_cast<int>(c & 0xFF);
}

// The picture of the case's window (its place in the layout, which is the output's pixels at
// scale 1), or of the whole output.
Picture Shown(const SwaySession& sway, const FrameCase& c, int pid) {
    const Picture output = sway.Screenshot(kOutput);
    if (!c.window || output.Empty()) return output;
    for (const testsupport::SwayWindow& w : sway.Windows()) {
        if (w.pid != pid || !w.visible || w.rect.width <= 0 || w.rect.height <= 0 ||
            w.rect.x + w.rect.width > output.width || w.rect.y + w.rect.height > output.height)
            continue;
        Picture window{w.rect.width, w.rect.height, {}};
        for (int y = 0; y < w.rect.height; ++y)
            for (int x = 0; x < w.rect.width; ++x) window.pixels.push_back(output.At(w.rect.x + x, w.rect.y + y));
        return window;
    }
    return {};
}

TEST(FramesOnSway, EveryReferenceFrameMatchesX11sReference) {
    if (auto why = SwaySession::Missing(); !why.empty()) GTEST_SKIP() << why;
    SwaySession::Options options;
    options.floating = {kAppId};
    SwaySession sway({{512, 384}}, options);
    ASSERT_TRUE(sway.Ready()) << sway.Log();

    for (const FrameCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> argv{LUMIKO_FRAME_DUMP};
        argv.insert(argv.end(), c.show.begin(), c.show.end());
        std::vector<std::string> environment = sway.Environment();
        environment.insert(environment.end(), c.environment.begin(), c.environment.end());
        Process frame(argv, environment);

        Picture shown;
        const Image still = testsupport::WaitUntilStill(
            [&] {
                shown = Shown(sway, c, frame.Pid());
                return shown.pixels;
            },
            kLimit, [&](const Image& image) { return !image.empty() && !IsBackground(image[image.size() / 2]); });
        ASSERT_FALSE(still.empty()) << "the frame never came to rest on the output; " << frame.Stderr();
        shown.pixels = still;

        const std::string problem = frames::CheckAgainstReference(AsFrame(shown), c.reference, frames::FailureDir(),
                                                                  "wayland-" + c.name, c.tolerance);
        EXPECT_TRUE(problem.empty()) << problem;

        kill(frame.Pid(), SIGTERM);
        ASSERT_TRUE(frame.WaitFor(30000));
        EXPECT_EQ(frame.exitStatus, 0) << frame.Stderr();
        // Gone from the output before the next case shows.
        ASSERT_TRUE(testsupport::WaitUntil(
            [&] {
                const Picture p = sway.Screenshot(kOutput);
                return !p.Empty() && IsBackground(p.At(p.width / 2, p.height / 2));
            },
            kLimit));
    }
}

}  // namespace
