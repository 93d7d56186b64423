// The saver's start-up: this process does what `lumiko /s` does (application, saver window, its
// message loop) and prints first_swap_ns when the first frame after Show has reached the X
// server. bench_measure, which starts it, turns that into the time since the process started.
#include "bench/saver_probe.h"

int main() {
    plat::TApplication application;
    bench::InitApplication(application);
    bench::TProbeSaver::reportFirstShownSwap = true;
    bench::TProbeSaver* form = nullptr;
    application.CreateForm(form);
    Form1 = form;
    application.Run();
    return 0;
}
