// What the floor programs share: a full-screen, double-buffered window with the saver's pixel
// format (RGBA, double buffer, depth >= 16) made with plain Xlib + GLX on Linux (floor_runner.cpp)
// or plain Win32 + WGL on Windows (wine_floor_runner.cpp), and the measuring modes. A floor
// supplies only its GL state and its frame. On Wayland (LUMIKO_FLOOR_WAYLAND) the window is a
// full-screen xdg_toplevel drawn with EGL (wayland_minimal.cpp), which has modes of its own.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>  // Windows' gl.h stops at 1.1; the scene uses 1.2's separate specular
#elif defined(LUMIKO_FLOOR_WAYLAND)
#include <GL/gl.h>
#else
#include <GL/glx.h>
#include <X11/Xlib.h>
#endif

namespace bench {

struct FloorWindow {
#ifdef _WIN32
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
#elif defined(LUMIKO_FLOOR_WAYLAND)
    // The runner keeps its Wayland and EGL objects to itself: a scene needs only the size.
#else
    Display* display = nullptr;
    Window window = 0;
    GLXContext context = nullptr;
#endif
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

// Modes (argv[1..]):
//   frames N       N frames back to back after a short warm-up; prints frame_ms (the mean) and
//                  frame_best_ms (the fastest 10 frames in a row)
//   paced SECONDS  a frame on each tick of a 10 ms timer (polling the X connection, or WM_TIMER in
//                  a GetMessage loop, as the saver's loop does); prints ticks, seconds and the CPU
//                  time of the loop
// Linux only:
//   split N        as frames, timing the frame's calls, glFinish and the swap apart
//   startup        draws the first frame once the window is shown; prints first_swap_ns (the
//                  monotonic clock right after that swap reached the X server)
// Returns the process's exit status; bad arguments give a usage message and status 2.
int RunFloor(const char* name, int argc, char** argv, FloorScene& scene);

}  // namespace bench
