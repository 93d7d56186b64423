// The two monitors of different sizes the desk tests run on (Xephyr's Xinerama heads over an
// Xvfb): 1024x768 beside 800x600, a desktop of 1824x768 whose lower right corner is on no monitor.
#pragma once

#include "support/ScreenPictures.h"
#include "support/TestSupport.h"

namespace testsupport {

inline const Geometry kLeftMonitor{0, 0, 1024, 768};
inline const Geometry kRightMonitor{1024, 0, 800, 600};
constexpr int kTwoMonitorsWidth = 1824, kTwoMonitorsHeight = 768;

// The whole desktop's picture.
inline Image TwoMonitorsScreen() { return GrabScreen(0, 0, kTwoMonitorsWidth, kTwoMonitorsHeight); }

}  // namespace testsupport
