// OpenGL on Wayland: EGL on the Wayland platform with desktop OpenGL (the program's fixed-function
// GL goes through libGL, which glvnd sends to the context EGL made current), one context, and a
// wl_egl_window + EGLSurface per wl_surface.
//
// A window draws its frame into one framebuffer of the desktop's size, in desktop pixels. Shown on
// one surface, that framebuffer is the surface's own. Over several (one per output), a frame drawn
// as one view per output goes straight into the surfaces: each view makes its own surface current
// (BeginPart) and presenting swaps each. A frame drawn whole goes into an FBO instead, and
// presenting blits each surface's part of it into that surface and swaps it: on software GL that
// costs several times what drawing straight does.
#pragma once

#include <EGL/egl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/contract/WinTypes.h"

struct wl_display;
struct wl_surface;
struct wl_egl_window;

namespace plat::wayland {

class Window;

struct GlTarget {
    wl_egl_window* window = nullptr;
    EGLSurface surface = EGL_NO_SURFACE;
    int width = 0, height = 0;  // buffer pixels
    bool intervalSet = false;
    bool drawn = false;  // drawn on since the frame began (cleared, or a view begun on it)
    // The last frame shown with this surface as its first part was drawn view by view: the next
    // one most likely is too.
    bool viewByView = false;
};

// One surface's share of a frame: `source` in the frame's pixels (top-down, desktop coordinates),
// and what to do just before its buffer is committed (ask for a frame callback).
struct GlPart {
    GlTarget* target;
    RECT source;
    std::function<void()> beforeSwap;
};

// Where a view goes in the framebuffer now current, as glViewport takes it (x, y of the bottom-left
// corner from the bottom left); `clear`: that framebuffer was not drawn on yet this frame.
struct ViewPlace {
    int x = 0, y = 0, width = 0, height = 0;
    bool clear = false;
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
    // one part's surface when it covers the whole frame; into the first part's surface when the
    // last frame was drawn view by view (BeginPart), as the next one most likely is; else into the
    // FBO (also with no part yet: a window not shown still has a context to set up).
    bool Bind(const std::vector<GlPart>& parts, int width, int height);
    // Draws the frame's next view straight into `part`'s surface: makes it current and says where
    // the view, at x, y, width, height in the frame (GL's way, the frame `frameHeight` pixels
    // high), goes in it.
    ViewPlace BeginPart(const GlPart& part, int x, int y, int width, int height, int frameHeight);
    // Shows the frame drawn since Bind, then binds again for the next one. Drawn view by view,
    // every part's surface is swapped; those no view was drawn on are cleared first, as the
    // frame's opening clear would have.
    bool Present(const std::vector<GlPart>& parts, int width, int height);
    // The last Present showed nothing: the frame was drawn whole into the first part's surface,
    // bound for views that did not come. The next frame goes through the FBO.
    bool Dropped() const { return dropped_; }
    void Unbind();
    // Whether the last Bind went through the FBO.
    bool Offscreen() const { return offscreen_; }
    // Whether the last Bind was for a frame drawn view by view, straight into the parts' surfaces.
    bool BoundForViews() const { return boundForViews_; }
    // The window the context was last bound to for its frames (Window::BindGl): it binds again
    // when its surfaces change.
    Window* BoundWindow() const { return boundWindow_; }
    void SetBoundWindow(Window* window) { boundWindow_ = window; }

    // The framebuffer-object calls are OpenGL 3.0's: asked from EGL, as libGL need not export them.
    struct FboCalls;

private:
    Gl() = default;
    bool MakeCurrentOn(GlTarget* target);
    bool EnsureFbo(int width, int height);
    bool PresentViews(const std::vector<GlPart>& parts);

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLContext context_ = EGL_NO_CONTEXT;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int fboWidth_ = 0, fboHeight_ = 0;
    bool offscreen_ = false;
    bool boundForViews_ = false;
    bool viewsBegun_ = false;  // BeginPart was called since Bind
    bool dropped_ = false;
    Window* boundWindow_ = nullptr;
    std::unique_ptr<FboCalls> fboCalls_;
};

// A frame covers `width` x `height` with one part alone: the direct path.
bool DirectPath(const std::vector<GlPart>& parts, int width, int height);

}  // namespace plat::wayland
