// The saver's frame cost: an in-process saver window with its timers stopped, one spin tick's
// work (turn, RenderFrame) back to back, timed as the floors' `frames` mode times theirs (also
// built for Windows, run under Wine against the WGL floor).
//   saver_frames frames N      prints frame_ms (the mean over N frames after a warm-up) and
//                              frame_best_ms (the fastest 10 frames in a row), as the floors
#include "bench/saver_probe.h"

#include <GL/gl.h>

#include <cstdio>

int main(int argc, char** argv) {
    double count = 0;
    if (argc != 3 || !bench::ParseModeValue(argc, argv, 1, "frames", true, count)) {
        std::fprintf(stderr, "usage: saver_frames frames N\n");
        return 2;
    }
    plat::TApplication application;
    bench::InitApplication(application);
    auto* form = new bench::TProbeSaver(nullptr);
    form->Construct();
    form->SpinTimer->SetEnabled(false);
    form->SkipFade();  // the floor draws fully lit
    form->Show();
    // Let the window map, as the floors wait for their first Expose.
    for (int i = 0; i < 5; ++i) application.ProcessMessages();
#ifndef _WIN32
    XSync(glXGetCurrentDisplay(), False);
#else
    Sleep(50);
#endif
    application.ProcessMessages();

    auto tick = [form] { form->SpinTimerTimer(form->SpinTimer); };
    auto drain = [] {
        glFinish();
#ifndef _WIN32
        XSync(glXGetCurrentDisplay(), False);
#endif
    };
    for (int i = 0; i < 10; ++i) tick();  // warm-up, as the floors
    drain();
    bench::FrameClock clock;
    clock.Start();
    const long frames = static_cast<long>(count);
    for (long i = 0; i < frames; ++i) {
        tick();
        clock.FrameDone();
    }
    drain();
    clock.Print(frames);
    std::fflush(stdout);

    form->Destroy();
    delete form;
    return 0;
}
