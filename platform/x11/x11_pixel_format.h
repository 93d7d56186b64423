// A pixel-format descriptor as a GLX visual, chosen as WGL chooses a pixel format: RGBA and double
// buffering as asked, 8 bits a channel for 24 colour bits or more (5 for 15 or more, else 1), and
// of the visuals with at least the depth bits asked for, the one with the fewest (then the fewest
// stencil and accumulation bits, no multisampling). glXChooseVisual would take the deepest depth
// buffer, whose finer depths decide some pixels on the scene's silhouettes differently from the
// Windows build. Header-only, so the benchmarks' plain GLX floor gets the very same visual.
#pragma once

#include <GL/glx.h>
#include <X11/Xutil.h>

#include "platform/contract/WinTypes.h"

namespace plat::x11 {

// The visual's id, or 0 when the screen has none that fits.
inline VisualID ChooseVisualFor(Display* d, int screen, const PIXELFORMATDESCRIPTOR& pfd) {
    const int channel = pfd.cColorBits >= 24 ? 8 : pfd.cColorBits >= 15 ? 5 : 1;
    const bool rgba = pfd.iPixelType == PFD_TYPE_RGBA;
    const bool doubleBuffer = (pfd.dwFlags & PFD_DOUBLEBUFFER) != 0;
    XVisualInfo pattern{};
    pattern.screen = screen;
    int count = 0;
    XVisualInfo* visuals = XGetVisualInfo(d, VisualScreenMask, &pattern, &count);
    VisualID chosen = 0;
    long bestRank = 0;
    for (int v = 0; v < count; ++v) {
        auto get = [&](int attribute) {
            int value = 0;
            return glXGetConfig(d, &visuals[v], attribute, &value) == 0 ? value : -1;
        };
        if (get(GLX_USE_GL) != 1 || get(GLX_LEVEL) != 0 || get(GLX_STEREO) != 0) continue;
        if (rgba && visuals[v].c_class != TrueColor) continue;  // DirectColor would need its own colour map
        if (get(GLX_RGBA) != (rgba ? 1 : 0) || get(GLX_DOUBLEBUFFER) != (doubleBuffer ? 1 : 0)) continue;
        if (get(GLX_RED_SIZE) < channel || get(GLX_GREEN_SIZE) < channel || get(GLX_BLUE_SIZE) < channel) continue;
        const int depth = get(GLX_DEPTH_SIZE);
        if (depth < pfd.cDepthBits || get(GLX_SAMPLE_BUFFERS) > 0) continue;
        const int accum = get(GLX_ACCUM_RED_SIZE) + get(GLX_ACCUM_GREEN_SIZE) + get(GLX_ACCUM_BLUE_SIZE) +
                          get(GLX_ACCUM_ALPHA_SIZE);
        const bool screenDepth = visuals[v].depth == DefaultDepth(d, screen);
        const long rank = ((static_cast<long>(depth) * 256 + get(GLX_STENCIL_SIZE)) * 256 + accum) * 2 + !screenDepth;
        if (chosen == 0 || rank < bestRank) {
            chosen = visuals[v].visualid;
            bestRank = rank;
        }
    }
    if (visuals) XFree(visuals);
    return chosen;
}

// The XVisualInfo of ChooseVisualFor's visual (free it with XFree), or null.
inline XVisualInfo* VisualInfoFor(Display* d, int screen, const PIXELFORMATDESCRIPTOR& pfd) {
    XVisualInfo pattern{};
    pattern.visualid = ChooseVisualFor(d, screen, pfd);
    if (!pattern.visualid) return nullptr;
    int count = 0;
    return XGetVisualInfo(d, VisualIDMask, &pattern, &count);
}

}  // namespace plat::x11
