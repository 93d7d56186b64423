// The drawing surface the GL window asks for, in one place for the window, its tests and the
// benchmarks' floors: RGBA, double-buffered, 32 colour bits and at least 16 depth bits on the main
// layer. Every field not named stays 0, the descriptor's own size field too.
#pragma once

#include "platform/contract/WinTypes.h"

inline PIXELFORMATDESCRIPTOR GLFormPixelFormat() {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}
