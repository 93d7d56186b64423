// The saver's whole frame at fixed states, pixel for pixel against the reference images in
// tests/fixtures/frames: lights, materials, the room, the cube's faces and their texture
// coordinates, and what the framework prepares for derived scenes, all in one picture each.
//
// To make the references anew (after a deliberate change of the scene), run this test with
// LUMIKO_UPDATE_FRAMES=1, look at the new images and commit them:
//   LUMIKO_UPDATE_FRAMES=1 build/tests/lumiko_display_tests --gtest_filter='ReferenceFrames.*'
#include <gtest/gtest.h>

#include <cstdlib>

#include "frames/CheckFrames.h"
#include "support/TestSupport.h"

namespace {

TEST(ReferenceFrames, SaverFramesAtFixedStatesMatchTheReferences) {
    testsupport::EnsureApplication();
    frames::CheckFramesAgainstReferences(frames::kReferenceTolerance, std::getenv("LUMIKO_UPDATE_FRAMES") != nullptr);
}

}  // namespace
