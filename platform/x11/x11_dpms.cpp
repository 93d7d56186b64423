/*
 * Turns the server's DPMS replies into plain bools, keeping no state between calls.
 */
#include "platform/x11/x11_dpms.h"

#include <X11/extensions/dpms.h>

namespace plat::x11 {

bool DpmsPresent(Display* display) {
    int event = 0, error = 0;
    // The order matters: capability is asked only once the extension is found.
    return DPMSQueryExtension(display, &event, &error) && DPMSCapable(display);
}

bool DpmsDisplaysOff(Display* display) {
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    if (!DPMSInfo(display, &level, &enabled) || !enabled) return false;
    return level != DPMSModeOn;
}

}  // namespace plat::x11
