// The program itself on a Wayland desktop (a headless sway of the test's own, its background
// magenta, and a keyboard and a pointer in its seat): `lumiko /s` covers every output with its own
// lit cube, over the panel too; the pointer turns the cubes and shows while a button is held; a
// key, or a termination signal, ends it with status 0, a key binding of sway's included, which then
// runs nothing (lock screens: the LockersOnSway tests); F1 shows the about box above it; an output
// added while it runs gets its cube, one unplugged leaves the rest covered, the only one replugged
// gets it back; outputs of different shapes each get a cube drawn for their own shape; one made
// smaller than a logical pixel leaves the rest covered; an output at scale 2 or 1.5 is drawn at
// its full pixels, and at scale 2 the about box too.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/Backdrop.h"
#include "support/SaverOnDesktop.h"
#include "support/ScreenPictures.h"
#include "support/Sway.h"
#include "support/TempDir.h"
#include "support/StalledSaver.h"
#include "support/TestSupport.h"
#include "support/WaitUntil.h"

namespace {

using testsupport::BoxPixels;
using testsupport::BrightArea;
using testsupport::Image;
using testsupport::IsColour;
using testsupport::kDesktopLimit;
using testsupport::LightPixels;
using testsupport::Picture;
using testsupport::Process;
using testsupport::Rgb;
using testsupport::StillCube;
using testsupport::SwayOutput;
using testsupport::SwaySession;
using testsupport::WaitUntil;
using namespace std::chrono_literals;

// A session of `outputs` with a pointer in the seat; skips the test where sway cannot run.
#define START_SESSION(sway, ...)                                                     \
    if (auto why = SwaySession::Missing(); !why.empty()) GTEST_SKIP() << why;        \
    SwaySession sway(__VA_ARGS__);                                                   \
    ASSERT_TRUE(sway.Ready()) << sway.Log()

SwaySession::Options WithPointer(bool bar = false) {
    SwaySession::Options options;
    options.bar = bar;
    options.pointer = true;
    return options;
}

// A click stops the cubes' start-up spin; then they come to rest as the lights fade in.
void StopTheSpin(const SwaySession& sway, int x, int y) {
    ASSERT_TRUE(sway.PointerMoveTo(x, y));
    ASSERT_TRUE(sway.PointerPress(1));
    ASSERT_TRUE(sway.PointerRelease(1));
}

std::unique_ptr<Process> StartSaver(const SwaySession& sway, const std::string& output) {
    return testsupport::StartSaverOn(sway, output, testsupport::kSwayBackground);
}

void ExpectOnlyTheSaver(const Picture& p, const std::string& what) {
    testsupport::ExpectOnlyTheSaver(p, what, testsupport::kSwayBackground);
}

// Two outputs of different sizes, a panel on each: one cube in the middle of each, drawn for that
// output's own shape, nothing else showing. A drag turns both (the cursor shows while the button is
// held and hides again after), and a key ends the saver with status 0.
TEST(SaverOnSway, EachOutputShowsItsOwnCubeTheDragTurnsThemAndAKeyEnds) {
    START_SESSION(sway, {{1024, 768}, {800, 600}}, WithPointer(/*bar*/ true));
    auto saver = StartSaver(sway, "HEADLESS-1");
    StopTheSpin(sway, 1024 + 400, 300);
    const Picture first = StillCube(sway, "HEADLESS-1");
    const Picture second = StillCube(sway, "HEADLESS-2");
    ExpectOnlyTheSaver(first, "1024x768");
    ExpectOnlyTheSaver(second, "800x600");
    ASSERT_FALSE(first.Empty() || second.Empty());
    // The same scene on both, each drawn for its own output: the cube's box has the same shape
    // and the same share of the output's height (a projection for the whole 1824x768 desktop
    // would squeeze it sideways).
    const BrightArea a = testsupport::Measure(first.pixels, first.width);
    const BrightArea b = testsupport::Measure(second.pixels, second.width);
    const double shapeA = double(a.right - a.left) / (a.bottom - a.top);
    const double shapeB = double(b.right - b.left) / (b.bottom - b.top);
    EXPECT_NEAR(shapeA, shapeB, 0.03) << a.Describe() << " / " << b.Describe();
    EXPECT_NEAR(double(a.bottom - a.top) / first.height, double(b.bottom - b.top) / second.height, 0.02);

    // A left drag from the dark corner of the first output.
    ASSERT_TRUE(sway.PointerMoveTo(40, 40));
    EXPECT_EQ(LightPixels(sway.Screenshot("HEADLESS-1", true), 30, 30, 48), 0) << "the cursor hidden";
    ASSERT_TRUE(sway.PointerPress(1));
    int x = 40, y = 40;
    EXPECT_TRUE(WaitUntil([&] {
        if (x < 240) {
            x += 20;
            y += 10;
            sway.PointerMoveBy(20, 10);
        }
        return !testsupport::Same(sway.Screenshot("HEADLESS-1").pixels, first.pixels) &&
               !testsupport::Same(sway.Screenshot("HEADLESS-2").pixels, second.pixels);
    }, kDesktopLimit)) << "the drag turns the cube on both outputs";
    EXPECT_TRUE(WaitUntil([&] { return LightPixels(sway.Screenshot("HEADLESS-1", true), x - 10, y - 10, 48) > 0; },
                          kDesktopLimit))
        << "the cursor shows while the button is held";
    // At rest turned, the button still held (a release while it moves would fling it).
    const Picture turned = StillCube(sway, "HEADLESS-2");
    ASSERT_FALSE(turned.Empty());
    EXPECT_FALSE(testsupport::Same(turned.pixels, second.pixels)) << "the cube rests turned";
    ASSERT_TRUE(sway.PointerRelease(1));
    EXPECT_TRUE(WaitUntil([&] { return LightPixels(sway.Screenshot("HEADLESS-1", true), x - 10, y - 10, 48) == 0; },
                          kDesktopLimit))
        << "the cursor hidden again";

    ASSERT_TRUE(sway.TypeKey("a"));
    ASSERT_TRUE(saver->WaitFor(30000)) << "still running after a key";
    EXPECT_EQ(saver->exitStatus, 0);
    EXPECT_EQ(saver->termSignal, 0);
    EXPECT_EQ(saver->Stderr(), "");
}

// Outputs of different shapes (16:9 beside 4:3; a portrait one, its mode 600x800, beside 16:9):
// each shows one cube in its own middle drawn for its own shape, so the cube's box has the same
// shape and the same share of its output's width on each (the view's frustum is as wide
// everywhere). Drawn with another output's aspect ratio, or the desktop's, it would be squeezed
// or stretched sideways.
struct ShapedDesk {
    std::vector<SwayOutput> outputs;
    const char* name;
};

void PrintTo(const ShapedDesk& d, std::ostream* out) { *out << d.name; }

class OutputsOfDifferentShapes : public ::testing::TestWithParam<ShapedDesk> {};

TEST_P(OutputsOfDifferentShapes, EachShowsACubeDrawnForItsOwnShape) {
    const ShapedDesk& desk = GetParam();
    START_SESSION(sway, desk.outputs, WithPointer());
    const std::vector<testsupport::SwayOutputState> outputs = sway.Outputs();
    ASSERT_EQ(outputs.size(), desk.outputs.size());
    auto saver = StartSaver(sway, outputs.front().name);
    StopTheSpin(sway, outputs.front().rect.width / 2, outputs.front().rect.height / 2);
    std::vector<Picture> pictures;
    for (const auto& o : outputs) {
        pictures.push_back(StillCube(sway, o.name));
        ExpectOnlyTheSaver(pictures.back(), o.name);
        ASSERT_FALSE(pictures.back().Empty()) << o.name;
    }
    const BrightArea first = testsupport::Measure(pictures[0].pixels, pictures[0].width);
    const double shape = double(first.right - first.left + 1) / (first.bottom - first.top + 1);
    const double share = double(first.right - first.left + 1) / pictures[0].width;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(outputs[i].name + " " + std::to_string(pictures[i].width) + "x" + std::to_string(pictures[i].height));
        const BrightArea cube = testsupport::Measure(pictures[i].pixels, pictures[i].width);
        EXPECT_NEAR(double(cube.right - cube.left + 1) / (cube.bottom - cube.top + 1), shape, 0.03)
            << cube.Describe() << " / " << first.Describe();
        EXPECT_NEAR(double(cube.right - cube.left + 1) / pictures[i].width, share, 0.02) << cube.Describe();
    }
    ASSERT_TRUE(sway.TypeKey("a"));
    ASSERT_TRUE(saver->WaitFor(30000)) << "still running after a key";
    EXPECT_EQ(saver->exitStatus, 0);
    EXPECT_EQ(saver->Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(SaverOnSway, OutputsOfDifferentShapes,
                         ::testing::Values(ShapedDesk{{{960, 540}, {640, 480}}, "WideBesideFourThree"},
                                           ShapedDesk{{{600, 800}, {960, 540}}, "PortraitBesideWide"}),
                         [](const ::testing::TestParamInfo<ShapedDesk>& info) { return std::string(info.param.name); });

// An idle daemon ends the saver with a signal: each ends it cleanly, status 0.
TEST(SaverOnSway, TerminationSignalsEndItWithStatusZero) {
    START_SESSION(sway, {{640, 480}}, WithPointer());
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        auto saver = StartSaver(sway, "HEADLESS-1");
        ASSERT_EQ(kill(saver->Pid(), signal), 0);
        ASSERT_TRUE(saver->WaitFor(30000));
        EXPECT_EQ(saver->exitStatus, 0);
        EXPECT_EQ(saver->termSignal, 0);
        EXPECT_EQ(saver->Stderr(), "");
    }
}

// The compositor going away under the saver ends it through its loop: status 0, one line, no core.
TEST(SaverOnSway, TheCompositorGoneEndsItQuietly) {
    if (auto why = SwaySession::Missing(); !why.empty()) GTEST_SKIP() << why;
    auto sway = std::make_unique<SwaySession>(std::vector<SwayOutput>{{640, 480}}, WithPointer());
    ASSERT_TRUE(sway->Ready()) << sway->Log();
    auto saver = StartSaver(*sway, "HEADLESS-1");
    ASSERT_TRUE(saver->Running()) << saver->Stderr();
    sway.reset();
    ASSERT_TRUE(saver->WaitFor(30000)) << "still running without a compositor";
    EXPECT_EQ(saver->termSignal, 0);
    EXPECT_EQ(saver->exitStatus, 0);
    EXPECT_EQ(saver->Stderr(), "lumiko: lost the connection to the Wayland compositor\n");
}

// A key binding of sway's pressed over the saver (Mod4+Return, whose command would run over any
// window) is the saver's key, as any other: it ends the saver with status 0 and runs nothing.
// Pressed again once the saver is gone, it runs, once.
TEST(SaverOnSway, ABindingPressedOverItEndsItAndRunsNothing) {
    START_SESSION(sway, {{640, 480}}, SwaySession::Options());
    testsupport::TempDir folder;
    ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);  // sway runs the command as its own user
    const std::string ran = folder / "ran";
    ASSERT_TRUE(sway.Msg("bindsym Mod4+Return exec sh -c 'echo ran >> " + ran + "'").ok);
    auto lines = [&] {
        std::ifstream file(ran);
        int count = 0;
        for (std::string line; std::getline(file, line);) ++count;
        return count;
    };
    auto saver = StartSaver(sway, "HEADLESS-1");
    ASSERT_TRUE(sway.TypeKeyWith("logo", "Return"));
    ASSERT_TRUE(saver->WaitFor(30000)) << "still running after the binding's key (it ran "
                                       << lines() << " times)";
    EXPECT_EQ(saver->exitStatus, 0);
    EXPECT_EQ(saver->Stderr(), "");
    ASSERT_TRUE(sway.TypeKeyWith("logo", "Return"));
    EXPECT_TRUE(WaitUntil([&] { return lines() > 0; }, kDesktopLimit)) << "the binding never runs";
    EXPECT_EQ(lines(), 1) << "the binding ran over the saver too";
}

