// What a full-screen frame over several Wayland outputs costs to show, and where the time goes: one
// full-screen layer surface per output (as the Wayland backend makes them), the backend's own GL
// code (plat::wayland::Gl) for the whole-frame paths, its steps redone one by one with a clock
// around each for the breakdown. Every frame waits for the compositor's frame callbacks first (as
// the program does), and only the drawing and showing is timed. Modes, taking turns every round:
//   blit       the frame drawn into the desktop-sized framebuffer object, then Gl::Present: per
//              output, make its surface current, blit its part, swap;
//   blit-steps the same, each step timed apart (glFinish after the blit, to charge it there);
//   perview    each view drawn straight into its own output's surface (Gl::BeginPart), then
//              Gl::Present swaps each;
//   view-steps the same by hand, each step timed apart;
//   one        the first output alone, drawn straight into its surface (the one-output path).
//
//   wayland_views [rounds R] [frames N]   (run inside a compositor with a layer shell:
//   bash tests/wayland/run_under_sway.sh build-bench/bench/wayland_views)
// Prints key=value lines per mode (median over rounds of the per-frame wall and CPU milliseconds,
// steps apart), and the ratios to `blit` taken inside each round.
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "platform/wayland/wayland_display.h"
#include "platform/wayland/wayland_gl.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

namespace wl = plat::wayland;

namespace {

struct Surface {
    wl::Output* output = nullptr;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    wl_callback* frame = nullptr;
    int logicalWidth = 0, logicalHeight = 0;
    bool configured = false;
    wl::GlTarget target;
};

void OnConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
                 std::uint32_t height) {
    auto* s = static_cast<Surface*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    s->logicalWidth = static_cast<int>(width);
    s->logicalHeight = static_cast<int>(height);
    s->configured = true;
}
void OnClosed(void*, zwlr_layer_surface_v1*) {}
const zwlr_layer_surface_v1_listener kLayer = {OnConfigure, OnClosed};

void OnFrame(void* data, wl_callback* callback, std::uint32_t) {
    wl_callback_destroy(callback);
    static_cast<Surface*>(data)->frame = nullptr;
}
const wl_callback_listener kFrame = {OnFrame};

void AskFrame(Surface& s) {
    if (s.frame) return;
    s.frame = wl_surface_frame(s.surface);
    wl_callback_add_listener(s.frame, &kFrame, &s);
}

struct Bench {
    std::unique_ptr<wl::Connection> connection;
    std::unique_ptr<wl::Gl> gl;
    std::vector<std::unique_ptr<Surface>> surfaces;
    int width = 0, height = 0;  // the desktop

    bool Pump(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            connection->Flush();
            pollfd fd{connection->Fd(), POLLIN, 0};
            poll(&fd, 1, 5);
            connection->HandleEvents();
        }
        return done();
    }

    std::vector<wl::GlPart> Parts(std::size_t count) {
        std::vector<wl::GlPart> parts;
        for (std::size_t i = 0; i < count && i < surfaces.size(); ++i) {
            Surface* s = surfaces[i].get();
            parts.push_back(wl::GlPart{&s->target, s->output->desktop, [s] { AskFrame(*s); }});
        }
        return parts;
    }

    bool WaitFrames() {
        return Pump([&] { return std::none_of(surfaces.begin(), surfaces.end(), [](auto& s) { return s->frame; }); });
    }
};

// The picture, the saver's kind of scene: the view's area cleared, a lit room of five walls in
// perspective and a textured, lit cube turning in it, with the depth test on.
GLuint Texture() {
    static GLuint texture = 0;
    if (texture) return texture;
    std::vector<unsigned char> rgb(256 * 256 * 3);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            unsigned char* p = &rgb[(y * 256 + x) * 3];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = static_cast<unsigned char>(((x / 32 + y / 32) % 2) * 255);
        }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return texture;
}

void Quad(float nx, float ny, float nz, const float (&v)[4][3], bool textured) {
    static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glNormal3f(nx, ny, nz);
    for (int i = 0; i < 4; ++i) {
        if (textured) glTexCoord2f(uv[i][0], uv[i][1]);
        glVertex3f(v[i][0], v[i][1], v[i][2]);
    }
}

