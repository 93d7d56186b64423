#include "frames/FrameStates.h"

#include "saver/fOknoWygaszacza.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/forms/Application.h"
#include "platform/forms/Resources.h"
#include "platform/contract/TestHooks.h"
#include "support/WaitUntil.h"

namespace frames {

namespace {

const char kThirdPicture[] = "Form1_Image3.jpg";
const plat::TColor kProbeColour = 0xFF00FF;  // magenta: the clear colour while waiting for the window

// The frame just drawn. Mesa's software rasteriser (behind GLX here and behind Wine's WGL) swaps
// by copying the back buffer into the window and leaves the back buffer as it was, so it still
// holds what the window now shows; its front buffer cannot be read back.
Frame ReadFrame() {
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(kFrameWidth) * kFrameHeight * 3);
    glReadPixels(0, 0, kFrameWidth, kFrameHeight, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    Frame frame;
    frame.width = kFrameWidth;
    frame.height = kFrameHeight;
    frame.rgb.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(kFrameWidth) * 3;
    for (int y = 0; y < kFrameHeight; ++y)
        std::copy_n(&bottomUp[(kFrameHeight - 1 - y) * row], row, &frame.rgb[y * row]);
    return frame;
}

bool CornersShowProbe(const Frame& frame) {
    const int xs[] = {0, kFrameWidth - 1}, ys[] = {0, kFrameHeight - 1};
    for (int y : ys)
        for (int x : xs) {
            const std::uint8_t* p = &frame.rgb[(static_cast<std::size_t>(y) * kFrameWidth + x) * 3];
            if (p[0] != 255 || p[1] != 0 || p[2] != 255) return false;
        }
    return true;
}

void SetDerivedScene(bool on) {
    if (on) {
        glEnable(GL_FOG);
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_FOG);
        glDisable(GL_BLEND);
    }
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, on ? GL_TRUE : GL_FALSE);
}

}  // namespace

const std::vector<FrameState>& FrameStates() {
    // Turned 30 degrees each way the cube shows its faces x = -1, y = +1 and z = +1; at 330 and
    // 210 degrees the other three. Facing the viewer squarely, the front face's corners catch the
    // highlight of light 2.
    static const std::vector<FrameState> states = {
        {"turned-left-from-above", 30, 30, false, false},
        {"turned-right-from-below", 330, 210, false, false},
        {"facing-in-the-room", 0, 0, true, false},
        {"derived-scene-in-the-room", 30, 30, true, true},
    };
    return states;
}

std::string ReferencePath(const FrameState& state) {
    return std::string(LUMIKO_FRAME_REFERENCE_DIR) + "/" + state.name + ".png";
}

std::string FailureDir() { return LUMIKO_FRAME_FAILURE_DIR; }

FramePictures::FramePictures() {
    std::ifstream in(LUMIKO_FRAME_PICTURE, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    loaded_ = !bytes.str().empty();
    if (loaded_) plat::OverrideResourceForTesting(kThirdPicture, bytes.str());
}

FramePictures::~FramePictures() { plat::OverrideResourceForTesting(kThirdPicture, ""); }

const FrameState* FindFrameState(const std::string& name) {
    for (const FrameState& state : FrameStates())
        if (name == state.name) return &state;
    return nullptr;
}

TForm1* ShowSaver() {
    auto* form = new TForm1(nullptr);
    form->Construct();
    form->SpinTimer->SetEnabled(false);
    form->Timer1->SetEnabled(false);
    form->ToggleFullScreen();  // out of full screen: the size is ours to set
    form->SetBorderStyle(plat::bsNone);
    form->SetBounds(0, 0, kFrameWidth, kFrameHeight);
    form->Show();
    while (form->Brightness < 1.0f) form->Timer1Timer(form->Timer1);  // the whole fade, tick by tick
    return form;
}

TForm1* OpenSaver(std::string& error) {
    TForm1* form = ShowSaver();

    // Until the window has its size, its drawing surface may not: the whole probe frame must
    // come back.
    form->KolorTla(kProbeColour);
    const bool shown = testsupport::WaitUntil(
        [&] {
            if (form->ClientWidth() != kFrameWidth || form->ClientHeight() != kFrameHeight) return false;
            form->RenderFrame();
            return CornersShowProbe(ReadFrame());
        },
        std::chrono::seconds(30));
    form->KolorTla(0);
    if (!shown) {
        error = "the saver window never showed a frame at " + std::to_string(kFrameWidth) + "x" +
                std::to_string(kFrameHeight) + " (client area " + std::to_string(form->ClientWidth()) + "x" +
                std::to_string(form->ClientHeight()) + ")";
        CloseSaver(form);
        return nullptr;
    }
    return form;
}

void Pose(TForm1* form, const FrameState& state) {
    form->Phi = state.phi;
    form->Theta = state.theta;
    form->NieruchomyPokoj(state.room);
    SetDerivedScene(state.derivedScene);
    form->RenderFrame();
}

Frame Draw(TForm1* form, const FrameState& state) {
    Pose(form, state);
    return ReadFrame();
}

void CloseSaver(TForm1* form) {
    plat::TCloseAction action = plat::caHide;
    form->FormClose(form, action);
    form->Destroy();
    delete form;
    plat::Application->ProcessMessages();  // takes the quit message the window posted
}

}  // namespace frames