// A saver whose main thread stalls (stopped by itself, as in a driver call that never returns,
// while the rest of the process runs) ends by itself within a few seconds, and a lock started then
// shows on every output.
TEST(SaverOnSway, AStalledSaverEndsByItselfAndALockThenShows) {
    if (std::system("command -v swaylock >/dev/null") != 0) GTEST_SKIP() << "swaylock is not installed";
    START_SESSION(sway, {{800, 600}}, WithPointer());
    auto saver = StartSaver(sway, "HEADLESS-1");
    ASSERT_NO_FATAL_FAILURE(testsupport::StallAndSeeItEnd(*saver));
    auto lock = sway.Start({"/usr/bin/swaylock", "-c", "00ff00"});
    EXPECT_TRUE(WaitUntil([&] {
        const Picture p = sway.Screenshot("HEADLESS-1");
        if (p.Empty() || !lock->Running()) return !lock->Running();
        for (const Rgb& pixel : p.pixels)
            if (!IsColour(pixel, 0x00FF00)) return false;
        return true;
    }, kDesktopLimit)) << "the lock's colour on the output";
    EXPECT_TRUE(lock->Running()) << lock->Stderr();
}

// F1 shows the about box above the saver, and the cursor with it; Enter closes it, the cursor hides
// again, and the saver goes on.
TEST(SaverOnSway, F1ShowsTheAboutBoxAboveTheSaverAndEnterClosesIt) {
    START_SESSION(sway, {{1024, 768}}, WithPointer());
    auto saver = StartSaver(sway, "HEADLESS-1");
    ASSERT_TRUE(sway.TypeKey("F1"));
    Picture withBox;
    ASSERT_TRUE(WaitUntil([&] {
        withBox = sway.Screenshot("HEADLESS-1");
        return BoxPixels(withBox) > 240L * 100;
    }, kDesktopLimit)) << "no box shown; " << saver->Stderr();
    // Above the saver: its room and cube still around the box, no background anywhere.
    EXPECT_TRUE(IsColour(withBox.At(5, 5), 0x000000));
    EXPECT_TRUE(testsupport::FindColour(withBox.pixels, withBox.width, testsupport::kSwayBackground,
                                        {{0, 0, withBox.width, withBox.height}})
                    .Nowhere());
    // While the box is open the cursor shows, over the saver as over the box (the program shows it
    // for the box, and the cursor is one for all its windows, as on X11 and Windows).
    ASSERT_TRUE(sway.PointerMoveTo(40, 40));
    EXPECT_TRUE(WaitUntil([&] { return LightPixels(sway.Screenshot("HEADLESS-1", true), 30, 30, 48) > 0; }, kDesktopLimit))
        << "no cursor over the saver while the box is open";

    ASSERT_TRUE(sway.TypeKey("Return"));
    EXPECT_TRUE(WaitUntil([&] { return BoxPixels(sway.Screenshot("HEADLESS-1")) == 0; }, kDesktopLimit)) << "the box stays";
    EXPECT_TRUE(WaitUntil([&] { return LightPixels(sway.Screenshot("HEADLESS-1", true), 30, 30, 48) == 0; }, kDesktopLimit))
        << "the cursor still shows over the saver after the box";
    StopTheSpin(sway, 512, 384);
    const Picture after = StillCube(sway, "HEADLESS-1");
    ASSERT_TRUE(saver->Running()) << "the saver ended with the box: " << saver->Stderr();
    ExpectOnlyTheSaver(after, "after the box");

    ASSERT_TRUE(sway.TypeKey("Escape"));
    ASSERT_TRUE(saver->WaitFor(30000));
    EXPECT_EQ(saver->exitStatus, 0);
}

