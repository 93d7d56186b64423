// The program's start-up from outside: which command lines open which window, the version box,
// and the clean ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/TempDir.h"
#include "platform/system/Text.h"
#include "resources/Product.h"
#include "support/ScreenPictures.h"
#include "support/TestSupport.h"
#include "support/XServers.h"

#include <X11/Xatom.h>

namespace {

using testsupport::Process;
using namespace std::chrono_literals;

const std::string kTitle = LUMIKO_PRODUCT_TITLE;
std::string VersionText() {
    return plat::Cp1250ToUtf8(LUMIKO_PRODUCT_TITLE "\nWersja 1.0.0.8\n" LUMIKO_PRODUCT_AUTHOR "\n\ne-mail: " LUMIKO_PRODUCT_EMAIL
                              "\nWWW: " LUMIKO_PRODUCT_WEB);
}

std::vector<std::string> Command(std::vector<std::string> args) {
    args.insert(args.begin(), LUMIKO_BINARY);
    return args;
}

class Startup : public ::testing::TestWithParam<std::vector<std::string>> {};

// Configure mode: no parameter, /c, or /c with a settings-window handle as some hosts pass it.
TEST_P(Startup, ShowsTheVersionBoxAndEndsWhenItIsDismissed) {
    Process lumiko(Command(GetParam()));
    Window box = testsupport::WaitForWindowByName(kTitle, 30000);
    ASSERT_NE(box, 0u) << lumiko.Stderr();
    EXPECT_EQ(testsupport::Utf8Property(box, testsupport::kMessageTextProperty.c_str()), VersionText());
    // The box takes the keyboard focus once it is mapped: the key goes to it.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return testsupport::FocusedWindow() == box; }, 30s));
    EXPECT_EQ(testsupport::Xdotool("key Return"), 0);
    ASSERT_TRUE(lumiko.WaitFor(30000));
    EXPECT_EQ(lumiko.exitStatus, 0);
}

INSTANTIATE_TEST_SUITE_P(ConfigureMode, Startup,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"/c"},
                                           std::vector<std::string>{"/C:1234"},
                                           std::vector<std::string>{"/c", "1234"}));

class SaverSwitch : public ::testing::TestWithParam<std::string> {};

// Only the first two characters count, in either case: all of these start the saver.
TEST_P(SaverSwitch, StartsTheSaver) {
    Process lumiko(Command({GetParam()}));
    Window saver = testsupport::WaitForWindowByClass(testsupport::kProgramInstance, 30000);
    ASSERT_NE(saver, 0u) << lumiko.Stderr();
    testsupport::CloseWindow(saver);
    ASSERT_TRUE(lumiko.WaitFor(30000));
    EXPECT_EQ(lumiko.exitStatus, 0);
}

INSTANTIATE_TEST_SUITE_P(RunModes, SaverSwitch, ::testing::Values("/s", "/S", "/scr", "/s:123"));

// The version box at the desktop's scale, as toolkits take it: Xft.dpi in the root window's
// resources (what xrdb sets). At 192 it is twice its size at 96 in pixels, its text is drawn for
// them (as sharp as at 96, where the box at 96 enlarged is several times softer), and a click
// on its OK button closes it.
TEST(VersionBoxScale, FollowsTheDesktopsXftDpi) {
    testsupport::XServer server(testsupport::XServer::Xvfb("1024x768x24"));
    ASSERT_TRUE(server.Started()) << "Xvfb did not start: " << server.Log();
    testsupport::OnServer on(server.Display());
    ASSERT_TRUE(on.Open());
    Display* d = testsupport::TestDisplay();
    const struct {
        const char* resources;
        int scale;
    } cases[] = {{"Xft.dpi:\t96\nXft.antialias:\t1\n", 1}, {"Xft.antialias:\t1\nXft.dpi:\t192\n", 2}};
    testsupport::Picture boxes[2];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resources);
        const std::string resources = c.resources;
        XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
        XSync(d, False);
        Process lumiko({LUMIKO_BINARY, "/c"});
        const Window box = testsupport::WaitForWindowByName(kTitle, 30000);
        ASSERT_NE(box, 0u) << lumiko.Stderr();
        const testsupport::Geometry g = testsupport::RootGeometry(box);
        testsupport::Picture& shown = boxes[c.scale - 1];
        shown = {g.width, g.height, {}};
        shown.pixels = testsupport::WaitUntilStill([&] { return testsupport::GrabScreen(g.x, g.y, g.width, g.height); },
                                                   30s, [](const testsupport::Image&) { return true; });
        ASSERT_FALSE(shown.Empty()) << "the box never held still";
        ASSERT_TRUE(testsupport::WaitUntil([&] { return testsupport::FocusedWindow() == box; }, 30s));
        // Closed with Return at 96, at 192 with a click on the OK button's middle: 30 logical
        // pixels above the box's bottom edge (its margin and half the button's height).
        const std::string click = "mousemove " + std::to_string(g.x + g.width / 2) + " " +
                                  std::to_string(g.y + g.height - 30 * c.scale) + " click 1";
        EXPECT_EQ(testsupport::Xdotool(c.scale == 1 ? "key Return" : click), 0);
        ASSERT_TRUE(lumiko.WaitFor(30000));
        EXPECT_EQ(lumiko.exitStatus, 0) << lumiko.Stderr();
    }
    const testsupport::Picture &at96 = boxes[0], &at192 = boxes[1];
    EXPECT_EQ(at192.width, 2 * at96.width);
    EXPECT_EQ(at192.height, 2 * at96.height);
    constexpr unsigned long kFrame = 0x7A7A7A;
    const double sharp = testsupport::RimPerInk(at192, kFrame), reference = testsupport::RimPerInk(at96, kFrame),
                 soft = testsupport::RimPerInk(testsupport::Enlarged(at96, at192.width, at192.height), kFrame);
    std::printf("version box %dx%d at 96 dpi, %dx%d at 192; rim per ink %.3f at 192 (at 96: %.3f, enlarged: %.3f)\n",
                at96.width, at96.height, at192.width, at192.height, sharp, reference, soft);
    EXPECT_LT(sharp, reference * 1.25) << "at 192 dpi: " << sharp << ", at 96: " << reference;
    EXPECT_GT(soft, sharp * 2) << "enlarged: " << soft << ", drawn at 192 dpi: " << sharp;
}

// Anything else ends at once with 0 and shows nothing: the table of bad command lines
// (BadCommandLines).

// No display set, and one whose server is not there (a socket path in a folder of the test's own,
// so no real server can be behind it).
TEST(StartupWithoutDisplay, SaysSoOnStderr) {
    testsupport::TempDir dir;
    const std::vector<std::string> settings[] = {{"-u", "DISPLAY"}, {"DISPLAY=" + (dir / "X0")}};
    for (const auto& setting : settings) {
        SCOPED_TRACE(setting.back());
        std::vector<std::string> argv{"/usr/bin/env"};
        argv.insert(argv.end(), setting.begin(), setting.end());
        argv.insert(argv.end(), {LUMIKO_BINARY, "/s"});
        Process lumiko(argv);
        ASSERT_TRUE(lumiko.WaitFor(30000));
        EXPECT_EQ(lumiko.exitStatus, 1);
        EXPECT_NE(lumiko.Stderr().find("cannot open the X display"), std::string::npos) << lumiko.Stderr();
    }
}

}  // namespace
