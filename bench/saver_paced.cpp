// The saver in its own loop: the application's real message loop runs the real saver window for
// SECONDS, as `lumiko /s` does, and the spin ticks reached and frames drawn are counted.
//   saver_paced paced SECONDS           from the start, while the lights fade in (as lumiko /s)
//   saver_paced paced SECONDS steady    with the fade already over
// Prints ticks, frames (ticks plus the fade's own frames), seconds and the loop's CPU time
// (also built for Windows, run under Wine).
#include <cstdio>
#include <cstring>

#include "bench/saver_probe.h"

int main(int argc, char** argv) {
    double seconds = 0;
    const bool steady = argc == 4 && std::strcmp(argv[3], "steady") == 0;
    if ((argc != 3 && !steady) || !bench::ParseModeValue(argc, argv, 1, "paced", false, seconds)) {
        std::fprintf(stderr, "usage: saver_paced paced SECONDS [steady]\n");
        return 2;
    }
    plat::TApplication application;
    bench::InitApplication(application);
    bench::TProbeSaver* form = nullptr;
    application.CreateForm(form);  // as RunSaver
    Form1 = form;
    if (steady) form->SkipFade();
    form->Show();

    const long framesBefore = form->frames;
    const double cpuStart = bench::CpuSeconds();
    const std::int64_t start = bench::NowNs();
    const std::int64_t end = start + static_cast<std::int64_t>(seconds * 1e9);
    application.RunUntil([end] { return bench::NowNs() >= end; });
    const double elapsed = bench::Seconds(bench::NowNs() - start);
    std::printf("ticks=%ld\nframes=%ld\nseconds=%.4f\nloop_cpu_s=%.4f\n", form->ticks, form->frames - framesBefore,
                elapsed, bench::CpuSeconds() - cpuStart);
    std::fflush(stdout);
    return 0;
}