// An output plugged in while the saver runs gets its own cube.
TEST(SaverOnSway, AnOutputAddedWhileItRunsGetsItsCube) {
    START_SESSION(sway, {{1024, 768}}, WithPointer());
    auto saver = StartSaver(sway, "HEADLESS-1");
    StopTheSpin(sway, 512, 384);
    ASSERT_FALSE(StillCube(sway, "HEADLESS-1").Empty());
    const std::string added = sway.AddOutput(800, 600);
    ASSERT_FALSE(added.empty());
    ExpectOnlyTheSaver(StillCube(sway, added), "the added output");
    ExpectOnlyTheSaver(StillCube(sway, "HEADLESS-1"), "the first output");
    ASSERT_TRUE(saver->Running());
}

// The left one of two outputs unplugged while the saver runs: the desktop shrinks to the other
// output, which moves to its left edge, and that output still shows one whole cube drawn for its
// own shape, nothing of the background; the saver goes on without a word, and a key still ends it.
TEST(SaverOnSway, AnOutputUnpluggedWhileItRunsLeavesTheOtherCovered) {
    SwaySession::Options options = WithPointer();
    options.unpluggable = true;
    START_SESSION(sway, {{1024, 768}, {800, 600}}, options);
    const std::vector<testsupport::SwayOutputState> outputs = sway.Outputs();
    ASSERT_EQ(outputs.size(), 2u);
    const std::string left = outputs[0].name, right = outputs[1].name;
    auto saver = StartSaver(sway, right);
    StopTheSpin(sway, 1024 + 400, 300);
    const Picture before = StillCube(sway, right);
    ExpectOnlyTheSaver(before, "before");
    ASSERT_FALSE(StillCube(sway, left).Empty());

    std::string why;
    ASSERT_TRUE(sway.RemoveOutput(left, &why)) << why;
    const Picture after = StillCube(sway, right);
    ExpectOnlyTheSaver(after, "after the left output went");
    ASSERT_FALSE(before.Empty() || after.Empty());
    // Still drawn for 800x600, not for the desktop of both (1824x768) nor squeezed.
    const BrightArea a = testsupport::Measure(before.pixels, before.width);
    const BrightArea b = testsupport::Measure(after.pixels, after.width);
    EXPECT_NEAR(double(b.right - b.left) / (b.bottom - b.top), double(a.right - a.left) / (a.bottom - a.top), 0.03)
        << a.Describe() << " / " << b.Describe();
    ASSERT_TRUE(saver->Running()) << saver->Stderr();

    ASSERT_TRUE(sway.TypeKey("a"));
    ASSERT_TRUE(saver->WaitFor(30000)) << "still running after a key";
    EXPECT_EQ(saver->exitStatus, 0);
    EXPECT_EQ(saver->termSignal, 0);
    EXPECT_EQ(saver->Stderr(), "");
}

