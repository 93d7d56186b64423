// A window manager's key binding pressed over the saver acts on nothing under it: under openbox and
// i3, Alt+Return and Super+Return (a command; i3's terminal) run nothing, and Alt+Shift+q and
// Super+Shift+q (close the focused window; i3's "kill") close nothing of the user's. A Super
// binding ends the saver as any key does; Alt, alone or with another key, does nothing in the
// saver, so it goes on until a plain key.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/Backdrop.h"
#include "support/ScreenPictures.h"
#include "support/TestSupport.h"
#include "support/WaitUntil.h"
#include "support/WindowManagers.h"
#include "support/XServers.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Process;
using testsupport::WaitUntil;
using testsupport::XServer;

struct Case {
    std::string manager;
    std::string keys;  // xdotool's names
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.manager << ", " << c.keys; }

// The user's own window, on a connection of its own (a "kill" ends the client that owns it).
class UsersWindow {
public:
    static constexpr unsigned long kColour = 0x0000FF;
    UsersWindow() : display_(XOpenDisplay(nullptr)) {
        if (!display_) return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 400, 300, 0, 0, kColour);
        XMapWindow(display_, window_);
        XSync(display_, False);
    }
    // Gives it the keyboard focus, as a click on it would, once it is shown.
    bool Focus() {
        if (!WaitUntil([&] { return testsupport::Viewable(window_); }, 30s)) return false;
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
        return WaitUntil([&] { return testsupport::FocusedWindow() == window_; }, 30s);
    }
    ~UsersWindow() {
        if (display_) XCloseDisplay(display_);
    }
    Window Id() const { return window_; }
    // Still there, seen from the test's own connection.
    bool Exists() const {
        XWindowAttributes attributes{};
        auto old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        const bool found = XGetWindowAttributes(testsupport::TestDisplay(), window_, &attributes) != 0;
        XSync(testsupport::TestDisplay(), False);
        XSetErrorHandler(old);
        return found;
    }

private:
    Display* display_;
    Window window_ = 0;
};

class BindingOverTheSaver : public testing::TestWithParam<Case> {};

TEST_P(BindingOverTheSaver, ActsOnNothingAndEndsTheSaver) {
    XServer server(XServer::Xvfb("1024x768x24"));
    ASSERT_TRUE(server.Started()) << server.Log();
    testsupport::OnServer on(server.Display());
    ASSERT_TRUE(on.Open());
    testsupport::Backdrop backdrop;
    UsersWindow users;  // the window manager takes it in as it starts
    testsupport::WindowManager manager(GetParam().manager);
    ASSERT_TRUE(manager.Started()) << manager.Problem();
    ASSERT_TRUE(users.Focus()) << "the user's window takes the focus: viewable " << testsupport::Viewable(users.Id())
                               << ", focus on " << testsupport::FocusedWindow() << " not " << users.Id();

    Process saver({LUMIKO_BINARY, "/s"});
    // Focused, and drawn over the user's window: it has handled its mapping, where it takes the input.
    const Window window = testsupport::WaitForWindowByClass(testsupport::kProgramInstance, 30000);
    ASSERT_NE(window, 0u) << saver.Stderr();
    ASSERT_TRUE(WaitUntil([&] {
        if (testsupport::FocusedWindow() != window) return false;
        const testsupport::Image screen = testsupport::GrabScreen(0, 0, 1024, 768);
        return testsupport::FindColour(screen, 1024, UsersWindow::kColour, {{0, 0, 1024, 768}}).Nowhere() &&
               testsupport::FindColour(screen, 1024, backdrop.Colour(), {{0, 0, 1024, 768}}).Nowhere() &&
               testsupport::MeasureArea(screen, 1024, {0, 0, 1024, 768}).pixels > 1000;
    }, 90s)) << "the saver shows its cube over the user's window: " << saver.Stderr();
    ASSERT_EQ(testsupport::Xdotool("key " + GetParam().keys), 0);
    if (GetParam().keys.rfind("alt+", 0) == 0) {
        // The saver handles keys in order: F1's box shows only if the keys before did not end it.
        ASSERT_EQ(testsupport::Xdotool("key F1"), 0);
        const Window box = testsupport::WaitForWindowByName("Lumiko", 30000);
        ASSERT_NE(box, 0u) << "Alt with a key ended the saver";
        // Enter as a user presses it, once the box is there to take it: a key that comes while
        // the box is still being mapped goes to the saver, which takes no input under its box.
        ASSERT_TRUE(WaitUntil([&] { return testsupport::Viewable(box) && testsupport::FocusedWindow() == box; }, 30s))
            << "the box shows with the keyboard: viewable " << testsupport::Viewable(box) << ", focus on "
            << testsupport::FocusedWindow() << " not " << box;
        ASSERT_EQ(testsupport::Xdotool("key Return"), 0);
        ASSERT_TRUE(WaitUntil([&] { return testsupport::WaitForWindowByName("Lumiko", 0) == 0; }, 30s));
        ASSERT_EQ(testsupport::Xdotool("key x"), 0);
    }
    ASSERT_TRUE(saver.WaitFor(30000)) << "still running after the keys: " << saver.Stderr();
    EXPECT_EQ(saver.exitStatus, 0) << saver.Stderr();

    // The window manager handles keys in order: once Alt+Return pressed now has run its command,
    // the keys pressed over the saver have been handled too, had they reached it.
    ASSERT_EQ(testsupport::Xdotool("key alt+Return"), 0);
    ASSERT_TRUE(WaitUntil([&] { return manager.CommandRuns() >= 1; }, 30s)) << "the binding works on the desk";
    EXPECT_EQ(manager.CommandRuns(), 1) << "the binding ran over the saver";
    EXPECT_TRUE(users.Exists()) << "the user's window was closed over the saver";
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const std::string manager : {"openbox", "i3"})
        for (const std::string keys : {"alt+Return", "alt+shift+q", "super+Return", "super+shift+q"})
            cases.push_back({manager, keys});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Bindings, BindingOverTheSaver, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.manager + "_" + info.param.keys;
                             for (char& c : name)
                                 if (c == '+') c = '_';
                             return name;
                         });

}  // namespace
