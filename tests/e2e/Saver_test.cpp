// The saver from outside: full screen, the cube fading in and turning, the about box on F1, and
// the keys that end it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/system/Text.h"
#include "resources/Product.h"
#include "support/TestSupport.h"

namespace {

using testsupport::Process;
using testsupport::Rgb;
using namespace std::chrono_literals;

int ScreenWidth() { return DisplayWidth(testsupport::TestDisplay(), DefaultScreen(testsupport::TestDisplay())); }
int ScreenHeight() { return DisplayHeight(testsupport::TestDisplay(), DefaultScreen(testsupport::TestDisplay())); }

long Brightness(const std::vector<Rgb>& pixels) {
    long sum = 0;
    for (const Rgb& p : pixels) sum += p.r + p.g + p.b;
    return sum;
}

// Whether some pixel of `after` is darker than it was in `before`. The fade only ever brightens
// (every light and the ambient level grow with it), so only the cube turning darkens a pixel: an
// edge moving off it leaves the black background there.
bool SomePixelDarkened(const std::vector<Rgb>& before, const std::vector<Rgb>& after) {
    if (before.size() != after.size()) return false;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (after[i].r + after[i].g + after[i].b < before[i].r + before[i].g + before[i].b) return true;
    return false;
}

class Saver : public ::testing::Test {
protected:
    void SetUp() override {
        lumiko_ = std::make_unique<Process>(std::vector<std::string>{LUMIKO_BINARY, "/s"});
        window_ = testsupport::WaitForWindowByClass(testsupport::kProgramInstance, 30000);
        ASSERT_NE(window_, 0u) << lumiko_->Stderr();
        // The saver takes the keyboard focus once it has its window: keys typed now reach it.
        ASSERT_TRUE(testsupport::WaitUntil([this] { return testsupport::FocusedWindow() == window_; }, 30s))
            << "the saver never took the keyboard focus";
    }
    void TearDown() override {
        if (lumiko_->Running()) testsupport::CloseWindow(window_);
        lumiko_->WaitFor(30000);
    }
    // Ends the saver with a key and checks it goes with status 0. (How soon is measured, not
    // asserted: a loaded machine may take its time.)
    void ExpectKeyEnds(const std::string& key) {
        auto start = std::chrono::steady_clock::now();
        testsupport::Xdotool("key " + key);
        ASSERT_TRUE(lumiko_->WaitFor(30000)) << key;
        RecordProperty("end_ms_after_" + key, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                   std::chrono::steady_clock::now() - start)
                                                                   .count()));
        EXPECT_EQ(lumiko_->exitStatus, 0);
        EXPECT_EQ(lumiko_->termSignal, 0);
    }
    // F1 opens the about box; keys typed before it have been handled by then. Return closes it.
    void OpenAndCloseTheAboutBox() {
        testsupport::Xdotool("key F1");
        Window about = testsupport::WaitForWindowByName(LUMIKO_PRODUCT_NAME, 30000);
        ASSERT_NE(about, 0u) << "no about box";
        ASSERT_TRUE(testsupport::WaitUntil([&] { return testsupport::FocusedWindow() == about; }, 30s));
        testsupport::Xdotool("key Return");
        EXPECT_TRUE(testsupport::WaitUntil([] { return !testsupport::WaitForWindowByName(LUMIKO_PRODUCT_NAME, 0); }, 30s));
        ASSERT_TRUE(testsupport::WaitUntil([this] { return testsupport::FocusedWindow() == window_; }, 30s));
    }
    std::vector<Rgb> Middle() {
        return testsupport::GrabScreen(ScreenWidth() / 2 - 150, ScreenHeight() / 2 - 150, 300, 300);
    }
    std::unique_ptr<Process> lumiko_;
    Window window_ = 0;
};

TEST_F(Saver, CoversTheScreenFadesInAndTurnsBehindTheAboutBox) {
    testsupport::Geometry g = testsupport::RootGeometry(window_);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_EQ(g.width, ScreenWidth());
    EXPECT_EQ(g.height, ScreenHeight());
    long early = Brightness(Middle());

    // The lights take about ten seconds to fade in.
    const long wanted = early * 3 + 300 * 300 * 20;
    long brightness = 0;
    EXPECT_TRUE(testsupport::WaitUntil([&] { return (brightness = Brightness(Middle())) > wanted; }, 60s))
        << "the cube brightens as the lights fade in: " << brightness << ", not above " << wanted;
    Rgb corner = testsupport::PixelAt(2, 2);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
    testsupport::SaveScreenshot(std::string(LUMIKO_BUILD_DIR) + "/saver.png");

    testsupport::Xdotool("key F1");
    Window about = testsupport::WaitForWindowByName(LUMIKO_PRODUCT_NAME, 30000);
    ASSERT_NE(about, 0u);
    std::string text = testsupport::Utf8Property(about, testsupport::kMessageTextProperty.c_str());
    // The product's lines around the two version lines, whose strings depend on the GL at hand.
    const std::string head = plat::Cp1250ToUtf8(LUMIKO_PRODUCT_TITLE " " LUMIKO_PRODUCT_COPYRIGHT "\n\nOpenGL, wersja ");
    const std::string tail = plat::Cp1250ToUtf8("\n\ne-mail: " LUMIKO_PRODUCT_EMAIL "\n" LUMIKO_PRODUCT_WEB);
    EXPECT_EQ(text.substr(0, head.size()), head) << text;
    EXPECT_NE(text.find("\nGLU, wersja "), std::string::npos) << text;
    EXPECT_TRUE(text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0) << text;
    // The cube keeps turning behind the box: in the strip across its top edge, above the box, a
    // pixel gets darker, which the lights still fading in never do.
    const testsupport::Geometry box = testsupport::RootGeometry(about);
    const int stripBottom = std::min(box.y, ScreenHeight() / 2 - 20);
    auto strip = [&] { return testsupport::GrabScreen(ScreenWidth() / 2 - 200, stripBottom - 60, 400, 60); };
    auto before = strip();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return SomePixelDarkened(before, strip()); }, 30s))
        << "the cube stood still behind the about box";
    testsupport::SaveScreenshot(std::string(LUMIKO_BUILD_DIR) + "/saver-about.png");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return testsupport::FocusedWindow() == about; }, 30s));
    testsupport::Xdotool("key Return");
    EXPECT_TRUE(testsupport::WaitUntil([] { return !testsupport::WaitForWindowByName(LUMIKO_PRODUCT_NAME, 0); }, 30s));
    EXPECT_TRUE(lumiko_->Running()) << "Return closes the box, not the saver";
    ASSERT_TRUE(testsupport::WaitUntil([this] { return testsupport::FocusedWindow() == window_; }, 30s));
    ExpectKeyEnds("Escape");
}

// Alt alone and with a letter are handled (the about box that F1 opens after them comes) and do
// not end the saver.
TEST_F(Saver, AltAndAltCombinationsDoNothing) {
    testsupport::Xdotool("key Alt_L");
    testsupport::Xdotool("key alt+x");
    OpenAndCloseTheAboutBox();
    EXPECT_TRUE(lumiko_->Running());
    ExpectKeyEnds("space");
}

TEST_F(Saver, ALetterEndsIt) { ExpectKeyEnds("q"); }

TEST_F(Saver, ShiftEndsIt) { ExpectKeyEnds("Shift_L"); }

TEST_F(Saver, AWindowManagerCloseRequestEndsIt) {
    testsupport::CloseWindow(window_);
    ASSERT_TRUE(lumiko_->WaitFor(30000));
    EXPECT_EQ(lumiko_->exitStatus, 0);
}

}  // namespace
