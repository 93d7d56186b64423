/*
 * Opens one EGL display, configuration and desktop OpenGL context for the Wayland connection and
 * moves finished frames onto the windows' surfaces. Bind picks where a frame is drawn (a surface
 * or the FBO), BeginPart redirects single views into their own surfaces, and Present shows the
 * result and ends by calling Bind for the next frame. Each choice leans on flags kept between
 * those calls: offscreen_, boundForViews_ and viewsBegun_ on the context, drawn and viewByView on
 * the targets. The backend calls at the end translate the device-context style of drawing into
 * these steps through Window.
 */
#include "platform/wayland/wayland_gl.h"
#include "platform/wayland/wayland_backend.h"

#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <wayland-egl.h>

namespace plat::wayland {

// Filled by LoadFboCalls before Open succeeds, so the code that draws or presents calls these
// pointers without testing them.
struct Gl::FboCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
};

namespace {

// Leaves `call` null when EGL does not know the name; LoadFboCalls tests for that once all are
// asked.
template <class T>
void Load(T& call, const char* name) {
    call = reinterpret_cast<T>(eglGetProcAddress(name));
}

bool LoadFboCalls(Gl::FboCalls& f) {
    Load(f.genFramebuffers, "glGenFramebuffers");
    Load(f.deleteFramebuffers, "glDeleteFramebuffers");
    Load(f.bindFramebuffer, "glBindFramebuffer");
    Load(f.framebufferRenderbuffer, "glFramebufferRenderbuffer");
    Load(f.checkFramebufferStatus, "glCheckFramebufferStatus");
    Load(f.genRenderbuffers, "glGenRenderbuffers");
    Load(f.deleteRenderbuffers, "glDeleteRenderbuffers");
    Load(f.bindRenderbuffer, "glBindRenderbuffer");
    Load(f.renderbufferStorage, "glRenderbufferStorage");
    Load(f.blitFramebuffer, "glBlitFramebuffer");
    return f.genFramebuffers && f.deleteFramebuffers && f.bindFramebuffer && f.framebufferRenderbuffer &&
           f.checkFramebufferStatus && f.genRenderbuffers && f.deleteRenderbuffers && f.bindRenderbuffer &&
           f.renderbufferStorage && f.blitFramebuffer;
}

// EGL lists the deepest colours first: 10 bits a channel where the compositor takes them, which
// software GL draws, clears and hands over several times slower. Eight bits without alpha is what
// the program draws (an alpha of 0 must not make the saver see-through); else the first offered.
EGLConfig ChooseConfig(EGLDisplay display, const std::vector<EGLConfig>& configs) {
    auto size = [&](EGLConfig config, EGLint attribute) {
        EGLint value = 0;
        eglGetConfigAttrib(display, config, attribute, &value);
        return value;
    };
    // The sizes given to eglChooseConfig are minimums, so a 10-bit configuration also passes a
    // request for 8. Hence the exact comparison here.
    for (EGLConfig config : configs)
        if (size(config, EGL_RED_SIZE) == 8 && size(config, EGL_GREEN_SIZE) == 8 && size(config, EGL_BLUE_SIZE) == 8 &&
            size(config, EGL_ALPHA_SIZE) == 0)
            return config;
    // Needs a non-empty list: Open has returned before this when EGL counted no match.
    return configs.front();
}

}  // namespace

// The one part must start at 0,0, span the frame and have a buffer of the same size, so no offset
// or scaling is needed. A 1920x1080 frame on a 1920x1080 buffer passes; on a 2880x1620 buffer it
// does not, and has to be blitted or drawn through BeginPart.
bool DirectPath(const std::vector<GlPart>& parts, int width, int height) {
    if (parts.size() != 1) return false;
    const GlPart& p = parts.front();
    return p.target->surface != EGL_NO_SURFACE && p.source.left == 0 && p.source.top == 0 &&
           p.source.right == width && p.source.bottom == height && p.target->width == width &&
           p.target->height == height;
}

