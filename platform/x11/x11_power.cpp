// Display power on X11: the server's DPMS state, asked once a second (DPMS sends no event), told to
// every form as Windows tells a window of the console's display state (WM_POWERBROADCAST). Only a
// server with the DPMS extension is asked; without it the displays count as on.
//
// The extension's header brings X's own BOOL (a byte), which the program's Win32 one (an int)
// would clash with: it is read first, with X's named apart.
#include <X11/Xlib.h>
#define BOOL XBOOL
#include <X11/extensions/dpms.h>
#undef BOOL

#include "platform/system/DisplayPower.h"
#include "platform/forms/Timer.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_testing.h"

namespace plat {

namespace {

constexpr unsigned kAskEveryMs = 1000;

// Whether the server has DPMS and its monitors can be powered down.
bool DpmsPresent(Display* d) {
    int event = 0, error = 0;
    return DPMSQueryExtension(d, &event, &error) && DPMSCapable(d);
}

// Whether DPMS has the monitors powered down now (standby, suspend or off); false when DPMS is
// disabled or cannot be asked.
bool DpmsDisplaysOff(Display* d) {
    CARD16 level = DPMSModeOn;
    XBOOL enabled = False;
    if (!DPMSInfo(d, &level, &enabled) || !enabled) return false;
    return level != DPMSModeOn;
}

// On, unless DPMS is enabled and has put the monitors in standby, suspend or off.
TDisplayState AskServer(const x11::X11State& s) {
    if (s.powerTestAnswer >= 0) return s.powerTestAnswer ? dsOn : dsOff;
    if (!s.hasDpms) return dsOn;
    return DpmsDisplaysOff(s.display) ? dsOff : dsOn;
}

void Ask() {
    x11::X11State* s = x11::State();
    if (!s) return;
    const TDisplayState now = AskServer(*s);
    if (now == s->knownPower) return;
    s->knownPower = now;
    const TDisplayStateSetting setting(now);
    x11::ForEachForm([&](Window, TForm* form) {
        form->DispatchWindowMessage(WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, setting.AsLParam());
    });
}

}  // namespace

namespace x11 {

void AnswerDisplayPowerForTesting(int on) {
    X11State* s = State();
    if (!s) return;
    s->powerTestAnswer = on < 0 ? -1 : (on ? 1 : 0);
    Ask();  // at once, as a change the next look would find
}

void WatchDisplayPower() {
    X11State& s = *State();
    s.hasDpms = DpmsPresent(s.display);
    s.knownPower = dsOn;
    if (!s.hasDpms) return;
    s.askPower = std::make_unique<TTimer>(nullptr);
    s.askPower->SetInterval(kAskEveryMs);
    s.askPower->OnTimer = [](TObject*) { Ask(); };
}

}  // namespace x11
}  // namespace plat