// The only output unplugged and another plugged in while the saver runs (a laptop's lid closed on
// its one external monitor, a monitor switched off and on): the new output gets a buffer and the
// saver goes on drawing there, one whole cube on it, and a key still ends it.
TEST(SaverOnSway, TheOnlyOutputUnpluggedAndAnotherPluggedInGetsTheSaver) {
    SwaySession::Options options = WithPointer();
    options.unpluggable = true;
    START_SESSION(sway, {{800, 600}}, options);
    const std::string first = sway.Outputs().front().name;
    auto saver = StartSaver(sway, first);
    std::string why;
    ASSERT_TRUE(sway.RemoveOutput(first, &why)) << why;
    const std::string second = sway.AddOutput(800, 600);
    ASSERT_FALSE(second.empty());
    Picture shown;
    ASSERT_TRUE(WaitUntil([&] {
        shown = sway.Screenshot(second);
        return !shown.Empty() && !IsColour(shown.At(400, 300), testsupport::kSwayBackground);
    }, kDesktopLimit)) << "the new output shows the desktop; " << saver->Stderr();
    // Frames keep coming: the start-up spin goes on.
    EXPECT_TRUE(WaitUntil([&] { return !testsupport::Same(sway.Screenshot(second).pixels, shown.pixels); }, kDesktopLimit))
        << "the saver drew once and stopped";
    StopTheSpin(sway, 400, 300);
    ExpectOnlyTheSaver(StillCube(sway, second), "the output plugged in");
    ASSERT_TRUE(saver->Running()) << saver->Stderr();
    ASSERT_TRUE(sway.TypeKey("a"));
    ASSERT_TRUE(saver->WaitFor(30000)) << "still running after a key";
    EXPECT_EQ(saver->exitStatus, 0);
    EXPECT_EQ(saver->Stderr(), "");
}

