// The Wayland harness against sway itself: the outputs it asks for are the ones sway reports and
// grim sees, scaled outputs are laid out in logical units, outputs come and go, and programs
// started in a session reach it and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Sway.h"

namespace testsupport {
namespace {

#define SKIP_WITHOUT_SWAY()                                                  \
    do {                                                                     \
        if (const std::string why = SwaySession::Missing(); !why.empty()) GTEST_SKIP() << why; \
    } while (0)

// Pixels of `colour` inside `area` of a picture, and of other colours.
struct Count {
    long colour = 0, other = 0;
};
Count CountColour(const Picture& picture, const Geometry& area, unsigned long colour) {
    Count count;
    const Rgb want{static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                   static_cast<int>(colour & 0xFF)};
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            const Rgb p = picture.At(x, y);
            (p.r == want.r && p.g == want.g && p.b == want.b ? count.colour : count.other)++;
        }
    return count;
}

std::string Describe(const std::vector<SwayOutputState>& outputs) {
    std::string text;
    for (const auto& o : outputs)
        text += o.name + " " + std::to_string(o.rect.x) + "," + std::to_string(o.rect.y) + " " +
                std::to_string(o.rect.width) + "x" + std::to_string(o.rect.height) + " scale " +
                std::to_string(o.scale) + "; ";
    return text;
}

struct LayoutCase {
    const char* name;
    std::vector<SwayOutput> outputs;
    std::vector<Geometry> logical;  // where sway must put each, in logical units
};

// Each output is reported at its logical place and size, and its own picture is its mode's size
// in one colour: the background, since nothing else is on it.
TEST(SwayHarness, OutputsAreLaidOutAsAskedAndShowTheBackground) {
    SKIP_WITHOUT_SWAY();
    const std::vector<LayoutCase> cases = {
        {"two sizes side by side", {{1024, 768}, {800, 600}}, {{0, 0, 1024, 768}, {1024, 0, 800, 600}}},
        {"scale 2 halves the logical size", {{1024, 768, 2}}, {{0, 0, 512, 384}}},
        {"a scaled output before another", {{800, 600, 2}, {640, 480}}, {{0, 0, 400, 300}, {400, 0, 640, 480}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        SwaySession sway(c.outputs);
        ASSERT_TRUE(sway.Ready()) << sway.Log();
        const std::vector<SwayOutputState> outputs = sway.Outputs();
        ASSERT_EQ(outputs.size(), c.outputs.size()) << Describe(outputs);
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            const Geometry& want = c.logical[i];
            const Geometry& got = outputs[i].rect;
            EXPECT_TRUE(got.x == want.x && got.y == want.y && got.width == want.width && got.height == want.height)
                << Describe(outputs);
            EXPECT_EQ(outputs[i].scale, c.outputs[i].scale);
            const Picture picture = sway.Screenshot(outputs[i].name);
            ASSERT_EQ(picture.width, c.outputs[i].width) << outputs[i].name;
            ASSERT_EQ(picture.height, c.outputs[i].height) << outputs[i].name;
            const Count count = CountColour(picture, {0, 0, picture.width, picture.height}, kSwayBackground);
            EXPECT_EQ(count.other, 0) << outputs[i].name << ": pixels not of the background";
        }
    }
}

// The picture of the whole layout puts each output where the layout has it: background inside
// every output, nothing outside (the corner below the shorter output).
TEST(SwayHarness, LayoutPictureHasTheOutputsInPlace) {
    SKIP_WITHOUT_SWAY();
    SwaySession sway({{1024, 768}, {800, 600}});
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    const Picture picture = sway.Screenshot();
    ASSERT_EQ(picture.width, 1824);
    ASSERT_EQ(picture.height, 768);
    for (const Geometry& inside : {Geometry{0, 0, 1024, 768}, Geometry{1024, 0, 800, 600}})
        EXPECT_EQ(CountColour(picture, inside, kSwayBackground).other, 0);
    EXPECT_EQ(CountColour(picture, {1024, 600, 800, 168}, kSwayBackground).colour, 0);
}

// An output added while sway runs is laid out right of the others at its logical size and drawn.
TEST(SwayHarness, AddedOutputIsSeen) {
    SKIP_WITHOUT_SWAY();
    SwaySession sway({{1024, 768}});
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    const std::string name = sway.AddOutput(1280, 720, 2);
    ASSERT_FALSE(name.empty()) << sway.Log();
    std::vector<SwayOutputState> outputs;
    ASSERT_TRUE(WaitUntil(
        [&] {
            outputs = sway.Outputs();
            return outputs.size() == 2 && outputs[1].name == name && outputs[1].rect.x == 1024 &&
                   outputs[1].rect.width == 640 && outputs[1].rect.height == 360;
        },
        std::chrono::seconds(30)))
        << Describe(outputs);
    Picture picture;
    EXPECT_TRUE(WaitUntil(
        [&] {
            picture = sway.Screenshot(name);
            return picture.width == 1280 && picture.height == 720 &&
                   CountColour(picture, {0, 0, 1280, 720}, kSwayBackground).other == 0;
        },
        std::chrono::seconds(30)));
}

// In an unpluggable session the outputs are the sizes asked for, side by side, and an unplugged
// output leaves the layout while the others stay, still drawn; one added after takes its place.
TEST(SwayHarness, RemovedOutputIsGone) {
    SKIP_WITHOUT_SWAY();
    SwaySession::Options unpluggable;
    unpluggable.unpluggable = true;
    SwaySession sway({{1024, 768}, {800, 600}}, unpluggable);
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    std::vector<SwayOutputState> outputs = sway.Outputs();
    ASSERT_EQ(outputs.size(), 2u) << Describe(outputs);
    EXPECT_TRUE(outputs[1].rect.x == 1024 && outputs[1].rect.width == 800 && outputs[1].rect.height == 600)
        << Describe(outputs);
    const std::string first = outputs[0].name, second = outputs[1].name;
    std::string why;
    ASSERT_TRUE(sway.RemoveOutput(second, &why)) << why;
    outputs = sway.Outputs();
    ASSERT_EQ(outputs.size(), 1u) << Describe(outputs);
    EXPECT_EQ(outputs[0].name, first);
    const Picture picture = sway.Screenshot(first);
    ASSERT_EQ(picture.width, 1024);
    EXPECT_EQ(CountColour(picture, {0, 0, 1024, 768}, kSwayBackground).other, 0);
    EXPECT_TRUE(sway.Screenshot(second).Empty()) << "grim still finds the unplugged output";

    const std::string added = sway.AddOutput(640, 480);
    ASSERT_FALSE(added.empty()) << sway.Log();
    Picture shown;
    long other = -1;
    EXPECT_TRUE(WaitUntil(
        [&] {
            shown = sway.Screenshot(added);
            other = shown.Empty() ? -1 : CountColour(shown, {0, 0, shown.width, shown.height}, kSwayBackground).other;
            return shown.width == 640 && shown.height == 480 && other == 0;
        },
        std::chrono::seconds(30)))
        << added << " shows " << shown.width << "x" << shown.height << ", " << other << " pixels not the background; "
        << Describe(sway.Outputs());
}

// The bar covers the top of every output, and only the top.
TEST(SwayHarness, BarShowsAtTheTopOfEachOutput) {
    SKIP_WITHOUT_SWAY();
    SwaySession sway({{1024, 768}, {800, 600}}, SwaySession::Options{true});
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    for (const SwayOutputState& output : sway.Outputs()) {
        const Picture picture = sway.Screenshot(output.name);
        ASSERT_FALSE(picture.Empty());
        EXPECT_EQ(CountColour(picture, {0, 0, picture.width, 4}, kSwayBackground).colour, 0) << output.name;
        EXPECT_EQ(CountColour(picture, {0, picture.height / 2, picture.width, picture.height / 2}, kSwayBackground).other,
                  0)
            << output.name;
    }
}

// A program started in the session reaches its Wayland socket and its IPC socket, and has no X
// display to fall back on.
TEST(SwayHarness, ProgramsStartedInTheSessionReachIt) {
    SKIP_WITHOUT_SWAY();
    SwaySession sway({{640, 480}});
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    auto program = sway.Start({"/bin/sh", "-c",
                               "test -z \"$DISPLAY\" && test -S \"$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY\" && "
                               "swaymsg -t get_version >/dev/null"});
    ASSERT_TRUE(program->WaitFor(60000));
    EXPECT_EQ(program->exitStatus, 0) << program->Stderr();
}

}  // namespace
}  // namespace testsupport
