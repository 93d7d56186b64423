// The saver as the frame-pacing checks watch it: it counts its spin ticks and remembers the angle
// after the latest tick and the angle each drawn frame showed. Header only, so the Windows
// backend's tests use it too.
#pragma once

#include "saver/fOknoWygaszacza.h"

namespace testsupport {

class WatchedSaver : public TForm1 {
public:
    using TForm1::TForm1;
    void Create() override {
        TForm1::Create();
        SpinTimer->OnTimer = [this](plat::TObject* sender) {
            ++ticks;
            SpinTimerTimer(sender);
            tickPhi = Phi;
        };
    }
    void DrawScene() override {
        shownPhi = Phi;
        TForm1::DrawScene();
    }
    long ticks = 0;
    float tickPhi = 0;
    float shownPhi = -1;  // no frame drawn yet
};

}  // namespace testsupport
