// The saver's frame at a few fixed states, drawn at a fixed size whatever the screen, as the
// reference images in tests/fixtures/frames hold them. The Linux display tests and the Windows
// backend tests both bring the real saver window into these states, so one set of references
// pins the scene on both systems.
#pragma once

#include <string>
#include <vector>

#include "frames/Frame.h"

class TForm1;

namespace frames {

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 240;

struct FrameState {
    const char* name;  // the reference is <name>.png
    float phi, theta;  // committed rotation, degrees
    bool room;         // the stationary room drawn behind the cube
    // Fog and blending switched on and both sides lit, as a derived scene could do: shows what the
    // framework prepares for them, which the saver's own scene leaves unused.
    bool derivedScene;
};

const std::vector<FrameState>& FrameStates();

// Where the references live, where a failing test writes its frames, both from the build.
std::string ReferencePath(const FrameState& state);
std::string FailureDir();

// The saver's third picture is one flat colour, which would hide how the top and bottom faces
// map it: for the fixed states it is replaced by a quadrant picture (no flip or turn maps it onto
// itself). The built-in pictures come back when this goes.
class FramePictures {
public:
    FramePictures();
    ~FramePictures();
    FramePictures(const FramePictures&) = delete;
    FramePictures& operator=(const FramePictures&) = delete;
    bool Loaded() const { return loaded_; }

private:
    bool loaded_ = false;
};

// The largest difference per channel a frame drawn by this system's Mesa may have from its
// reference: the same Mesa draws the references, so only rounding may differ, never a feature of
// the scene.
constexpr int kReferenceTolerance = 2;

// The fixed state called `name`, or nullptr.
const FrameState* FindFrameState(const std::string& name);

// Constructs the saver window (the application object must exist), stops its timers, restores it
// to a borderless window of kFrameWidth x kFrameHeight at the screen's top left, shows it and runs
// the whole fade so the lights are fully up.
TForm1* ShowSaver();

// ShowSaver, then handles window messages until the window shows what is drawn into it. Returns
// nullptr and says why in `error` when it never does.
TForm1* OpenSaver(std::string& error);

// Brings the saver into `state` and draws its frame; later paints draw the same state.
void Pose(TForm1* form, const FrameState& state);

// Pose, then reads back what the window shows.
Frame Draw(TForm1* form, const FrameState& state);

// Closes the window as a key would: the close handler, then destruction.
void CloseSaver(TForm1* form);

}  // namespace frames
