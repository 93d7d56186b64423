// What the backend contract's tests need from the system they run on: an application object and a
// way to destroy a form's window from outside the program, as a host destroys its preview area.
// Everything else in these tests goes through the shared API only, so each backend built runs the
// same cases (X11 among the display tests, Win32 among the Windows backend's tests under Wine,
// Wayland in a program of its own on a headless sway: LUMIKO_CONTRACT_WAYLAND).
#pragma once

#include <gtest/gtest.h>

#include "platform/forms/Application.h"
#include "platform/contract/WinTypes.h"

#ifdef LUMIKO_CONTRACT_WAYLAND
#include "platform/wayland/wayland_backend.h"
#endif
#ifdef _WIN32
#include "win32/Win32TestSupport.h"
#else
#include <cstdlib>

#include "support/TestSupport.h"
#endif

namespace contract {

#ifdef _WIN32
using BackendTest = win32test::Win32Test;

inline const char* NoDestructionFromOutside() { return nullptr; }
inline void DestroyFromOutside(plat::WindowHandle window) { DestroyWindow(win32test::Hwnd(window)); }
#elif defined(LUMIKO_CONTRACT_WAYLAND)
// The backend chosen by name, as the program lets a user choose it.
class BackendTest : public ::testing::Test {
protected:
    // The compositor run_under_sway.sh starts (and skips the run without): none here is a fault.
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(plat::wayland::WaylandBackend::Usable(why))
            << why << "; no Wayland compositor with a layer shell at WAYLAND_DISPLAY="
            << (std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "(unset)")
            << ": run these through tests/wayland/run_under_sway.sh, which starts one";
        setenv("LUMIKO_BACKEND", "wayland", 1);
        testsupport::EnsureApplication();
        ASSERT_STREQ(plat::CurrentBackend().Name(), "wayland");
        plat::Application->ProcessMessages();
    }
};

// A compositor cannot destroy a client's xdg_toplevel: it can only ask it to close
// (xdg_toplevel.close, `swaymsg kill`), which the backend hands on as WM_CLOSE, as X11 does with
// WM_DELETE_WINDOW; a request the form may refuse is not its window taken away. The one surface a
// compositor ends by itself is a layer surface (`closed`), and sway does that only when the surface's
// output goes away, which the backend follows as an output gone, not as its window destroyed.
inline const char* NoDestructionFromOutside() {
    return "on Wayland nothing outside the program can destroy its window: the compositor only asks "
           "a toplevel to close (WM_CLOSE) and ends a layer surface only with its output";
}
inline void DestroyFromOutside(plat::WindowHandle) {}
#else
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::EnsureApplication();
        plat::Application->ProcessMessages();
    }
};

inline const char* NoDestructionFromOutside() { return nullptr; }
// From a connection of its own, as another program would.
inline void DestroyFromOutside(plat::WindowHandle window) {
    Display* other = testsupport::TestDisplay();
    XDestroyWindow(other, static_cast<Window>(window));
    XSync(other, False);
}
#endif

}  // namespace contract