// Each step needs the one before: display, API, configuration, context, framebuffer calls. On a
// failure `gl` goes out of scope and the destructor takes down what was made so far.
std::unique_ptr<Gl> Gl::Open(wl_display* display, std::string& problem) {
    std::unique_ptr<Gl> gl(new Gl);
    gl->fboCalls_ = std::make_unique<FboCalls>();
    // An extension entry point, so it is asked for at run time; without it, plain eglGetDisplay is
    // left to recognise the wl_display.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    gl->display_ = getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, display, nullptr)
                                      : eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(display));
    EGLint major = 0, minor = 0;
    if (gl->display_ == EGL_NO_DISPLAY || !eglInitialize(gl->display_, &major, &minor)) {
        problem = "no EGL for the Wayland compositor";
        // Tells the destructor that there is no initialized display to terminate.
        gl->display_ = EGL_NO_DISPLAY;
        return nullptr;
    }
    // Must come before eglCreateContext: EGL creates contexts for the API bound on the thread,
    // which is OpenGL ES by default.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        problem = "EGL offers no desktop OpenGL on this Wayland compositor";
        return nullptr;
    }
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 16,
                                 EGL_NONE};
    EGLint count = 0;
    // With no array given, EGL only reports how many configurations match; the second call below
    // fills a list of that size.
    if (!eglChooseConfig(gl->display_, attributes, nullptr, 0, &count) || count < 1) {
        problem = "EGL has no desktop OpenGL configuration for Wayland windows";
        return nullptr;
    }
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    eglChooseConfig(gl->display_, attributes, configs.data(), count, &count);
    gl->config_ = ChooseConfig(gl->display_, configs);
    // A compatibility context: the program draws with fixed-function OpenGL.
    gl->context_ = eglCreateContext(gl->display_, gl->config_, EGL_NO_CONTEXT, nullptr);
    if (gl->context_ == EGL_NO_CONTEXT) {
        problem = "EGL cannot create a desktop OpenGL context";
        return nullptr;
    }
    // There is no window yet, so the context is made current without a surface. A driver that
    // refuses this fails here too, with the same message.
    if (!eglMakeCurrent(gl->display_, EGL_NO_SURFACE, EGL_NO_SURFACE, gl->context_) || !LoadFboCalls(*gl->fboCalls_)) {
        problem = "the desktop OpenGL context has no framebuffer objects";
        return nullptr;
    }
    // Leaves nothing current; the context is taken up again by the first Bind.
    eglMakeCurrent(gl->display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    return gl;
}

