// Display power on Windows: a form's window asks the system for the console's display state (it
// comes as WM_POWERBROADCAST, once at once and on every change, and goes on to the form's window
// procedure as it is).
#include "platform/system/DisplayPower.h"
#include "platform/win32/win32_backend.h"

namespace plat::win32 {

void WatchDisplayPower(FormState& native, HWND window) {
    if (native.powerNotify) return;
    native.powerNotify = RegisterPowerSettingNotification(window, &kConsoleDisplayState, DEVICE_NOTIFY_WINDOW_HANDLE);
}

void ForgetDisplayPower(FormState& native) {
    if (native.powerNotify) UnregisterPowerSettingNotification(native.powerNotify);
    native.powerNotify = nullptr;
}

}  // namespace plat::win32
