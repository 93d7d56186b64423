// The message boxes at a fractional scale on KWin, which names one for each surface
// (wp_fractional_scale_v1): the version box (`lumiko /c`) and the about box (F1 over the saver) at
// 1.25 and 1.5 are drawn for the output's own pixels. On the screen each is its size at scale 1
// times the scale, in pixels, and its text is as sharp as at scale 1; the box drawn at scale 1 and
// enlarged, as a compositor shows a box that does not heed the scale, is soft.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frames/Frame.h"
#include "frames/FrameStates.h"
#include "support/Kwin.h"
#include "support/SaverOnDesktop.h"
#include "support/ScreenPictures.h"
#include "support/WaitUntil.h"
#include "wayland/ShownFrame.h"

namespace {

using testsupport::Image;
using testsupport::KwinSession;
using testsupport::Picture;
using testsupport::Process;
using testsupport::Rgb;
using testsupport::RimPerInk;

constexpr int kWidth = 640, kHeight = 480;  // the output, in logical units
constexpr unsigned long kFrame = testsupport::kBoxFrame;
using testsupport::CutOutBox;

void Save(const Picture& p, const std::string& name) {
    std::error_code ignored;
    std::filesystem::create_directories(frames::FailureDir(), ignored);
    frames::WritePng(frames::FailureDir() + "/kwin-box-" + name + ".png", testsupport::AsFrame(p));
}

// The box on the session's output, cut out once it holds still and `accept` takes it; empty (and
// the output's last picture saved as `name`) when it never does.
Picture ShownBox(const KwinSession& kwin, const std::string& name, const std::function<bool(const Picture&)>& accept) {
    Picture shown, box;
    const Image still = testsupport::WaitUntilStill(
        [&] {
            shown = kwin.Screenshot("Virtual-0");
            box = CutOutBox(shown);
            return box.pixels;
        },
        testsupport::kDesktopLimit, [&](const Image& image) { return !image.empty() && accept(box); });
    if (still.empty()) Save(shown, name + "-never-found");
    return still.empty() ? Picture{} : box;
}

struct Boxes {
    Picture version, about;
};

// Both boxes as one output at `scale` shows them.
Boxes ShownBoxes(double scale) {
    Boxes boxes;
    KwinSession kwin(1, kWidth, kHeight, scale);
    EXPECT_TRUE(kwin.Ready()) << kwin.Log();
    if (!kwin.Ready()) return boxes;
    auto any = [](const Picture&) { return true; };

    auto version = kwin.Start({LUMIKO_BINARY, "/c"});
    const std::string tag = std::to_string(static_cast<int>(scale * 100));
    boxes.version = ShownBox(kwin, "version-" + tag, any);
    EXPECT_FALSE(boxes.version.Empty()) << "no version box with its whole frame (the output's picture is in "
                                        << frames::FailureDir() << "); " << version->Stderr();
    EXPECT_TRUE(kwin.TypeKey(KEY_ENTER));
    EXPECT_TRUE(version->WaitFor(30000));
    EXPECT_EQ(version->exitStatus, 0) << version->Stderr();

    auto saver = testsupport::StartSaverOn(kwin, "Virtual-0", testsupport::kKwinBackground);
    EXPECT_TRUE(kwin.TypeKey(KEY_F1));
    // Not the version box's size: the about box has more lines.
    boxes.about = ShownBox(kwin, "about-" + tag, [&](const Picture& box) { return box.height != boxes.version.height; });
    EXPECT_FALSE(boxes.about.Empty()) << "no about box with its whole frame (the output's picture is in "
                                      << frames::FailureDir() << "); " << saver->Stderr();
    EXPECT_TRUE(kwin.TypeKey(KEY_ENTER));
    EXPECT_TRUE(kwin.TypeKey(KEY_ESC));
    EXPECT_TRUE(saver->WaitFor(30000));
    return boxes;
}

TEST(BoxesOnKwin, AtAFractionalScaleTheyAreDrawnForTheOutputsPixels) {
    if (auto why = KwinSession::Missing(); !why.empty()) GTEST_SKIP() << why;
    const Boxes one = ShownBoxes(1);
    ASSERT_FALSE(one.version.Empty() || one.about.Empty());
    for (double scale : {1.25, 1.5}) {
        SCOPED_TRACE(scale);
        const Boxes scaled = ShownBoxes(scale);
        const std::map<std::string, std::pair<const Picture*, const Picture*>> pairs = {
            {"version", {&one.version, &scaled.version}}, {"about", {&one.about, &scaled.about}}};
        for (const auto& [name, pair] : pairs) {
            SCOPED_TRACE(name);
            const Picture& at1 = *pair.first;
            const Picture& box = *pair.second;
            ASSERT_FALSE(box.Empty());
            // Its logical size times the scale: at a fractional one the box may grow by up to three
            // logical pixels, so that it is whole pixels.
            EXPECT_GE(box.width, at1.width * scale - 1);
            EXPECT_LE(box.width, (at1.width + 3) * scale + 1);
            EXPECT_GE(box.height, at1.height * scale - 1);
            EXPECT_LE(box.height, (at1.height + 3) * scale + 1);
            const Picture enlarged = testsupport::Enlarged(at1, box.width, box.height);
            const double sharp = RimPerInk(box, kFrame), reference = RimPerInk(at1, kFrame),
                         soft = RimPerInk(enlarged, kFrame);
            std::printf("%s at %g: rim per ink %.3f (at 1: %.3f, enlarged from 1: %.3f)\n", name.c_str(), scale, sharp,
                        reference, soft);
            // As sharp as at scale 1; enlarged, several times softer.
            if (sharp >= reference * 1.25) {
                const std::string tag = name + "-" + std::to_string(static_cast<int>(scale * 100));
                Save(box, tag);
                Save(enlarged, tag + "-enlarged");
                ADD_FAILURE() << "softer than drawn for its pixels: see " << frames::FailureDir() << "/kwin-box-" << tag
                              << "*.png";
            }
        }
    }
}

}  // namespace
