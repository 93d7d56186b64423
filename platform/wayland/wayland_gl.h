// OpenGL on Wayland: EGL on the Wayland platform with desktop OpenGL (the program's fixed-function
// GL goes through libGL, which glvnd sends to the context EGL made current), one context, and a
// wl_egl_window + EGLSurface per wl_surface.
//
// A window draws its frame into one framebuffer of the desktop's size, in desktop pixels. Shown on
// one surface, that framebuffer is the surface's own; over several (one per output), it is an FBO,
// and presenting blits each surface's part of it into that surface and swaps it.
#pragma once

#include <EGL/egl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

struct wl_display;
struct wl_surface;
struct wl_egl_window;

namespace plat::wayland {

struct GlTarget {
    wl_egl_window* window = nullptr;
    EGLSurface surface = EGL_NO_SURFACE;
    int width = 0, height = 0;  // buffer pixels
    bool intervalSet = false;
};

// One surface's share of a frame: `source` in the frame's pixels (top-down, desktop coordinates),
// and what to do just before its buffer is committed (ask for a frame callback).
struct GlPart {
    GlTarget* target;
    RECT source;
    std::function<void()> beforeSwap;
};

class Gl {
public:
    // Null with `problem` set (one line) when EGL or desktop OpenGL is missing.
    static std::unique_ptr<Gl> Open(wl_display* display, std::string& problem);
    ~Gl();
    Gl(const Gl&) = delete;
    Gl& operator=(const Gl&) = delete;

    EGLContext Context() const { return context_; }

    bool CreateTarget(GlTarget& target, wl_surface* surface, int width, int height);
    void ResizeTarget(GlTarget& target, int width, int height);
    void DestroyTarget(GlTarget& target);

    // Makes the context current for a frame of width x height laid over `parts`: straight into the
    // one part's surface when it covers the whole frame, else into the FBO (also with no part yet:
    // a window not shown still has a context to set up).
    bool Bind(const std::vector<GlPart>& parts, int width, int height);
    // Shows the frame drawn since Bind, then binds again for the next one.
    bool Present(const std::vector<GlPart>& parts, int width, int height);
    void Unbind();
    // Whether the last Bind went through the FBO.
    bool Offscreen() const { return offscreen_; }

private:
    Gl() = default;
    bool MakeCurrentOn(GlTarget* target);
    bool EnsureFbo(int width, int height);

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLContext context_ = EGL_NO_CONTEXT;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int fboWidth_ = 0, fboHeight_ = 0;
    bool offscreen_ = false;
};

// A frame covers `width` x `height` with one part alone: the direct path.
bool DirectPath(const std::vector<GlPart>& parts, int width, int height);

}  // namespace plat::wayland
