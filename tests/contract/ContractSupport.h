// What the backend contract's tests need from the system they run on: an application object and a
// way to destroy a form's window from outside the program, as a host destroys its preview area.
// Everything else in these tests goes through the shared API only, so each backend built runs the
// same cases (X11 among the display tests, Win32 among the Windows backend's tests under Wine).
#pragma once

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/WinTypes.h"

#ifdef _WIN32
#include "win32/Win32TestSupport.h"
#else
#include "support/TestSupport.h"
#endif

namespace contract {

#ifdef _WIN32
using BackendTest = win32test::Win32Test;

inline void DestroyFromOutside(plat::WindowHandle window) { DestroyWindow(win32test::Hwnd(window)); }
#else
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::EnsureApplication();
        plat::Application->ProcessMessages();
    }
};

// From a connection of its own, as another program would.
inline void DestroyFromOutside(plat::WindowHandle window) {
    Display* other = testsupport::TestDisplay();
    XDestroyWindow(other, static_cast<Window>(window));
    XSync(other, False);
}
#endif

}  // namespace contract
