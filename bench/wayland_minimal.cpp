// The floor on Wayland: floor 2's scene (floor_scene.cpp, the saver's picture drawn the most
// direct way) in one full-screen xdg_toplevel with EGL and desktop OpenGL, a frame drawn each time
// the compositor's frame callback says the last one was used. No toolkit and no framework: what a
// saver on Wayland costs above this is its own. With `layer` the surface is what the saver's is
// instead, a layer surface on the overlay layer anchored to every edge: a compositor may show a
// full-screen toplevel's buffer as it is (sway does) but composites a layer surface.
//
//   wayland_minimal [layer] [frames N | seconds T]
// Draws N frames, or for T seconds, or until SIGTERM/SIGINT; then prints frames, seconds, the
// mean frame time, the CPU time of the loop and the surface size as key=value lines.
#include <EGL/egl.h>
#include <GL/gl.h>
#include <poll.h>
#include <signal.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/floor_runner.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace bench {

namespace {

volatile sig_atomic_t stopAsked = 0;
void AskStop(int) { stopAsked = 1; }

struct Wayland {
    wl_display* display = nullptr;
    wl_compositor* compositor = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;  // instead of the toplevel
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    wl_egl_window* eglWindow = nullptr;
    EGLDisplay eglDisplay = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface eglSurface = EGL_NO_SURFACE;

    int pendingWidth = 0, pendingHeight = 0;  // from the last toplevel configure
    int width = 0, height = 0;                 // the surface's size
    bool configured = false;
    bool closed = false;
    bool frameDone = true;  // the compositor is ready for the next frame
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto* w = static_cast<Wayland*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        w->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        w->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0)
        w->layerShell = static_cast<zwlr_layer_shell_v1*>(
            wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
    (void)version;
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {OnGlobal, OnGlobalRemove};

void OnPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBase = {OnPing};

void OnSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    auto* w = static_cast<Wayland*>(data);
    xdg_surface_ack_configure(surface, serial);
    w->configured = true;
}
const xdg_surface_listener kXdgSurface = {OnSurfaceConfigure};

void OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
    auto* w = static_cast<Wayland*>(data);
    w->pendingWidth = width;
    w->pendingHeight = height;
}
void OnToplevelClose(void* data, xdg_toplevel*) { static_cast<Wayland*>(data)->closed = true; }
// Sent only from xdg_wm_base version 4 and 5 on; bound at 1 here.
void OnToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevel = {OnToplevelConfigure, OnToplevelClose, OnToplevelBounds,
                                         OnToplevelCapabilities};

void OnLayerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
    auto* w = static_cast<Wayland*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    w->pendingWidth = static_cast<int>(width);
    w->pendingHeight = static_cast<int>(height);
    w->configured = true;
}
void OnLayerClosed(void* data, zwlr_layer_surface_v1*) { static_cast<Wayland*>(data)->closed = true; }
const zwlr_layer_surface_v1_listener kLayer = {OnLayerConfigure, OnLayerClosed};

void OnFrameDone(void* data, wl_callback* callback, uint32_t) {
    static_cast<Wayland*>(data)->frameDone = true;
    wl_callback_destroy(callback);
}
const wl_callback_listener kFrame = {OnFrameDone};

// Reads and handles what the compositor sent, waiting up to `timeoutMs` for it (-1: as long as it
// takes); false when the connection broke. A stop signal ends the wait early.
bool DispatchOnce(Wayland& w, int timeoutMs = -1) {
    while (wl_display_prepare_read(w.display) != 0)
        if (wl_display_dispatch_pending(w.display) < 0) return false;
    wl_display_flush(w.display);
    pollfd fd{wl_display_get_fd(w.display), POLLIN, 0};
    const int ready = poll(&fd, 1, timeoutMs);
    if (ready <= 0) {
        wl_display_cancel_read(w.display);
        return ready == 0 || errno == EINTR;
    }
    if (wl_display_read_events(w.display) < 0) return false;
    return wl_display_dispatch_pending(w.display) >= 0;
}

