// The program's start-up from outside: which command lines open which window, the version box,
// and the clean ends.
#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"
#include "platform/system/Text.h"
#include "resources/Product.h"
#include "support/TestSupport.h"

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

// Anything else ends at once with 0 and shows nothing: the table of bad command lines
// (Robustness_test.cpp).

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
