// The Wayland backend closed, as the application closes it at its end, against a sway of the
// test's own: the connection ends (its descriptor is closed and the loop has no source), the
// calls that may still come after it answer harmlessly, a form still there loses its window and
// may still be hidden and destroyed, and the backend opens again.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/contract/Windowing.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/posix/posix_loop.h"
#include "platform/wayland/wayland_backend.h"
#include "support/Sway.h"
#include "support/TestSupport.h"

namespace {

// Opens `backend` on `sway`: the compositor's names are in the environment only while it opens.
bool OpenOn(plat::wayland::WaylandBackend& backend, const testsupport::SwaySession& sway, std::string& problem) {
    std::map<std::string, std::string> saved;
    for (const auto& [name, value] : sway.Env()) {
        if (const char* old = std::getenv(name.c_str())) saved[name] = old;
        setenv(name.c_str(), value.c_str(), 1);
    }
    const bool opened = backend.Open(problem);
    for (const auto& [name, value] : sway.Env()) {
        if (saved.count(name)) setenv(name.c_str(), saved[name].c_str(), 1);
        else unsetenv(name.c_str());
    }
    return opened;
}

TEST(WaylandClose, EndsTheConnectionAnswersLateCallsHarmlesslyAndOpensAgain) {
    if (const std::string why = testsupport::SwaySession::Missing(); !why.empty()) GTEST_SKIP() << why;
    testsupport::SwaySession sway({{640, 480}, {800, 600}});
    ASSERT_TRUE(sway.Ready()) << sway.Log();

    plat::wayland::WaylandBackend backend;
    std::string problem;
    ASSERT_TRUE(OpenOn(backend, sway, problem)) << problem;
    ASSERT_NE(plat::posix::CurrentEventSource(), nullptr);
    const int fd = plat::posix::CurrentEventSource()->Fd();
    ASSERT_GE(fd, 0);
    ASSERT_EQ(backend.Monitors().size(), 2u);
    const RECT desktop = backend.DesktopRect();
    EXPECT_EQ(desktop.right, 640 + 800);
    const plat::WindowHandle desktopWindow = backend.GetDesktopWindow();
    ASSERT_TRUE(backend.IsWindow(desktopWindow));

    backend.Close();
    ASSERT_EQ(plat::posix::CurrentEventSource(), nullptr);
    ASSERT_EQ(fcntl(fd, F_GETFD), -1) << "the connection's descriptor is still open";
    // What a timer or a form freed late may still ask.
    EXPECT_TRUE(backend.Monitors().empty());
    EXPECT_EQ(backend.ScreenWidth(), 0);
    EXPECT_EQ(backend.GetDesktopWindow(), 0);
    EXPECT_FALSE(backend.IsWindow(desktopWindow));
    EXPECT_EQ(backend.GetDC(16), nullptr);
    EXPECT_FALSE(backend.MakeCurrent(nullptr, nullptr));
    EXPECT_EQ(backend.ShowCursor(false), -1);
    EXPECT_EQ(backend.MessageBox(0, "text", "caption", MB_OK), IDOK);
    backend.Close();  // twice: nothing more to let go

    ASSERT_TRUE(OpenOn(backend, sway, problem)) << problem;
    EXPECT_NE(plat::posix::CurrentEventSource(), nullptr);
    EXPECT_EQ(backend.Monitors().size(), 2u);
    EXPECT_EQ(backend.DesktopRect().right, desktop.right);
    backend.Close();
}

// The program's own way: the application's backend, a form shown on it, and Close as ~TApplication
// calls it (here with the form still there, as a form freed late would be).
TEST(WaylandClose, AFormStillThereLosesItsWindowAndGoesQuietlyAndANewOneShowsAfterOpen) {
    if (const std::string why = testsupport::SwaySession::Missing(); !why.empty()) GTEST_SKIP() << why;
    testsupport::SwaySession sway({{640, 480}});
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    for (const auto& [name, value] : sway.Env()) setenv(name.c_str(), value.c_str(), 1);  // this test's process alone
    setenv("LUMIKO_BACKEND", "wayland", 1);
    testsupport::EnsureApplication();
    ASSERT_STREQ(plat::CurrentBackend().Name(), "wayland");

    plat::TForm form(nullptr, nullptr);
    form.Construct();
    form.SetBounds(0, 0, 160, 120);
    form.Show();
    ASSERT_TRUE(form.HandleAllocated());
    plat::Application->ProcessMessages();

    plat::CurrentBackend().Close();
    EXPECT_FALSE(form.HandleAllocated()) << "the form still holds a window after Close";
    form.Invalidate();
    form.Hide();
    plat::Application->ProcessMessages();
    form.Destroy();

    std::string problem;
    ASSERT_TRUE(plat::CurrentBackend().Open(problem)) << problem;
    plat::TForm again(nullptr, nullptr);
    again.Construct();
    again.SetBounds(0, 0, 160, 120);
    again.Show();
    EXPECT_TRUE(again.HandleAllocated());
    EXPECT_TRUE(plat::IsWindow(again.Handle()));
    again.Destroy();
}

}  // namespace