bool Open(Wayland& w, bool onLayer) {
    w.display = wl_display_connect(nullptr);
    if (!w.display) {
        std::fprintf(stderr, "cannot connect to the Wayland display (WAYLAND_DISPLAY, XDG_RUNTIME_DIR)\n");
        return false;
    }
    wl_registry* registry = wl_display_get_registry(w.display);
    wl_registry_add_listener(registry, &kRegistry, &w);
    wl_display_roundtrip(w.display);
    if (!w.compositor || !w.wmBase || (onLayer && !w.layerShell)) {
        std::fprintf(stderr, "the compositor offers no wl_compositor, xdg_wm_base or (for layer) layer shell\n");
        return false;
    }
    xdg_wm_base_add_listener(w.wmBase, &kWmBase, &w);

    w.surface = wl_compositor_create_surface(w.compositor);
    if (onLayer) {
        // As the saver's: the compositor's choice of output, every edge, above everything.
        w.layer = zwlr_layer_shell_v1_get_layer_surface(w.layerShell, w.surface, nullptr,
                                                        ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "wayland_minimal");
        zwlr_layer_surface_v1_set_size(w.layer, 0, 0);
        zwlr_layer_surface_v1_set_anchor(w.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                      ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_exclusive_zone(w.layer, -1);
        zwlr_layer_surface_v1_add_listener(w.layer, &kLayer, &w);
    } else {
        w.xdgSurface = xdg_wm_base_get_xdg_surface(w.wmBase, w.surface);
        xdg_surface_add_listener(w.xdgSurface, &kXdgSurface, &w);
        w.toplevel = xdg_surface_get_toplevel(w.xdgSurface);
        xdg_toplevel_add_listener(w.toplevel, &kToplevel, &w);
        xdg_toplevel_set_title(w.toplevel, "wayland_minimal");
        xdg_toplevel_set_app_id(w.toplevel, "wayland_minimal");
        xdg_toplevel_set_fullscreen(w.toplevel, nullptr);
    }
    wl_surface_commit(w.surface);
    while (!w.configured && !stopAsked)
        if (!DispatchOnce(w)) return false;
    w.width = w.pendingWidth > 0 ? w.pendingWidth : 1920;
    w.height = w.pendingHeight > 0 ? w.pendingHeight : 1080;

    w.eglDisplay = eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(w.display));
    if (w.eglDisplay == EGL_NO_DISPLAY || !eglInitialize(w.eglDisplay, nullptr, nullptr) ||
        !eglBindAPI(EGL_OPENGL_API)) {
        std::fprintf(stderr, "no EGL with desktop OpenGL on this display\n");
        return false;
    }
    // The saver's pixel format: RGB(A) 8 bits, double-buffered, a depth buffer of 16 bits or more.
    // No alpha: the surface is opaque, as a saver's is.
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,     8,              EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,    8,              EGL_DEPTH_SIZE,      16,
                                 EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(w.eglDisplay, attributes, nullptr, 0, &count) || count < 1) {
        std::fprintf(stderr, "no EGL config with RGB and a depth buffer for desktop OpenGL\n");
        return false;
    }
    // EGL lists deeper colour first; take 8 bits a channel without alpha where there is one.
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    eglChooseConfig(w.eglDisplay, attributes, configs.data(), count, &count);
    EGLConfig config = configs.front();
    for (EGLConfig c : configs) {
        EGLint r = 0, g = 0, b = 0, a = 0;
        eglGetConfigAttrib(w.eglDisplay, c, EGL_RED_SIZE, &r);
        eglGetConfigAttrib(w.eglDisplay, c, EGL_GREEN_SIZE, &g);
        eglGetConfigAttrib(w.eglDisplay, c, EGL_BLUE_SIZE, &b);
        eglGetConfigAttrib(w.eglDisplay, c, EGL_ALPHA_SIZE, &a);
        if (r == 8 && g == 8 && b == 8 && a == 0) {
            config = c;
            break;
        }
    }
    w.context = eglCreateContext(w.eglDisplay, config, EGL_NO_CONTEXT, nullptr);
    w.eglWindow = wl_egl_window_create(w.surface, w.width, w.height);
    w.eglSurface = eglCreateWindowSurface(w.eglDisplay, config, reinterpret_cast<EGLNativeWindowType>(w.eglWindow),
                                          nullptr);
    if (w.context == EGL_NO_CONTEXT || w.eglSurface == EGL_NO_SURFACE ||
        !eglMakeCurrent(w.eglDisplay, w.eglSurface, w.eglSurface, w.context)) {
        std::fprintf(stderr, "cannot make an EGL context current on the surface\n");
        return false;
    }
    // The frame callback paces the loop; EGL must not wait for one of its own as well.
    eglSwapInterval(w.eglDisplay, 0);
    return true;
}

