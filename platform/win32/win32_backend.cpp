// The Windows backend, the only one of a Windows build: its state between Open and Close.
#include "platform/win32/win32_backend.h"

LUMIKO_BACKEND(win32, plat::win32::Win32Backend, 30)

namespace plat::win32 {

bool Win32Backend::Open(std::string& problem) {
    if (!state_) state_ = std::make_unique<Win32State>();
    if (state_->RegisterClasses()) return true;
    problem = "cannot register the window classes (error " + std::to_string(GetLastError()) + ")";
    state_.reset();
    return false;
}

void Win32Backend::Close() { state_.reset(); }

Win32State::~Win32State() {
    // The timers' system timers go with their window.
    if (timerWindow) ::DestroyWindow(timerWindow);
    if (applicationWindow) ::DestroyWindow(applicationWindow);
    // A class some window still has (a form the program never destroyed) stays registered, and
    // the next Open finds it.
    for (const std::u16string* name : {&formClass, &timerClass, &applicationClass})
        if (!name->empty()) UnregisterClassW(Wide(*name), ModuleInstance());
}

}  // namespace plat::win32
