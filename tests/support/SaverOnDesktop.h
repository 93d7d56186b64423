// The saver on a Wayland desktop of a test's own (SwaySession, KwinSession), judged from the
// desktop's pictures of its outputs: started until it covers an output, at rest with one lit
// cube, nothing of the desktop's background showing, the cursor, the about box.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "support/ScreenPictures.h"
#include "support/TestSupport.h"
#include "support/WaitUntil.h"

namespace testsupport {

// Generous: two cores shared with other builds draw 60 full-screen frames a second in software.
constexpr std::chrono::seconds kDesktopLimit(90);

bool IsColour(const Rgb& pixel, unsigned long colour);

// `lumiko /s` started in `session`, once it covers `output` (its middle no longer `background`).
template <class Session>
std::unique_ptr<Process> StartSaverOn(const Session& session, const std::string& output, unsigned long background) {
    auto saver = session.Start({LUMIKO_BINARY, "/s"});
    const bool shown = WaitUntil(
        [&] {
            const Picture p = session.Screenshot(output);
            return !saver->Running() || (!p.Empty() && !IsColour(p.At(p.width / 2, p.height / 2), background));
        },
        kDesktopLimit);
    EXPECT_TRUE(shown && saver->Running()) << saver->Stderr();
    return saver;
}

// `output`'s picture once it has held still with one lit cube in its middle (empty if never).
template <class Session>
Picture StillCube(const Session& session, const std::string& output) {
    int width = 0, height = 0;
    const Image still = WaitUntilStill(
        [&] {
            const Picture p = session.Screenshot(output);
            width = p.width;
            height = p.height;
            return p.pixels;
        },
        kDesktopLimit, [&](const Image& image) { return OneCentredCube(Measure(image, width), width, height); });
    if (still.empty()) return {};
    return Picture{width, height, still};
}

// What a still picture of an output shows: one centred cube, nothing of `background`, and the
// room black along the top edge (where a panel would be).
void ExpectOnlyTheSaver(const Picture& p, const std::string& what, unsigned long background);

// Light pixels (a cursor's white outline) in the square of `size` from x, y: the room there is black.
long LightPixels(const Picture& p, int x, int y, int size);

// The about box's face (F0F0F0) over a part of the output.
long BoxPixels(const Picture& p);

// A message box's outermost ring, drawn to whole pixels.
constexpr unsigned long kBoxFrame = 0x7A7A7A;

// The box centred on `p`: the outermost rectangle the output's middle row crosses whose ring is
// the frame's colour all round (a box of a fractional size in pixels, placed between them, would
// have an edge lost); empty when there is none.
Picture CutOutBox(const Picture& p);

}  // namespace testsupport
