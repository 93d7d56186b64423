// The saver as `lumiko /s` runs it, for TICKS spin ticks, then with the spin stopped until its
// last frame is out. With `small`, in a 320x240 window instead of full screen: frames cheap
// enough for the ticks to come every 10 ms on a loaded machine. Reports on stderr the refresh rate it paces to, the ticks and the frames
// drawn, and the angle of the latest tick beside the angle the last frame showed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/forms/Application.h"
#include "platform/system/Monitors.h"
#include "platform/system/ProgramName.h"
#include "resources/Product.h"
#include "saver/fOknoWygaszacza.h"
#include "support/WatchedSaver.h"

int main(int argc, char** argv) {
    const long wanted = argc >= 2 ? std::strtol(argv[1], nullptr, 10) : 0;
    const bool small = argc == 3 && std::string(argv[2]) == "small";
    if (wanted <= 0 || (argc == 3 && !small) || argc > 3) {
        std::fprintf(stderr, "usage: lumiko_pacing_probe TICKS [small]\n");
        return 2;
    }
    plat::SetProgramName(LUMIKO_PRODUCT_NAME);
    plat::TApplication application;
    application.Title = LUMIKO_PRODUCT_TITLE;
    application.Initialize();
    testsupport::WatchedSaver* form = nullptr;
    application.CreateForm(form);
    Form1 = form;
    form->Timer1->SetEnabled(false);  // the spin alone asks for frames
    if (small) {
        form->ToggleFullScreen();
        form->SetBorderStyle(plat::bsNone);
        form->SetBounds(0, 0, 320, 240);
    }
    form->Show();
    application.RunUntil([form] { return form->FramesDrawn > 0; });  // on the screen

    const unsigned long framesBefore = form->FramesDrawn;
    const long ticksBefore = form->ticks;
    const auto start = std::chrono::steady_clock::now();
    application.RunUntil([&] { return form->ticks - ticksBefore >= wanted; });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    form->SpinTimer->SetEnabled(false);
    application.RunUntil([form] { return !form->Pacer.Pending(); });
    std::fprintf(stderr, "refresh_hz=%.3f\npaced_hz=%.3f\nticks=%ld\nframes=%lu\ntick_phi=%.6f\nshown_phi=%.6f\nseconds=%.3f\n",
                 plat::RefreshRate(form->Handle()), form->Pacer.RefreshHz(), form->ticks - ticksBefore,
                 form->FramesDrawn - framesBefore, form->tickPhi, form->shownPhi, seconds);
    return 0;
}
