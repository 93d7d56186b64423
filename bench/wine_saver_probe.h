// The saver window with counters, for the programs measured under Wine: frames drawn and spin
// ticks. It draws exactly what TForm1 draws (saver_probe.h is its X11 counterpart).
#pragma once

#include <cstdlib>
#include <cstring>

#include "bench/wine_clock.h"
#include "platform/Application.h"
#include "saver/fOknoWygaszacza.h"

namespace bench {

class TProbeSaver : public TForm1 {
public:
    using TForm1::TForm1;

    long frames = 0;
    long ticks = 0;

    void Create() override {
        TForm1::Create();
        SpinTimer->OnTimer = [this](plat::TObject* sender) {
            ++ticks;
            SpinTimerTimer(sender);
        };
    }

    void RenderFrame() override {
        TForm1::RenderFrame();
        ++frames;
    }

    // The state the fade ends in (full brightness), without waiting ten seconds for it.
    void SkipFade() {
        Timer1->SetEnabled(false);
        Brightness = 1;
        SetNatezenieSwiatlaOtoczenia(0.5f);
    }
};

// The application object as Lumiko.scr sets it up.
inline void InitApplication(plat::TApplication& application) {
    application.Title = "Wygaszacz ekranu Lumiko";
    application.Initialize();
}

// "MODE VALUE" with VALUE > 0 (and a whole number >= 1 when `whole`); false on anything else.
inline bool ParseModeValue(int argc, char** argv, int at, const char* mode, bool whole, double& value) {
    if (argc <= at + 1 || std::strcmp(argv[at], mode) != 0) return false;
    char* end = nullptr;
    value = std::strtod(argv[at + 1], &end);
    if (!end || *end != '\0' || !(value > 0) || value > 1e7) return false;
    return !whole || value >= 1;
}

}  // namespace bench