void Close(Wayland& w) {
    if (w.eglDisplay != EGL_NO_DISPLAY) {
        eglMakeCurrent(w.eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (w.eglSurface != EGL_NO_SURFACE) eglDestroySurface(w.eglDisplay, w.eglSurface);
        if (w.context != EGL_NO_CONTEXT) eglDestroyContext(w.eglDisplay, w.context);
        eglTerminate(w.eglDisplay);
    }
    if (w.eglWindow) wl_egl_window_destroy(w.eglWindow);
    if (w.layer) zwlr_layer_surface_v1_destroy(w.layer);
    if (w.toplevel) xdg_toplevel_destroy(w.toplevel);
    if (w.xdgSurface) xdg_surface_destroy(w.xdgSurface);
    if (w.surface) wl_surface_destroy(w.surface);
    if (w.display) wl_display_disconnect(w.display);
}

bool ParseArgs(int argc, char** argv, bool& onLayer, long& frames, double& seconds) {
    onLayer = argc > 1 && std::strcmp(argv[1], "layer") == 0;
    if (onLayer) {
        --argc;
        ++argv;
    }
    if (argc == 1) return true;
    if (argc != 3) return false;
    char* end = nullptr;
    const double value = std::strtod(argv[2], &end);
    if (!end || *end != '\0' || !(value > 0) || value > 1e7) return false;
    if (std::strcmp(argv[1], "frames") == 0 && value >= 1) frames = static_cast<long>(value);
    else if (std::strcmp(argv[1], "seconds") == 0) seconds = value;
    else return false;
    return true;
}

}  // namespace

int RunFloor(const char* name, int argc, char** argv, FloorScene& scene) {
    bool onLayer = false;
    long frameLimit = 0;
    double secondsLimit = 0;
    if (!ParseArgs(argc, argv, onLayer, frameLimit, secondsLimit)) {
        std::fprintf(stderr, "usage: %s [layer] [frames N | seconds T]\n", name);
        return 2;
    }
    struct sigaction stop {};
    stop.sa_handler = AskStop;  // no SA_RESTART: the wait for the compositor ends at once
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);

    Wayland w;
    if (!Open(w, onLayer)) {
        Close(w);
        return 1;
    }
    FloorWindow window;
    window.width = w.width;
    window.height = w.height;
    scene.Setup(window);

    const double cpuStart = CpuSeconds();
    const std::int64_t start = NowNs();
    const std::int64_t end = secondsLimit > 0 ? start + static_cast<std::int64_t>(secondsLimit * 1e9) : 0;
    long frames = 0;
    bool connected = true;
    while (connected && !stopAsked && !w.closed && (frameLimit == 0 || frames < frameLimit) &&
           (end == 0 || NowNs() < end)) {
        if (w.frameDone) {
            // A new size from the compositor takes effect with the next frame.
            if (w.pendingWidth > 0 && w.pendingHeight > 0 &&
                (w.pendingWidth != w.width || w.pendingHeight != w.height)) {
                w.width = w.pendingWidth;
                w.height = w.pendingHeight;
                wl_egl_window_resize(w.eglWindow, w.width, w.height, 0, 0);
                window.width = w.width;
                window.height = w.height;
                scene.Setup(window);
            }
            w.frameDone = false;
            wl_callback_add_listener(wl_surface_frame(w.surface), &kFrame, &w);
            scene.DrawFrame(++frames);
            eglSwapBuffers(w.eglDisplay, w.eglSurface);  // commits the surface, with the callback
        }
        // With a time limit, a compositor that stops asking for frames cannot hold the loop.
        const int wait = end == 0 ? -1 : static_cast<int>(std::max<std::int64_t>(end - NowNs(), 0) / 1000000) + 1;
        connected = DispatchOnce(w, wait);
    }
    const double elapsed = Seconds(NowNs() - start);
    std::printf("frames=%ld\nseconds=%.4f\nframe_ms=%.4f\nloop_cpu_s=%.4f\nwidth=%d\nheight=%d\n", frames, elapsed,
                frames > 0 ? elapsed * 1000 / frames : 0.0, CpuSeconds() - cpuStart, w.width, w.height);
    std::fflush(stdout);
    Close(w);
    if (!connected) {
        std::fprintf(stderr, "the connection to the compositor broke\n");
        return 1;
    }
    return 0;
}

}  // namespace bench
