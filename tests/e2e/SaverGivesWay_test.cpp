// Each rule by which the full-screen saver gives way to another client on X11, held by a case of
// its own (each fails when its rule alone is taken out). The other client is the test's own: a
// connection that asks for the input as screen lockers do (a refused grab retried for a second,
// as xsecurelock does), maps a window over the saver, or holds the input before the saver starts.
// A server without the RECORD extension shows that the saver holds no grabs where it cannot hear
// a locker ask for them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/Backdrop.h"
#include "support/ScreenPictures.h"
#include "support/TestSupport.h"
#include "support/WaitUntil.h"
#include "support/XServers.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Process;
using testsupport::WaitUntil;
using testsupport::XServer;

constexpr int kWidth = 800, kHeight = 600;

// Another client, on a connection of its own.
class Claimant {
public:
    Claimant() : d_(XOpenDisplay(nullptr)) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = 0x00FF00;
        window_ = XCreateWindow(d_, DefaultRootWindow(d_), 0, 0, kWidth, kHeight, 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    }
    ~Claimant() { XCloseDisplay(d_); }
    bool Open() const { return d_ != nullptr; }

    void MapOverEverything() {
        XMapRaised(d_, window_);
        XSync(d_, False);
    }
    // Asks for the keyboard and the pointer every 100 ms for a second at most, as xsecurelock does
    // (i3lock asks for about 2.7 s); true once it has both.
    bool GrabBothRetrying() {
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (GrabBoth()) return true;
            testsupport::SleepMs(100);
        }
        return false;
    }
    bool GrabBoth() {
        const int pointer = XGrabPointer(d_, DefaultRootWindow(d_), False, 0, GrabModeAsync, GrabModeAsync, None,
                                         None, CurrentTime);
        const int keyboard = XGrabKeyboard(d_, DefaultRootWindow(d_), False, GrabModeAsync, GrabModeAsync, CurrentTime);
        XSync(d_, False);
        return pointer == GrabSuccess && keyboard == GrabSuccess;
    }
    bool GrabKeyboard() {
        const bool got = XGrabKeyboard(d_, DefaultRootWindow(d_), False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
                         GrabSuccess;
        XSync(d_, False);
        return got;
    }
    bool GrabPointer() {
        const bool got = XGrabPointer(d_, DefaultRootWindow(d_), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                                      CurrentTime) == GrabSuccess;
        XSync(d_, False);
        return got;
    }
    // Takes the keyboard with the focus on nothing, all at once for every other client (the server
    // held meanwhile): the saver hears no grab, only that it lost the focus. Retried for a second.
    bool GrabKeyboardUnfocused() {
        for (int attempt = 0; attempt < 10; ++attempt) {
            XGrabServer(d_);
            XSetInputFocus(d_, None, RevertToNone, CurrentTime);
            const bool got =
                XGrabKeyboard(d_, DefaultRootWindow(d_), False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
            XUngrabServer(d_);
            XSync(d_, False);
            if (got) return true;
            testsupport::SleepMs(100);
        }
        return false;
    }

private:
    Display* d_;
    Window window_ = 0;
};

struct Case {
    std::string name;
    bool record;                              // the server has RECORD
    std::function<bool(Claimant&)> before;    // before the saver starts (false: given up)
    std::function<bool(Claimant&)> over;      // while the saver shows (false: given up)
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // Heard asking: the saver lets go, and the grab then taken ends it.
        {"AGrabAskedFor", true, nullptr, [](Claimant& c) { return c.GrabBothRetrying(); }},
        // Where the saver cannot hear requests (no RECORD) it holds nothing: the grab is granted
        // at once and ends it.
        {"AGrabWithoutRecord", false, nullptr, [](Claimant& c) { return c.GrabBothRetrying(); }},
        // The keyboard taken without the saver seeing a grab, then a window over it: covered while
        // the keyboard is held elsewhere, it ends.
        {"CoveredWhileTheKeyboardIsHeldElsewhere", true, nullptr,
         [](Claimant& c) {
             if (!c.GrabKeyboardUnfocused()) return false;
             c.MapOverEverything();
             return true;
         }},
        // A lock already up: the saver shows nothing and ends.
        {"TheKeyboardHeldBeforeItStarts", true, [](Claimant& c) { return c.GrabKeyboard(); }, nullptr},
        {"ThePointerHeldBeforeItStarts", true, [](Claimant& c) { return c.GrabPointer(); }, nullptr},
    };
    return cases;
}

class SaverGivesWay : public testing::TestWithParam<Case> {};

TEST_P(SaverGivesWay, AndEnds) {
    const Case& c = GetParam();
    std::vector<std::string> argv = XServer::Xvfb(std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24");
    if (!c.record) argv.insert(argv.end(), {"-extension", "RECORD"});
    XServer server(argv);
    ASSERT_TRUE(server.Started()) << server.Log();
    testsupport::OnServer on(server.Display());
    ASSERT_TRUE(on.Open());
    testsupport::Backdrop backdrop;
    Claimant claimant;
    ASSERT_TRUE(claimant.Open());
    Display* d = testsupport::TestDisplay();

    if (c.before) {
        ASSERT_TRUE(c.before(claimant));
        XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
        XSync(d, True);
    }
    Process saver({LUMIKO_BINARY, "/s"});
    if (c.over) {
        // Shown over the desk and drawn: it has taken the input.
        ASSERT_TRUE(WaitUntil([&] {
            const testsupport::Image screen = testsupport::GrabScreen(0, 0, kWidth, kHeight);
            return testsupport::FindColour(screen, kWidth, backdrop.Colour(), {{0, 0, kWidth, kHeight}}).Nowhere() &&
                   testsupport::MeasureArea(screen, kWidth, {0, 0, kWidth, kHeight}).pixels > 1000;
        }, 90s)) << saver.Stderr();
        ASSERT_TRUE(c.over(claimant)) << "the saver kept the input";
    }
    ASSERT_TRUE(saver.WaitFor(30000)) << "the saver did not give way";
    EXPECT_EQ(saver.exitStatus, 0) << saver.Stderr();
    if (c.before) {
        const long mapped = testsupport::MapsQueued(d);
        EXPECT_EQ(mapped, 0) << "the saver showed a window";
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, SaverGivesWay, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
