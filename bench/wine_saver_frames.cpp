// The saver's frame cost under Wine: an in-process saver window with its timers stopped, one spin
// tick's work (turn, RenderFrame with its SwapBuffers) back to back, timed as the WGL floor's
// `frames` mode times its frames.
//   wine_saver_frames frames N   prints frame_ms (the mean) and frame_best_ms (fastest 10 in a row)
#include <GL/gl.h>

#include <cstdio>

#include "bench/wine_saver_probe.h"

int main(int argc, char** argv) {
    double count = 0;
    if (argc != 3 || !bench::ParseModeValue(argc, argv, 1, "frames", true, count)) {
        std::fprintf(stderr, "usage: wine_saver_frames frames N\n");
        return 2;
    }
    plat::TApplication application;
    bench::InitApplication(application);
    auto* form = new bench::TProbeSaver(nullptr);
    form->Create();
    form->SpinTimer->SetEnabled(false);
    form->SkipFade();  // the floor draws fully lit
    form->Show();
    // Let the window map, as the floor does before its frames.
    for (int i = 0; i < 5; ++i) {
        application.ProcessMessages();
        Sleep(10);
    }

    auto tick = [form] { form->SpinTimerTimer(form->SpinTimer); };
    for (int i = 0; i < 10; ++i) tick();  // warm-up, as the floor
    glFinish();
    bench::FrameClock clock;
    clock.Start();
    const long frames = static_cast<long>(count);
    for (long i = 0; i < frames; ++i) {
        tick();
        clock.FrameDone();
    }
    glFinish();
    clock.Print(frames);
    std::fflush(stdout);

    form->Destroy();
    delete form;
    return 0;
}
