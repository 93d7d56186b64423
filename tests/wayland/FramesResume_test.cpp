// A window paced by frame callbacks never waits for one that cannot come. The backend's window,
// drawing without pause through the program's own frame pacer (as the spinning saver does),
// against a sway of the test's own whose one output can be unplugged: each way a surface loses the
// callback it owes (hidden and shown again, leaving full screen and coming back, the only output
// unplugged and another plugged in) is followed by a buffer on the screen and then by frame after
// frame. A window that waited for the lost callback would wait for good, the output showing the
// desktop.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/FramePacer.h"
#include "platform/posix/posix_loop.h"
#include "platform/wayland/wayland_display.h"
#include "platform/wayland/wayland_gl.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_window.h"
#include "support/SaverOnDesktop.h"
#include "support/Sway.h"
#include "support/WaitUntil.h"
#include "wayland/SessionConnection.h"

namespace wl = plat::wayland;
using namespace std::chrono_literals;
using testsupport::SwaySession;

namespace {

// Software GL and two compositors on two shared cores: generous, and only a limit.
constexpr auto kLimit = 60s;

// The window's form as far as frames go: TGLForm's RenderFrame and its WM_FRAMESLOT and WM_PAINT,
// around a frame that clears the window to one colour.
struct PacedForm : wl::WindowEvents {
    wl::Window* window = nullptr;
    plat::TFramePacer pacer;
    float colour[3] = {0, 0, 0};
    int slots = 0;  // slots opened (WM_FRAMESLOT 1)

    void Message(UINT msg, WPARAM wParam, LPARAM) override {
        if (msg == WM_FRAMESLOT && wParam == 0) pacer.WaitForSlots(true);
        if (msg == WM_FRAMESLOT && wParam == 1) {
            ++slots;
            pacer.SlotOpened();
            if (pacer.Pending()) Render();
        }
        if (msg == WM_PAINT) Render();
    }
    void Geometry(int, int, int, int) override {}

    // A frame wanted now, as a spin tick wants one.
    void Render() {
        const double now = plat::posix::NowMs();
        pacer.SetInSight(!window->OutOfSight());
        if (pacer.Ask(now) != plat::TFramePacer::Decision::Draw) return;
        if (window->BindGl()) {
            glDisable(GL_SCISSOR_TEST);
            glClearColor(colour[0], colour[1], colour[2], 1);
            glClear(GL_COLOR_BUFFER_BIT);
            window->Present();
        }
        pacer.Drawn(now);
    }
};

// The backend's pieces connected to `sway`; the process's own compositor variables are put back
// at once.
struct Backend {
    std::unique_ptr<wl::Connection> connection;
    std::unique_ptr<wl::Gl> gl;
    std::unique_ptr<wl::Input> input;
    std::string problem;

    explicit Backend(const SwaySession& sway) {
        connection = OpenConnectionTo(sway, problem);
        if (!connection) return;
        gl = wl::Gl::Open(connection->Display(), problem);
        if (!gl) return;
        input = std::make_unique<wl::Input>(*connection);
    }
};

struct Case {
    const char* what;
    unsigned colour;  // the window's from this case on
    // Takes the surface owing a callback away (or makes it anew); true when it could.
    std::function<bool(SwaySession&, Backend&, wl::Window&)> act;
};

bool IsColour(const testsupport::Rgb& p, unsigned rgb) {
    auto near = [](int a, int b) { return std::abs(a - b) < 8; };
    return near(p.r, static_cast<int>(rgb >> 16 & 0xFF)) && near(p.g, static_cast<int>(rgb >> 8 & 0xFF)) &&
           near(p.b, static_cast<int>(rgb & 0xFF));
}

TEST(FramesResume, AfterEverySurfaceThatOwedACallbackIsGone) {
    if (const std::string why = SwaySession::Missing(); !why.empty()) GTEST_SKIP() << why;
    SwaySession::Options options;
    options.unpluggable = true;
    SwaySession sway({{640, 480}}, options);
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    Backend backend(sway);
    ASSERT_TRUE(backend.input) << backend.problem;
    wl::Connection& connection = *backend.connection;

    PacedForm form;
    wl::Window window(connection, *backend.gl, *backend.input, form);
    form.window = &window;
    // The pump: the compositor's events, paints, and a frame wanted on every turn (the spin).
    auto pumpUntil = [&](const std::function<bool()>& done) {
        return testsupport::WaitUntil(
            [&] {
                connection.Flush();
                pollfd fd{connection.Fd(), POLLIN, 0};
                poll(&fd, 1, 2);
                connection.HandleEvents();
                connection.PaintPending();
                form.Render();
                connection.Flush();
                return done();
            },
            kLimit);
    };
    auto shows = [&](unsigned colour) {
        const auto outputs = sway.Outputs();
        if (outputs.size() != 1) return false;
        const testsupport::Picture p = sway.Screenshot(outputs.front().name);
        return !p.Empty() && IsColour(p.At(p.width / 2, p.height / 2), colour);
    };

    window.SetFullScreen(true);
    window.Show();
    ASSERT_TRUE(pumpUntil([&] { return shows(0x000000) && form.slots > 10; })) << "never drawn to begin with";

    const std::vector<Case> cases = {
        {"hidden, then shown", 0x2060C0,
         [&](SwaySession&, Backend&, wl::Window& w) {
             w.Hide();
             int turns = 0;  // a while out of sight: the pacer holds the frames wanted
             pumpUntil([&] { return ++turns > 20; });
             w.Show();
             return true;
         }},
        {"out of full screen", 0xC06020,
         [](SwaySession&, Backend&, wl::Window& w) {
             w.SetFullScreen(false);
             return true;
         }},
        {"back to full screen", 0x20A040,
         [](SwaySession&, Backend&, wl::Window& w) {
             w.SetFullScreen(true);
             return true;
         }},
        {"the only output unplugged, another plugged in", 0xA020A0,
         [&](SwaySession& s, Backend&, wl::Window& w) {
             const std::string only = s.Outputs().front().name;
             if (!s.RemoveOutput(only)) return false;
             // Its surface goes before the next output comes.
             if (!pumpUntil([&] { return w.SurfaceCount() == 0; })) return false;
             return !s.AddOutput(640, 480).empty();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Acted on while a frame's callback is owed, as it nearly always is while frames come.
        ASSERT_TRUE(pumpUntil([&] { return window.AwaitingSlot(); }));
        form.colour[0] = (c.colour >> 16 & 0xFF) / 255.f;
        form.colour[1] = (c.colour >> 8 & 0xFF) / 255.f;
        form.colour[2] = (c.colour & 0xFF) / 255.f;
        ASSERT_TRUE(c.act(sway, backend, window));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(pumpUntil([&] { return shows(c.colour); })) << "the output never showed a frame again";
        const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        std::printf("%s: a frame on the screen %lld ms after\n", c.what, static_cast<long long>(shown.count()));
        // Then frame after frame, each slot opened by the frame before.
        const int slots = form.slots;
        EXPECT_TRUE(pumpUntil([&] { return form.slots >= slots + 30; })) << "frames stopped after " << form.slots - slots;
    }
}

}  // namespace
