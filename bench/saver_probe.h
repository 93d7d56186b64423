// The saver window with counters for the benchmarks: frames drawn, spin ticks, and (on X11) the
// moment its first frame after Show reached the X server. It draws exactly what TForm1 draws.
#pragma once

#include "platform/contract/WinTypes.h"  // windows.h first on Windows, for the GL headers

#ifndef _WIN32
#include <GL/glx.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/bench_clock.h"
#include "platform/forms/Application.h"
#include "platform/system/ProgramName.h"
#include "resources/Product.h"
#include "saver/fOknoWygaszacza.h"

namespace bench {

class TProbeSaver : public TForm1 {
public:
    using TForm1::TForm1;

    // Set before the window is created: the first frame after Show prints first_swap_ns and ends
    // the loop.
    static inline bool reportFirstShownSwap = false;

    long frames = 0;
    long ticks = 0;

    void Create() override {
        TForm1::Create();
        SpinTimer->OnTimer = [this](plat::TObject* sender) {
            ++ticks;
            SpinTimerTimer(sender);
        };
    }

    // Counts the frames drawn (a paced frame may be left for later: then it is counted when drawn).
    void RenderFrame() override {
        const unsigned long before = FramesDrawn;
        TForm1::RenderFrame();
        frames += static_cast<long>(FramesDrawn - before);
#ifndef _WIN32
        if (reportFirstShownSwap && Visible() && FramesDrawn != before) {
            reportFirstShownSwap = false;
            XSync(glXGetCurrentDisplay(), False);  // as floor_scene: the image is at the server
            std::printf("first_swap_ns=%lld\n", static_cast<long long>(NowNs()));
            std::fflush(stdout);
            plat::Application->Terminate();
        }
#endif
    }

    // The state the fade ends in (full brightness), without waiting ten seconds for it.
    void SkipFade() {
        Timer1->SetEnabled(false);
        Brightness = 1;
        SetNatezenieSwiatlaOtoczenia(0.5f);
    }
};

// The application object as lumiko (and Lumiko.scr) sets it up.
inline void InitApplication(plat::TApplication& application) {
    plat::SetProgramName(LUMIKO_PRODUCT_NAME);
    application.Title = LUMIKO_PRODUCT_TITLE;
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