// The about box over the saver on an output of 1280x960 at scale 2 is drawn for its pixels: twice
// as wide and as high as on an output of 640x480 at scale 1 (the same logical size), its text
// finer than there (thinner rims per glyph), not the box at 1 with each pixel doubled, which is
// what sway shows of a box drawn without the scale read. (The saver's own picture is the same
// whether or not the scale is read: ScaledOutput.)
Picture AboutBoxOn(const SwayOutput& output) {
    SwaySession sway({output}, WithPointer());
    if (!sway.Ready()) {
        ADD_FAILURE() << sway.Log();
        return {};
    }
    auto saver = StartSaver(sway, "HEADLESS-1");
    if (!sway.TypeKey("F1")) return {};
    Picture box;
    const Image still = testsupport::WaitUntilStill(
        [&] {
            box = testsupport::CutOutBox(sway.Screenshot("HEADLESS-1"));
            return box.pixels;
        },
        kDesktopLimit, [&](const Image& image) { return !image.empty(); });
    EXPECT_FALSE(still.empty()) << "no about box; " << saver->Stderr();
    sway.TypeKey("Return");
    sway.TypeKey("Escape");
    EXPECT_TRUE(saver->WaitFor(30000));
    return still.empty() ? Picture{} : box;
}

TEST(SaverOnSway, AtScaleTwoTheAboutBoxIsDrawnForTheOutputsPixels) {
    if (auto why = SwaySession::Missing(); !why.empty()) GTEST_SKIP() << why;
    const Picture at1 = AboutBoxOn({640, 480});
    const Picture at2 = AboutBoxOn({1280, 960, 2});
    ASSERT_FALSE(at1.Empty() || at2.Empty());
    EXPECT_EQ(at2.width, 2 * at1.width);
    EXPECT_EQ(at2.height, 2 * at1.height);
    const double sharp = testsupport::RimPerInk(at2, testsupport::kBoxFrame);
    const double reference = testsupport::RimPerInk(at1, testsupport::kBoxFrame);
    std::printf("about box at scale 2: rim per ink %.3f (at 1: %.3f)\n", sharp, reference);
    EXPECT_LT(sharp, reference * 0.75) << "no finer than at scale 1";
    long doubled = 0;
    for (int y = 0; y < at2.height && y / 2 < at1.height; ++y)
        for (int x = 0; x < at2.width && x / 2 < at1.width; ++x) {
            const testsupport::Rgb& p = at2.At(x, y);
            const testsupport::Rgb& q = at1.At(x / 2, y / 2);
            doubled += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= 24;
        }
    std::printf("pixels as at scale 1 doubled: %ld of %ld\n", doubled, at2.width * static_cast<long>(at2.height));
    EXPECT_LT(doubled, at2.width * static_cast<long>(at2.height) * 99 / 100) << "the box at 1 with its pixels doubled";
}