// The GL objects can be deleted only while their context is current. The context is then released
// before it is destroyed, since EGL puts off destroying one still current. Targets are not touched
// here: DestroyTarget uses this display, so their owners must call it earlier.
Gl::~Gl() {
    if (display_ == EGL_NO_DISPLAY) return;
    if (context_ != EGL_NO_CONTEXT) {
        if (fbo_ && eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            fboCalls_->deleteFramebuffers(1, &fbo_);
            fboCalls_->deleteRenderbuffers(1, &color_);
            fboCalls_->deleteRenderbuffers(1, &depth_);
        }
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    eglTerminate(display_);
}

// Sizes below 1 become 1. On failure the target holds neither window nor surface, which the other
// methods read as "not shown".
bool Gl::CreateTarget(GlTarget& target, wl_surface* surface, int width, int height) {
    target.width = width > 0 ? width : 1;
    target.height = height > 0 ? height : 1;
    target.window = wl_egl_window_create(surface, target.width, target.height);
    if (!target.window) return false;
    target.surface = eglCreateWindowSurface(display_, config_, reinterpret_cast<EGLNativeWindowType>(target.window),
                                            nullptr);
    if (target.surface == EGL_NO_SURFACE) {
        wl_egl_window_destroy(target.window);
        target.window = nullptr;
        return false;
    }
    // The swap interval belongs to the surface, so a new one has to have it set again when
    // MakeCurrentOn first uses it.
    target.intervalSet = false;
    return true;
}

// Keeps the EGLSurface and changes only the size of the buffers it draws from then on. Empty sizes
// are ignored and the old size stays.
void Gl::ResizeTarget(GlTarget& target, int width, int height) {
    if (!target.window || width <= 0 || height <= 0) return;
    if (width == target.width && height == target.height) return;
    target.width = width;
    target.height = height;
    wl_egl_window_resize(target.window, width, height, 0, 0);
}

void Gl::DestroyTarget(GlTarget& target) {
    if (target.surface != EGL_NO_SURFACE) {
        // EGL keeps a current surface alive after eglDestroySurface, and its wl_egl_window is
        // about to go. The context itself stays current, without a surface.
        if (eglGetCurrentSurface(EGL_DRAW) == target.surface)
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
        eglDestroySurface(display_, target.surface);
    }
    if (target.window) wl_egl_window_destroy(target.window);
    // Back to the defaults, so destroying the same target twice does nothing the second time.
    target = GlTarget{};
}

// With a null target the context becomes current on no surface, which is enough for drawing into
// the FBO. The switch is skipped when context and surface are already the current ones.
bool Gl::MakeCurrentOn(GlTarget* target) {
    EGLSurface surface = target ? target->surface : EGL_NO_SURFACE;
    if (eglGetCurrentContext() != context_ || eglGetCurrentSurface(EGL_DRAW) != surface) {
        if (!eglMakeCurrent(display_, surface, surface, context_)) return false;
    }
    // We pace frames with the compositor's frame callbacks ourselves: swaps never wait.
    if (target && !target->intervalSet) {
        // Acts on the surface current now, so it has to follow eglMakeCurrent; once per surface is
        // enough.
        eglSwapInterval(display_, 0);
        target->intervalSet = true;
    }
    return true;
}

// Leaves the FBO bound for drawing. The context must be current already.
bool Gl::EnsureFbo(int width, int height) {
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    FboCalls& f = *fboCalls_;
    if (!fbo_) {
        f.genFramebuffers(1, &fbo_);
        f.genRenderbuffers(1, &color_);
        f.genRenderbuffers(1, &depth_);
    }
    f.bindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // The stored size starts at 0x0 and the wanted one is at least 1x1, so the first call
    // allocates the storage; later ones do so only when the size changes.
    if (width != fboWidth_ || height != fboHeight_) {
        f.bindRenderbuffer(GL_RENDERBUFFER, color_);
        f.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        f.bindRenderbuffer(GL_RENDERBUFFER, depth_);
        f.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        f.bindRenderbuffer(GL_RENDERBUFFER, 0);
        f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        fboWidth_ = width;
        fboHeight_ = height;
    }
    return f.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool Gl::Bind(const std::vector<GlPart>& parts, int width, int height) {
    // A new frame begins: no surface has been drawn on, and no view begun.
    for (const GlPart& p : parts) p.target->drawn = false;
    viewsBegun_ = false;
    const bool direct = DirectPath(parts, width, height);
    // Goes by how the previous frame was drawn. If the guess is wrong, Present drops that frame
    // and clears viewByView, so the next Bind takes the FBO.
    boundForViews_ = !direct && parts.size() > 1 && parts.front().target->viewByView &&
                     parts.front().target->surface != EGL_NO_SURFACE;
    if (direct || boundForViews_) {
        GlTarget* target = parts.front().target;
        if (!MakeCurrentOn(target)) return false;
        // The FBO may still be bound from an earlier frame; 0 is the surface just made current.
        fboCalls_->bindFramebuffer(GL_FRAMEBUFFER, 0);
        target->drawn = true;  // the frame's opening clear lands here
        offscreen_ = false;
        return true;
    }
    // Current on a surface of the window when it has one (the blits go there anyway), else on none.
    GlTarget* first = nullptr;
    for (const GlPart& p : parts)
        if (p.target->surface != EGL_NO_SURFACE) {
            first = p.target;
            break;
        }
    // `first` stays null when no part has a surface, and the frame is drawn into the FBO alone.
    if (!MakeCurrentOn(first)) return false;
    offscreen_ = true;
    return EnsureFbo(width, height);
}

namespace {
// `value` of `from` pixels in `to` pixels, rounded: the same number when they are the same size.
int Scaled(long value, int to, long from) {
    // Doubling both sides lets half of `from` be added in whole numbers, rounding halves away from
    // zero. 3 of 2 pixels in 3: (18 + 2) / 4 = 5, for 4.5; -3 gives -5. `from` must be above 0,
    // which BeginPart checks.
    return static_cast<int>((static_cast<long long>(value) * to * 2 + (value >= 0 ? from : -from)) / (2 * from));
}
}  // namespace

ViewPlace Gl::BeginPart(const GlPart& part, int x, int y, int width, int height, int frameHeight) {
    ViewPlace place{x, y, width, height, false};
    GlTarget* target = part.target;
    // With nothing to draw on, the view keeps its place in the frame, and neither `drawn` nor
    // viewsBegun_ changes.
    if (target->surface == EGL_NO_SURFACE || !MakeCurrentOn(target)) return place;
    fboCalls_->bindFramebuffer(GL_FRAMEBUFFER, 0);
    offscreen_ = false;
    viewsBegun_ = true;
    // The view in the part's pixels: from its bottom-left corner (GL counts rows from the bottom),
    // scaled to the surface's buffer when the two differ.
    const RECT& s = part.source;
    const long partWidth = s.right - s.left, partHeight = s.bottom - s.top;
    if (partWidth > 0 && partHeight > 0) {
        // In a frame 1440 high, a part with top 0 and bottom 1080 starts 360 rows above the
        // frame's bottom, so a view at y 360 lands at 0 in the part.
        const long left = x - s.left, bottom = y - (frameHeight - s.bottom);
        place.x = Scaled(left, target->width, partWidth);
        place.y = Scaled(bottom, target->height, partHeight);
        // The far edge is scaled and the near one subtracted, so that adjoining views meet
        // exactly. Two views 1 wide in a part 2 wide, on a buffer 3 wide, get 2 and 1; scaling
        // each width alone would give 2 and 2.
        place.width = Scaled(left + width, target->width, partWidth) - place.x;
        place.height = Scaled(bottom + height, target->height, partHeight) - place.y;
    }
    // True for the first view on this surface in the frame. On the surface Bind chose it is false,
    // as the frame's opening clear went there.
    place.clear = !target->drawn;
    target->drawn = true;
    return place;
}

bool Gl::PresentViews(const std::vector<GlPart>& parts) {
    // The surface now current first (no switch), the first part's last: the next frame starts there.
    std::vector<const GlPart*> order;
    const EGLSurface current = eglGetCurrentSurface(EGL_DRAW);
    for (const GlPart& p : parts)
        if (p.target->surface == current) order.push_back(&p);
    for (auto p = parts.rbegin(); p != parts.rend(); ++p)
        if (p->target->surface != current && p->target->surface != EGL_NO_SURFACE) order.push_back(&*p);
    // One failure is remembered, but the remaining surfaces are still shown.
    bool ok = true;
    for (const GlPart* p : order) {
        if (!MakeCurrentOn(p->target)) {
            ok = false;
            continue;
        }
        if (!p->target->drawn) {  // no view on it: the frame's background, as one framebuffer would show
            fboCalls_->bindFramebuffer(GL_FRAMEBUFFER, 0);
            // A scissor box left by the last view would limit the clear to its area. The test is
            // put back afterwards, as it is the program's state.
            const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
            glDisable(GL_SCISSOR_TEST);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (scissor) glEnable(GL_SCISSOR_TEST);
        }
        // The swap commits the wl_surface; a frame callback asked for after it would wait for the
        // next commit.
        if (p->beforeSwap) p->beforeSwap();
        // The swap stands before `&& ok` so that it runs even after an earlier failure.
        ok = eglSwapBuffers(display_, p->target->surface) && ok;
    }
    return ok;
}

// Over two surfaces, a first frame starts in the FBO; once BeginPart is called for it, the views
// are presented and viewByView is set, so the next Bind starts in the first surface. A later frame
// drawn whole there is dropped, and the one after it is blitted from the FBO.
bool Gl::Present(const std::vector<GlPart>& parts, int width, int height) {
    if (eglGetCurrentContext() != context_) return false;
    bool ok = true;
    dropped_ = false;
    const bool direct = DirectPath(parts, width, height);
    if (!direct && viewsBegun_) {
        ok = PresentViews(parts);
        parts.front().target->viewByView = true;
    } else if (!direct && boundForViews_) {
        // Bound for views, drawn whole: what is in the first surface is the wrong picture.
        dropped_ = true;
        parts.front().target->viewByView = false;
    } else if (!offscreen_) {
        // Without parts there is nothing to swap, and the call goes on to bind again.
        if (!parts.empty()) {
            if (parts.front().beforeSwap) parts.front().beforeSwap();
            ok = eglSwapBuffers(display_, parts.front().target->surface);
        }
    } else {
        FboCalls& f = *fboCalls_;
        // With an FBO 1440 high, a part from top 0 to bottom 1080 is read from rows 360 to 1440
        // and stretched to its buffer's size. Parts without a surface are passed over.
        for (const GlPart& p : parts) {
            if (p.target->surface == EGL_NO_SURFACE || !MakeCurrentOn(p.target)) continue;
            f.bindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
            // Framebuffer 0 is the surface made current for this part, so the switch has to come
            // before the blit.
            f.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // GL counts rows from the bottom: the part's top edge is frame height - top.
            f.blitFramebuffer(p.source.left, fboHeight_ - p.source.bottom, p.source.right, fboHeight_ - p.source.top,
                              0, 0, p.target->width, p.target->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            if (p.beforeSwap) p.beforeSwap();
            ok = eglSwapBuffers(display_, p.target->surface) && ok;
        }
    }
    // Bind comes first so that the context is ready for the next frame even when a swap failed.
    return Bind(parts, width, height) && ok;
}

void Gl::Unbind() {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    offscreen_ = false;
    boundForViews_ = false;
}

// --- The backend's calls: a form's device context is its Window; the render context is the one
// EGL context.
namespace {
// Undoes the cast made in GetDC: the handle must be one GetDC returned, and its Window must still
// exist.
Window* WindowOfDc(DeviceContext dc) { return static_cast<Window*>(dc); }
}  // namespace

// Lends the form's Window without giving up ownership, so ReleaseDC has nothing to free. Null when
// the form has no state or no Window.
DeviceContext WaylandBackend::GetDC(WindowHandle window) {
    FormState* s = StateOf(window);
    return s ? static_cast<DeviceContext>(s->window.get()) : nullptr;
}

int WaylandBackend::ReleaseDC(WindowHandle, DeviceContext dc) { return dc ? 1 : 0; }

// EGL chose the configuration when the connection opened: every window has the same one.
int WaylandBackend::ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR*) { return dc ? 1 : 0; }
bool WaylandBackend::SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR*) { return dc && format == 1; }

// Creates nothing: every window is given the same EGL context, so GL objects and state are shared
// between them.
RenderContext WaylandBackend::CreateContext(DeviceContext dc) {
    return dc && state_ ? static_cast<RenderContext>(state_->gl->Context()) : nullptr;
}

bool WaylandBackend::MakeCurrent(DeviceContext dc, RenderContext rc) {
    if (!state_) return false;
    // Either handle being null means "release". Otherwise `rc` is not looked at further, as there
    // is one context, and the Window binds it to its own surfaces.
    if (!dc || !rc) {
        state_->gl->Unbind();
        return true;
    }
    return WindowOfDc(dc)->BindGl();
}

bool WaylandBackend::DeleteContext(RenderContext rc) { return rc != nullptr; }  // the one context lives with the connection

bool WaylandBackend::SwapBuffers(DeviceContext dc) { return state_ && dc && WindowOfDc(dc)->Present(); }

// Without a connection or device context the view keeps its place in the window, with no clear
// asked for.
ViewTarget WaylandBackend::BeginView(DeviceContext dc, const GlViewport& inWindow) {
    return state_ && dc ? WindowOfDc(dc)->BeginView(inWindow) : ViewTarget{inWindow, false};
}

}  // namespace plat::wayland
