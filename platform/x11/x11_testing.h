// The X11 backend's hooks for the tests: the program itself never calls them.
#pragma once

namespace plat::x11 {

// The answer the display-power query gives from now on, in place of the server's DPMS (which none
// of the test servers has): 1 on, 0 off; -1 asks the server again (WatchDisplayPower).
void AnswerDisplayPowerForTesting(int on);

}  // namespace plat::x11