// An output made smaller than one logical pixel while the saver runs (its mode 1x1 or 1x768 at
// scale 2, which sway lays out 0 wide and configures the saver's surface there 0 wide): the saver
// goes on, the other output still shows its own cube, the output given its mode back gets its cube
// again, and a key ends the saver quietly.
struct Degenerate {
    const char* mode;
    const char* name;
};

void PrintTo(const Degenerate& d, std::ostream* out) { *out << d.mode << " at scale 2"; }

class DegenerateOutput : public ::testing::TestWithParam<Degenerate> {};

TEST_P(DegenerateOutput, LeavesTheOtherOutputCovered) {
    START_SESSION(sway, {{1024, 768}, {800, 600, 2}}, WithPointer());
    auto saver = StartSaver(sway, "HEADLESS-2");
    const testsupport::SwayReply changed = sway.Msg(std::string("output HEADLESS-2 mode --custom ") + GetParam().mode + " scale 2");
    ASSERT_TRUE(changed.ok) << changed.reply;
    StopTheSpin(sway, 512, 384);
    const Picture other = StillCube(sway, "HEADLESS-1");
    ASSERT_TRUE(saver->Running()) << "ended with the degenerate output: " << saver->Stderr();
    ExpectOnlyTheSaver(other, "the other output");
    const testsupport::SwayReply back = sway.Msg("output HEADLESS-2 mode 800x600 scale 2");
    ASSERT_TRUE(back.ok) << back.reply;
    ExpectOnlyTheSaver(StillCube(sway, "HEADLESS-2"), "the output given its mode back");
    ASSERT_TRUE(sway.TypeKey("a"));
    ASSERT_TRUE(saver->WaitFor(30000)) << "still running after a key";
    EXPECT_EQ(saver->exitStatus, 0);
    EXPECT_EQ(saver->termSignal, 0);
    EXPECT_EQ(saver->Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(SaverOnSway, DegenerateOutput,
                         ::testing::Values(Degenerate{"1x1", "OnePixel"}, Degenerate{"1x768", "OnePixelWide"}),
                         [](const ::testing::TestParamInfo<Degenerate>& info) { return std::string(info.param.name); });

// An output at a scale above 1 beside one of the same pixels at scale 1: the saver draws it at its
// full pixels, so both show the same picture, edges as sharp and the cube as large. At 2 (512x384
// logical) the buffer's scale says so; at 1.5 (640x480 logical, sway announcing scale 2) the
// buffer is shown through a viewport. (Debian's sway rounds a fractional output's logical size
// down, so the mode is one that 1.5 divides: 1024x768 at 1.5 leaves a column no client can cover.)
struct Scaled {
    int width, height;
    double scale;
    const char* name;
};

void PrintTo(const Scaled& o, std::ostream* out) { *out << o.width << "x" << o.height << " at scale " << o.scale; }

class ScaledOutput : public ::testing::TestWithParam<Scaled> {};

TEST_P(ScaledOutput, IsDrawnAtItsFullPixels) {
    const Scaled& o = GetParam();
    START_SESSION(sway, {{o.width, o.height}, {o.width, o.height, o.scale}}, WithPointer());
    auto saver = StartSaver(sway, "HEADLESS-2");
    StopTheSpin(sway, o.width / 2, o.height / 2);
    const Picture one = StillCube(sway, "HEADLESS-1");
    const Picture two = StillCube(sway, "HEADLESS-2");
    ASSERT_FALSE(one.Empty() || two.Empty());
    EXPECT_EQ(two.width, o.width);
    EXPECT_EQ(two.height, o.height);
    ExpectOnlyTheSaver(two, "the scaled output");
    const BrightArea a = testsupport::Measure(one.pixels, one.width);
    const BrightArea b = testsupport::Measure(two.pixels, two.width);
    EXPECT_NEAR(b.pixels, a.pixels, a.pixels / 50) << a.Describe() << " / " << b.Describe();
    // Drawn at half the pixels and stretched, every edge and every line of the pictures on the
    // faces would be softened: thousands of pixels would differ.
    long differ = 0;
    for (std::size_t i = 0; i < one.pixels.size() && i < two.pixels.size(); ++i) {
        const Rgb& p = one.pixels[i];
        const Rgb& q = two.pixels[i];
        differ += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
    }
    EXPECT_LT(differ, a.pixels / 200) << "pixels that differ between the outputs";
    ASSERT_TRUE(saver->Running());
}

INSTANTIATE_TEST_SUITE_P(SaverOnSway, ScaledOutput,
                         ::testing::Values(Scaled{1024, 768, 2, "Two"}, Scaled{960, 720, 1.5, "OneAndAHalf"}),
                         [](const ::testing::TestParamInfo<Scaled>& info) { return std::string(info.param.name); });

}  // namespace
