// Display power and sight on Windows: a form's window asks the system for the console's display
// state (it comes as WM_POWERBROADCAST, once at once and on every change, and goes on to the
// form's window procedure as it is), and a window is out of sight while it or a window it lies in
// is hidden or minimised. The system says nothing of windows covered by others (with the desktop
// composited, none is): a covered window goes on drawing.
#include "platform/system/DisplayPower.h"
#include "platform/win32/win32_loop.h"

namespace plat {
namespace win32 {

void WatchDisplayPower(FormState& native, HWND window) {
    if (native.powerNotify) return;
    native.powerNotify = RegisterPowerSettingNotification(window, &kConsoleDisplayState, DEVICE_NOTIFY_WINDOW_HANDLE);
}

void ForgetDisplayPower(FormState& native) {
    if (native.powerNotify) UnregisterPowerSettingNotification(native.powerNotify);
    native.powerNotify = nullptr;
}

bool Win32Backend::OutOfSight(const TForm& form) const {
    FormState* n = NativeOf(&form);
    if (!n || !n->window) return false;
    // IsWindowVisible is false too while a window it lies in (a preview's host) is hidden.
    const bool seen = IsWindowVisible(n->window) && !IsIconic(GetAncestor(n->window, GA_ROOT));
    n->sight.SetShown(seen);
    return n->sight.OutOfSight();
}

}  // namespace win32
}  // namespace plat
