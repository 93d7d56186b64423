// The saver in its own loop: the application's real message loop runs the real saver window for
// SECONDS, as `lumiko /s` does, and the spin ticks reached and frames drawn are counted.
//   saver_paced paced SECONDS [WORD...]
// with any of the words:
//   steady    the fade already over (without it: from the start, while the lights fade in)
//   unpaced   every frame drawn at once, whatever the monitor's refresh (as before frame pacing)
//   asleep    the displays off from the start (X11: the answer the DPMS query gives; Windows: the
//             system's display-off notification sent to the saver's window)
//   trace     each spin tick, frame slot and frame drawn on stderr, with WAYLAND_DEBUG's time stamps
// Prints ticks, frames drawn (ticks plus the fade's own frames when unpaced), seconds, the loop's
// CPU time and the refresh rate the saver paces to (also built for Windows, run under Wine).
#include <cstdio>
#include <cstring>

#include "bench/saver_probe.h"
#include "platform/system/DisplayPower.h"
#include "platform/contract/TestHooks.h"
#include "platform/x11/x11_testing.h"

int main(int argc, char** argv) {
    double seconds = 0;
    bool steady = false, unpaced = false, asleep = false, trace = false, wordsOk = true;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "steady") == 0) steady = true;
        else if (std::strcmp(argv[i], "unpaced") == 0) unpaced = true;
        else if (std::strcmp(argv[i], "asleep") == 0) asleep = true;
        else if (std::strcmp(argv[i], "trace") == 0) trace = true;
        else wordsOk = false;
    }
    if (!wordsOk || !bench::ParseModeValue(argc, argv, 1, "paced", false, seconds)) {
        std::fprintf(stderr, "usage: saver_paced paced SECONDS [steady] [unpaced] [asleep] [trace]\n");
        return 2;
    }
    if (unpaced) plat::SetFramePacingForTesting(false);
    bench::TProbeSaver::trace = trace;
    plat::TApplication application;
    bench::InitApplication(application);
    bench::TProbeSaver* form = nullptr;
    application.CreateForm(form);  // as RunSaver
    Form1 = form;
    if (steady) form->SkipFade();
    form->Show();
    if (asleep) {
#ifdef _WIN32
        const plat::TDisplayStateSetting off(plat::dsOff);
        SendMessageW(reinterpret_cast<HWND>(form->Handle()), WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, off.AsLParam());
#else
        plat::x11::AnswerDisplayPowerForTesting(0);
#endif
    }

    const long framesBefore = form->frames;
    const double cpuStart = bench::CpuSeconds();
    const std::int64_t start = bench::NowNs();
    const std::int64_t end = start + static_cast<std::int64_t>(seconds * 1e9);
    application.RunUntil([end] { return bench::NowNs() >= end; });
    const double elapsed = bench::Seconds(bench::NowNs() - start);
    std::printf("ticks=%ld\nframes=%ld\nseconds=%.4f\nloop_cpu_s=%.4f\nrefresh_hz=%.2f\n", form->ticks,
                form->frames - framesBefore, elapsed, bench::CpuSeconds() - cpuStart, form->Pacer.RefreshHz());
    std::fflush(stdout);
    return 0;
}
