// The floors' window and measuring modes on Windows (Win32 + WGL), with the same interface as
// floor_runner.h, so floor_scene.cpp builds unchanged against it: the Windows build puts a
// bench/floor_runner.h that includes this file ahead of the real one on the include path.
#pragma once

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>  // Windows' gl.h stops at 1.1; the scene uses 1.2's separate specular

namespace bench {

struct FloorWindow {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    int width = 0;
    int height = 0;
};

class FloorScene {
public:
    virtual ~FloorScene() = default;
    // Once, with the context current, before the window is shown.
    virtual void Setup(const FloorWindow& window) = 0;
    // One frame, everything before the swap. `tick` counts from 1 and drives the rotation.
    virtual void DrawFrame(long tick) = 0;
};

// A full-screen popup window (titled `name`) with the saver's pixel format, and the modes
// (argv[1..]):
//   frames N       N frames back to back after a short warm-up; prints frame_ms (the mean) and
//                  frame_best_ms (the fastest 10 frames in a row)
//   paced SECONDS  a frame on each WM_TIMER of a 10 ms SetTimer, in a GetMessage loop as the
//                  saver's; prints ticks, frames, seconds and the loop's CPU time (GetProcessTimes)
// Returns the process's exit status; bad arguments give a usage message and status 2.
int RunFloor(const char* name, int argc, char** argv, FloorScene& scene);

}  // namespace bench
