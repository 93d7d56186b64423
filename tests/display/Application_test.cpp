// The application object on a real X server: message boxes (texts, captions, the nested loop that
// keeps timers ticking) and the cursor counter. The loop's own rules are the backend contract's
// cases (tests/contract/).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>

#include "platform/forms/Application.h"
#include "platform/forms/Timer.h"
#include "platform/contract/Windowing.h"
#include "resources/Product.h"
#include "support/TestSupport.h"

namespace {

using namespace std::chrono_literals;

// Someone at the screen: reads the box with this caption and closes it once `until` holds (or
// has not come true in a long while).
std::future<std::string> DismissBox(const std::string& caption, std::function<bool()> until = [] { return true; }) {
    return std::async(std::launch::async, [caption, until] {
        Window box = testsupport::WaitForWindowByName(caption, 30000);
        if (!box) return std::string("<no box>");
        std::string text = testsupport::Utf8Property(box, testsupport::kMessageTextProperty.c_str());
        testsupport::WaitUntil(until, 30s);
        testsupport::CloseWindow(box);
        return text;
    });
}

class ApplicationObject : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::EnsureApplication();
        plat::Application->ProcessMessages();
    }
};

TEST_F(ApplicationObject, MessageBoxShowsPolishTextAndCaption) {
    // "Zażółć gęślą jaźń" and the capitals, in Windows-1250.
    const std::string text = "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1\n\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";
    const std::string caption = "Pr\xF3" "ba \xA3\xF3" "d\x9F";
    auto reader = DismissBox("Próba Łódź");
    EXPECT_EQ(plat::Application->MessageBox(text, caption, MB_OK), IDOK);
    EXPECT_EQ(reader.get(), "Zażółć gęślą jaźń\nĄĆĘŁŃÓŚŹŻ");
}

TEST_F(ApplicationObject, ExceptionDisplayShowsTheMessageUnderTheTitle) {
    auto reader = DismissBox(LUMIKO_PRODUCT_TITLE);
    plat::Application->ShowException(plat::Exception("Co\x9C posz\xB3o nie tak"));
    EXPECT_EQ(reader.get(), "Coś poszło nie tak.");
}

TEST_F(ApplicationObject, TimersKeepTickingInsideAMessageBox) {
    plat::TTimer timer(nullptr);
    timer.SetInterval(20);
    std::atomic<int> ticks{0};
    timer.OnTimer = [&](plat::TObject*) { ++ticks; };
    timer.SetEnabled(true);
    auto reader = DismissBox("Tick", [&] { return ticks >= 10; });
    plat::Application->MessageBox("Tick tock", "Tick", MB_OK);
    reader.get();
    EXPECT_GE(ticks, 10);
}

TEST_F(ApplicationObject, CursorCounterPairsUp) {
    int start = plat::ShowCursor(true) - 1;
    EXPECT_EQ(plat::ShowCursor(false), start);
    EXPECT_EQ(plat::ShowCursor(false), start - 1);
    EXPECT_EQ(plat::ShowCursor(true), start);
}

}  // namespace
