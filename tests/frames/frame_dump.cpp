// Draws one saver frame in a fixed state (lights faded in, Phi 30, Theta 20) and writes what the
// screen shows as a binary PPM: the one-monitor reference frame's producer.
//   lumiko_frame_dump OUT.ppm
//   lumiko_frame_dump --show    keeps showing the frame until SIGTERM (on a Wayland compositor,
//                               where the test takes the picture itself)
//   lumiko_frame_dump --show STATE
//                               keeps showing the window of one fixed state of
//                               FrameStates() (turned-left-from-above...) likewise
#include <GL/gl.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <string>

#include "frames/FrameStates.h"
#include "platform/forms/Application.h"
#include "saver/fOknoWygaszacza.h"
#include "support/SaverSupport.h"
#include "support/TestSupport.h"

namespace {

// Every later paint draws the same state; a termination signal ends the loop.
int ShowUntilEnded() {
    plat::Application->RunUntil([] { return false; });
    return 0;
}

int ShowState(const std::string& name) {
    const frames::FrameState* state = frames::FindFrameState(name);
    if (!state) {
        std::fprintf(stderr, "lumiko_frame_dump: no fixed state \"%s\"\n", name.c_str());
        return 2;
    }
    testsupport::EnsureApplication();
    frames::FramePictures pictures;
    if (!pictures.Loaded()) {
        std::fprintf(stderr, "lumiko_frame_dump: the fixed states' picture is missing\n");
        return 1;
    }
    frames::Pose(frames::ShowSaver(), *state);
    return ShowUntilEnded();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--show") return ShowState(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumiko_frame_dump OUT.ppm | --show [STATE]\n");
        return 2;
    }
    if (std::string(argv[1]) == "--show") {
        testsupport::EnsureApplication();
        auto* form = new TForm1(nullptr);
        form->Construct();
        form->SpinTimer->SetEnabled(false);
        form->Timer1->SetEnabled(false);
        form->Show();
        for (int i = 0; i < 101; ++i) form->Timer1Timer(form->Timer1);
        form->Phi = 30;
        form->Theta = 20;
        form->RenderFrame();
        return ShowUntilEnded();
    }
    auto* form = new TForm1(nullptr);
    if (!testsupport::OpenStill(form)) {
        std::fprintf(stderr, "the saver window never showed\n");
        return 1;
    }
    for (int i = 0; i < 101; ++i) form->Timer1Timer(form->Timer1);
    form->Phi = 30;
    form->Theta = 20;
    form->RenderFrame();
    glFinish();
    Display* d = testsupport::TestDisplay();
    const int width = DisplayWidth(d, DefaultScreen(d)), height = DisplayHeight(d, DefaultScreen(d));
    auto pixels = testsupport::GrabScreen(0, 0, width, height);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || pixels.size() != static_cast<std::size_t>(width) * height) return 1;
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (const auto& p : pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p.r), static_cast<unsigned char>(p.g),
                                      static_cast<unsigned char>(p.b)};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
    form->Destroy();
    delete form;
    return 0;
}
