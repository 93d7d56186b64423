// Display power on X11: the server's DPMS state, asked once a second (DPMS sends no event), told to
// every form as Windows tells a window of the console's display state (WM_POWERBROADCAST). Only a
// server with the DPMS extension is asked; without it the displays count as on.
#include "platform/system/DisplayPower.h"
#include "platform/forms/Timer.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_dpms.h"
#include "platform/x11/x11_testing.h"

namespace plat {

namespace {

constexpr unsigned kAskEveryMs = 1000;

bool hasDpms = false;
int testAnswer = -1;  // AnswerDisplayPowerForTesting
TDisplayState known = dsOn;
TTimer* askTimer = nullptr;

// On, unless DPMS is enabled and has put the monitors in standby, suspend or off.
TDisplayState AskServer(Display* d) {
    if (testAnswer >= 0) return testAnswer ? dsOn : dsOff;
    if (!hasDpms) return dsOn;
    return x11::DpmsDisplaysOff(d) ? dsOff : dsOn;
}

void Ask() {
    Display* d = x11::GetDisplay();
    if (!d) return;
    const TDisplayState now = AskServer(d);
    if (now == known) return;
    known = now;
    const TDisplayStateSetting setting(now);
    x11::ForEachForm([&](Window, TForm* form) {
        form->DispatchWindowMessage(WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, setting.AsLParam());
    });
}

}  // namespace

namespace x11 {

void AnswerDisplayPowerForTesting(int on) {
    testAnswer = on < 0 ? -1 : (on ? 1 : 0);
    if (GetDisplay()) Ask();  // at once, as a change the next look would find
}

void WatchDisplayPower() {
    hasDpms = DpmsPresent(GetDisplay());
    known = dsOn;
    if (askTimer || !hasDpms) return;
    askTimer = new TTimer(nullptr);  // lives as long as the program's connection
    askTimer->SetInterval(kAskEveryMs);
    askTimer->OnTimer = [](TObject*) { Ask(); };
}

}  // namespace x11
}  // namespace plat
