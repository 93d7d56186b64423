// The saver window with counters for the benchmarks: frames drawn, spin ticks, and (on X11) the
// moment its first frame after Show reached the X server. It draws exactly what TForm1 draws.
#pragma once

#include "platform/contract/WinTypes.h"  // windows.h first on Windows, for the GL headers

#ifndef _WIN32
#include <GL/glx.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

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
    // Set to trace each spin tick, frame slot, frame asked for (and by what) and frame drawn (the
    // end of its swap) on stderr, on WAYLAND_DEBUG's clock and in its format, so the lines fall in
    // among the protocol's (bench/wayland_trace.awk reads both).
    static inline bool trace = false;

    long frames = 0;
    long ticks = 0;
    const char* cause_ = "other";  // what is asking for frames now: a spin tick, a frame slot...

    void Create() override {
        TForm1::Create();
        SpinTimer->OnTimer = [this](plat::TObject* sender) {
            ++ticks;
            if (trace) Trace("tick");
            cause_ = "tick";
            SpinTimerTimer(sender);
            cause_ = "other";
        };
    }

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg != WM_FRAMESLOT) return TForm1::WndProc(msg, wParam, lParam);
        if (trace) Trace(wParam ? "slot opens" : "slots from now on");
        cause_ = "slot";
        const LRESULT result = TForm1::WndProc(msg, wParam, lParam);
        cause_ = "other";
        return result;
    }

    // Counts the frames drawn (a paced frame may be left for later: then it is counted when drawn).
    void RenderFrame() override {
        const unsigned long before = FramesDrawn;
        if (trace) Trace((std::string("frame asked (") + cause_ + ")").c_str());
        TForm1::RenderFrame();
        frames += static_cast<long>(FramesDrawn - before);
        if (trace && FramesDrawn != before) Trace("frame swapped");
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

    // WAYLAND_DEBUG's clock: the real-time clock in microseconds, cut to 32 bits.
    static std::uint32_t WaylandDebugClock() {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    }
    static void Trace(const char* what) {
        const std::uint32_t at = WaylandDebugClock();
        std::fprintf(stderr, "[%7u.%03u] trace %s\n", at / 1000, at % 1000, what);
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