void DrawView(int x, int y, int w, int h, bool clear) {
    static long tick = 0;
    ++tick;
    glViewport(x, y, w, h);
    if (clear) {
        glScissor(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        glClearColor(0.1f, 0.1f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = static_cast<double>(h) / w;
    glFrustum(-0.5, 0.5, -0.5 * aspect, 0.5 * aspect, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    const float light[4] = {0, 2, 4, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glTranslatef(0, 0, -2);
    // The room.
    const float a = 2, d = 6;
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.6f, 0.6f, 0.7f);
    glBegin(GL_QUADS);
    Quad(0, 0, 1, {{-a, -a, -d}, {a, -a, -d}, {a, a, -d}, {-a, a, -d}}, false);
    Quad(1, 0, 0, {{-a, -a, 0}, {-a, -a, -d}, {-a, a, -d}, {-a, a, 0}}, false);
    Quad(-1, 0, 0, {{a, -a, -d}, {a, -a, 0}, {a, a, 0}, {a, a, -d}}, false);
    Quad(0, -1, 0, {{-a, a, -d}, {a, a, -d}, {a, a, 0}, {-a, a, 0}}, false);
    Quad(0, 1, 0, {{-a, -a, 0}, {a, -a, 0}, {a, -a, -d}, {-a, -a, -d}}, false);
    glEnd();
    // The cube.
    glTranslatef(0, 0, -2);
    glRotatef(tick * 1.5f, 0, 1, 0);
    glRotatef(tick * 0.7f, 1, 0, 0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, Texture());
    glColor3f(1, 1, 1);
    const float c = 0.6f;
    glBegin(GL_QUADS);
    Quad(0, 0, 1, {{-c, -c, c}, {c, -c, c}, {c, c, c}, {-c, c, c}}, true);
    Quad(0, 0, -1, {{c, -c, -c}, {-c, -c, -c}, {-c, c, -c}, {c, c, -c}}, true);
    Quad(1, 0, 0, {{c, -c, c}, {c, -c, -c}, {c, c, -c}, {c, c, c}}, true);
    Quad(-1, 0, 0, {{-c, -c, -c}, {-c, -c, c}, {-c, c, c}, {-c, c, -c}}, true);
    Quad(0, 1, 0, {{-c, c, c}, {c, c, c}, {c, c, -c}, {-c, c, -c}}, true);
    Quad(0, -1, 0, {{-c, -c, -c}, {c, -c, -c}, {c, -c, c}, {-c, -c, c}}, true);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
}

// The part's viewport in a framebuffer of the desktop's size (GL counts rows from the bottom).
void DesktopViewport(const RECT& part, int height, int& x, int& y, int& w, int& h) {
    x = part.left;
    y = height - part.bottom;
    w = part.right - part.left;
    h = part.bottom - part.top;
}

using Times = std::map<std::string, double>;  // step -> milliseconds over the frames

double Ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

struct Clock {
    std::int64_t wall = bench::NowNs();
    double cpu = bench::CpuSeconds();
    void Add(Times& t, const std::string& step) {
        const std::int64_t w = bench::NowNs();
        const double c = bench::CpuSeconds();
        t[step + "_ms"] += Ms(w - wall);
        t[step + "_cpu_ms"] += (c - cpu) * 1000;
        wall = w;
        cpu = c;
    }
};

PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;

bool MakeCurrent(EGLSurface surface, EGLContext context) {
    return eglMakeCurrent(eglGetCurrentDisplay(), surface, surface, context);
}

// The whole desktop into what is bound (one framebuffer): each part's view where it stands in it.
void DrawWhole(const Bench& b, const std::vector<wl::GlPart>& parts) {
    glClearColor(0.1f, 0.1f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const auto& p : parts) {
        int x, y, w, h;
        DesktopViewport(p.source, b.height, x, y, w, h);
        DrawView(x, y, w, h, false);
    }
    glFinish();
}

// One frame of each mode; adds its times to `t`.
bool FrameBlit(Bench& b, Times& t) {
    auto parts = b.Parts(b.surfaces.size());
    if (!b.gl->Bind(parts, b.width, b.height)) return false;
    glFinish();
    Clock clock;
    DrawWhole(b, parts);
    clock.Add(t, "draw");
    const bool ok = b.gl->Present(parts, b.width, b.height);
    clock.Add(t, "present");
    return ok;
}

bool FrameBlitSteps(Bench& b, Times& t) {
    auto parts = b.Parts(b.surfaces.size());
    parts.front().target->viewByView = false;  // never presented through Gl: bind the FBO
    if (!b.gl->Bind(parts, b.width, b.height)) return false;
    GLint fbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    const EGLContext context = eglGetCurrentContext();
    EGLDisplay display = eglGetCurrentDisplay();
    glFinish();
    Clock clock;
    DrawWhole(b, parts);
    clock.Add(t, "draw");
    bool ok = true;
    for (auto& p : parts) {
        ok = MakeCurrent(p.target->surface, context) && ok;
        clock.Add(t, "makecurrent");
        bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(fbo));
        bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        blitFramebuffer(p.source.left, b.height - p.source.bottom, p.source.right, b.height - p.source.top, 0, 0,
                        p.target->width, p.target->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glFinish();
        clock.Add(t, "blit");
        p.beforeSwap();
        ok = eglSwapBuffers(display, p.target->surface) && ok;
        clock.Add(t, "swap");
    }
    return ok;
}

bool FramePerView(Bench& b, Times& t) {
    auto parts = b.Parts(b.surfaces.size());
    if (!b.gl->Bind(parts, b.width, b.height)) return false;
    glFinish();
    Clock clock;
    glClearColor(0.1f, 0.1f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (auto& p : parts) {
        int x, y, w, h;
        DesktopViewport(p.source, b.height, x, y, w, h);
        const wl::ViewPlace place = b.gl->BeginPart(p, x, y, w, h, b.height);
        DrawView(place.x, place.y, place.width, place.height, place.clear);
    }
    glFinish();
    clock.Add(t, "draw");
    const bool ok = b.gl->Present(parts, b.width, b.height);
    clock.Add(t, "present");
    return ok;
}

bool FrameViewSteps(Bench& b, Times& t) {
    auto parts = b.Parts(b.surfaces.size());
    const EGLContext context = b.gl->Context();
    glFinish();
    Clock clock;
    bool ok = true;
    for (auto& p : parts) {
        ok = MakeCurrent(p.target->surface, context) && ok;
        bindFramebuffer(GL_FRAMEBUFFER, 0);
        clock.Add(t, "makecurrent");
        DrawView(0, 0, p.target->width, p.target->height, true);
        glFinish();
        clock.Add(t, "draw");
        p.beforeSwap();
        ok = eglSwapBuffers(eglGetCurrentDisplay(), p.target->surface) && ok;
        clock.Add(t, "swap");
    }
    return ok;
}

bool FrameOne(Bench& b, Times& t) {
    auto parts = b.Parts(1);
    const RECT& r = parts.front().source;
    const int w = r.right - r.left, h = r.bottom - r.top;
    parts.front().source = RECT{0, 0, w, h};
    if (!b.gl->Bind(parts, w, h)) return false;
    glFinish();
    Clock clock;
    DrawView(0, 0, w, h, true);
    glFinish();
    clock.Add(t, "draw");
    const bool ok = b.gl->Present(parts, w, h);
    clock.Add(t, "present");
    return ok;
}

// The EGL configuration the backend chose: its bits of red, green, blue, alpha, depth, stencil.
void PrintConfig(Bench& b) {
    b.gl->Bind(b.Parts(1), 1, 1);
    EGLDisplay display = eglGetCurrentDisplay();
    EGLint id = 0, count = 0;
    eglQueryContext(display, b.gl->Context(), EGL_CONFIG_ID, &id);
    const EGLint wanted[] = {EGL_CONFIG_ID, id, EGL_NONE};
    EGLConfig config = nullptr;
    if (!eglChooseConfig(display, wanted, &config, 1, &count) || count < 1) return;
    std::printf("config=%d bits", id);
    for (EGLint attribute : {EGL_RED_SIZE, EGL_GREEN_SIZE, EGL_BLUE_SIZE, EGL_ALPHA_SIZE, EGL_DEPTH_SIZE, EGL_STENCIL_SIZE}) {
        EGLint value = 0;
        eglGetConfigAttrib(display, config, attribute, &value);
        std::printf(" %d", value);
    }
    std::printf("\n");
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5, frames = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "frames") == 0) frames = std::max(1, std::atoi(argv[i + 1]));
    }
    Bench b;
    std::string problem;
    b.connection = wl::Connection::Open(problem);
    if (b.connection) b.gl = wl::Gl::Open(b.connection->Display(), problem);
    if (!b.gl) {
        std::fprintf(stderr, "wayland_views: %s\n", problem.c_str());
        return 1;
    }
    b.connection->Roundtrip();
    const auto outputs = b.connection->Outputs();
    if (outputs.size() < 2) {
        std::fprintf(stderr, "wayland_views: needs two outputs or more, found %zu\n", outputs.size());
        return 1;
    }
    for (wl::Output* o : outputs) {
        auto s = std::make_unique<Surface>();
        s->output = o;
        s->surface = wl_compositor_create_surface(b.connection->Compositor());
        s->layer = zwlr_layer_shell_v1_get_layer_surface(b.connection->LayerShell(), s->surface, o->output,
                                                         ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "bench");
        zwlr_layer_surface_v1_set_anchor(s->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                       ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_exclusive_zone(s->layer, -1);
        zwlr_layer_surface_v1_add_listener(s->layer, &kLayer, s.get());
        wl_surface_set_buffer_scale(s->surface, o->scale);
        wl_surface_commit(s->surface);
        b.surfaces.push_back(std::move(s));
    }
    if (!b.Pump([&] { return std::all_of(b.surfaces.begin(), b.surfaces.end(), [](auto& s) { return s->configured; }); })) {
        std::fprintf(stderr, "wayland_views: the layer surfaces were not configured\n");
        return 1;
    }
    for (auto& s : b.surfaces)
        if (!b.gl->CreateTarget(s->target, s->surface, s->logicalWidth * s->output->scale,
                                s->logicalHeight * s->output->scale)) {
            std::fprintf(stderr, "wayland_views: no EGL surface\n");
            return 1;
        }
    const RECT desktop = b.connection->Desktop();
    b.width = desktop.right - desktop.left;
    b.height = desktop.bottom - desktop.top;
    blitFramebuffer = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(eglGetProcAddress("glBlitFramebuffer"));
    bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(eglGetProcAddress("glBindFramebuffer"));
    std::printf("desktop=%dx%d outputs=%zu", b.width, b.height, outputs.size());
    for (auto& s : b.surfaces) std::printf(" %dx%d", s->target.width, s->target.height);
    std::printf(" rounds=%d frames=%d\n", rounds, frames);
    PrintConfig(b);

    struct Mode {
        const char* name;
        bool (*frame)(Bench&, Times&);
    };
    std::vector<Mode> modes = {{"blit", FrameBlit},
                               {"blit-steps", FrameBlitSteps},
                               {"perview", FramePerView},
                               {"view-steps", FrameViewSteps},
                               {"one", FrameOne}};
    std::map<std::string, std::map<std::string, std::vector<double>>> perRound;  // mode -> key -> rounds
    for (int round = 0; round < rounds; ++round) {
        if (round % 2) std::reverse(modes.begin(), modes.end());
        std::map<std::string, double> totals;
        for (const Mode& m : modes) {
            Times t;
            // Settle first: a frame to show, its callback, then the timed ones.
            m.frame(b, t);
            b.WaitFrames();
            t.clear();
            for (int f = 0; f < frames; ++f) {
                if (!m.frame(b, t)) {
                    std::fprintf(stderr, "wayland_views: %s failed\n", m.name);
                    return 1;
                }
                if (!b.WaitFrames()) {
                    std::fprintf(stderr, "wayland_views: no frame callback in %s\n", m.name);
                    return 1;
                }
            }
            double total = 0, totalCpu = 0;
            for (auto& [key, ms] : t) {
                perRound[m.name][key].push_back(ms / frames);
                const bool cpu = key.find("_cpu_ms") != std::string::npos;
                (cpu ? totalCpu : total) += ms / frames;
            }
            perRound[m.name]["total_ms"].push_back(total);
            perRound[m.name]["total_cpu_ms"].push_back(totalCpu);
            totals[m.name] = total;
            totals[std::string(m.name) + "_cpu"] = totalCpu;
        }
        for (const char* name : {"perview", "one", "view-steps"}) {
            perRound[name]["total_over_blit"].push_back(totals[name] / totals["blit"]);
            perRound[name]["total_cpu_over_blit"].push_back(totals[std::string(name) + "_cpu"] / totals["blit_cpu"]);
        }
        std::fprintf(stderr, "round %d done\n", round + 1);
    }
    for (auto& [mode, keys] : perRound)
        for (auto& [key, values] : keys) {
            std::printf("%s %s=%.3f", mode.c_str(), key.c_str(), Median(values));
            if (values.size() > 1)
                std::printf(" (%.3f..%.3f)", *std::min_element(values.begin(), values.end()),
                            *std::max_element(values.begin(), values.end()));
            std::printf("\n");
        }
    b.connection->Roundtrip();
    return 0;
}
