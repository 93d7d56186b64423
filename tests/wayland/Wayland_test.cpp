// The Wayland backend's pieces against a real compositor (sway, headless, started by
// run_under_sway.sh with HEADLESS-1 at scale 1 and HEADLESS-2 at scale 2 to its right): outputs,
// full-screen layer surfaces drawn through the backend's GL paths (the frame whole through one
// framebuffer, or view by view straight into each output's surface) and seen by grim, frame slots,
// and input from wtype and sway's seat commands as window messages; and, in a sway of its own whose
// outputs can be unplugged, an output taken away while a window covers it.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/wayland/wayland_display.h"
#include "platform/wayland/wayland_gl.h"
#include "platform/forms/Timer.h"
#include "platform/posix/posix_loop.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_messagebox.h"
#include "platform/wayland/wayland_window.h"
#include "support/Sway.h"
#include "support/TempDir.h"
#include "wayland/SessionConnection.h"
#include "support/WaitUntil.h"

namespace wl = plat::wayland;
using namespace std::chrono_literals;

namespace {

struct Sent {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

struct Recorder : wl::WindowEvents {
    std::vector<Sent> messages;
    RECT geometry{};
    void Message(UINT msg, WPARAM wParam, LPARAM lParam) override { messages.push_back({msg, wParam, lParam}); }
    void Geometry(int left, int top, int width, int height) override {
        geometry = RECT{left, top, left + width, top + height};
    }
    int Count(UINT msg, WPARAM wParam) const {
        int n = 0;
        for (const auto& m : messages) n += m.msg == msg && m.wParam == wParam;
        return n;
    }
    const Sent* Find(UINT msg) const {
        for (const auto& m : messages)
            if (m.msg == msg) return &m;
        return nullptr;
    }
};

// Handles `connection`'s events until `done`, or for `limit` at most.
bool PumpUntil(wl::Connection& connection, const std::function<bool()>& done, std::chrono::milliseconds limit) {
    return testsupport::WaitUntil(
        [&] {
            connection.Flush();
            pollfd fd{connection.Fd(), POLLIN, 0};
            poll(&fd, 1, 5);
            connection.HandleEvents();
            connection.PaintPending();
            return done();
        },
        limit);
}

struct Rgb {
    int r, g, b;
};

int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// The middle pixel of what grim sees on `output` (a binary PPM).
bool GrimCenter(const std::string& output, Rgb& rgb) {
    const std::string file = "/tmp/lumiko-wayland-test-" + output + ".ppm";
    if (Shell("grim -t ppm -o " + output + " " + file) != 0) return false;
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, max = 0;
    in >> magic >> width >> height >> max;
    in.get();
    if (magic != "P6" || width <= 0 || height <= 0) return false;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    const std::size_t at = (static_cast<std::size_t>(height / 2) * width + width / 2) * 3;
    rgb = Rgb{pixels[at], pixels[at + 1], pixels[at + 2]};
    return true;
}

bool Near(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8; }

class WaylandTest : public ::testing::Test {
protected:
    // The compositor run_under_sway.sh starts (and skips the run without); none here is a fault of
    // the harness or the backend, never a reason to skip.
    static void SetUpTestSuite() {
        std::string problem;
        if (!std::getenv("WAYLAND_DISPLAY") || !wl::CompositorWithLayerShell(problem)) return;
        connection = wl::Connection::Open(problem);
        ASSERT_TRUE(connection) << problem;
        gl = wl::Gl::Open(connection->Display(), problem);
        ASSERT_TRUE(gl) << problem;
        input = std::make_unique<wl::Input>(*connection);
        connection->Roundtrip();
    }
    static void TearDownTestSuite() {
        input.reset();
        gl.reset();
        connection.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(connection) << "no Wayland compositor with a layer shell at WAYLAND_DISPLAY="
                                << (std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "(unset)")
                                << ": run the tests through tests/wayland/run_under_sway.sh, which starts one";
    }

    // Handles the compositor's events until `done` (10 s at most).
    static bool PumpUntil(const std::function<bool()>& done) { return ::PumpUntil(*connection, done, 10000ms); }

    // A full-screen window shown and configured on every output.
    std::unique_ptr<wl::Window> ShowFullScreen(Recorder& events) {
        auto window = std::make_unique<wl::Window>(*connection, *gl, *input, events);
        window->SetFullScreen(true);
        window->Show();
        EXPECT_TRUE(PumpUntil([&] { return events.Count(WM_FRAMESLOT, 1) > 0; }));
        return window;
    }

    // Clears the window's frame to `left` and the part right of `split` (desktop pixels) to
    // `right`, presents it, and waits for the compositor's frame callback.
    void DrawSplit(wl::Window& window, Recorder& events, int split, Rgb left, Rgb right) {
        ASSERT_TRUE(window.BindGl());
        const RECT client = window.Client();
        glDisable(GL_SCISSOR_TEST);
        glClearColor(left.r / 255.f, left.g / 255.f, left.b / 255.f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(split, 0, client.right - split, client.bottom);
        glClearColor(right.r / 255.f, right.g / 255.f, right.b / 255.f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        const int slots = events.Count(WM_FRAMESLOT, 1);
        ASSERT_TRUE(window.Present());
        EXPECT_TRUE(PumpUntil([&] { return events.Count(WM_FRAMESLOT, 1) > slots; }));
    }

    // Draws a frame as TGLForm::DrawFrame draws one view per output: the whole frame cleared to
    // `background`, then per output BeginView, its area cleared when the backend says so, and a
    // patch in the view's corner in that output's colour (`patches`, one per output: none for a
    // null colour). Presents it and waits for the frame callback; false when the frame went out
    // through the FBO.
    void DrawViews(wl::Window& window, Recorder& events, Rgb background, const std::vector<const Rgb*>& patches) {
        ASSERT_TRUE(window.BindGl());
        const RECT client = window.Client();
        const auto outputs = connection->Outputs();
        glDisable(GL_SCISSOR_TEST);
        glClearColor(background.r / 255.f, background.g / 255.f, background.b / 255.f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (std::size_t i = 0; i < outputs.size() && i < patches.size(); ++i) {
            if (!patches[i]) continue;
            const RECT& d = outputs[i]->desktop;
            const plat::GlViewport inWindow{static_cast<int>(d.left), static_cast<int>(client.bottom - d.bottom),
                                            static_cast<int>(d.right - d.left), static_cast<int>(d.bottom - d.top)};
            const plat::ViewTarget target = window.BeginView(inWindow);
            // Each output's surface holds its part at the output's pixels: the view fills it.
            EXPECT_EQ(target.viewport.x, 0) << outputs[i]->name;
            EXPECT_EQ(target.viewport.y, 0) << outputs[i]->name;
            EXPECT_EQ(target.viewport.width, inWindow.width) << outputs[i]->name;
            EXPECT_EQ(target.viewport.height, inWindow.height) << outputs[i]->name;
            const plat::GlViewport& v = target.viewport;
            glEnable(GL_SCISSOR_TEST);
            if (target.clear) {
                glScissor(v.x, v.y, v.width, v.height);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            const Rgb& c = *patches[i];
            glScissor(v.x, v.y, 16, 16);
            glClearColor(c.r / 255.f, c.g / 255.f, c.b / 255.f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glClearColor(background.r / 255.f, background.g / 255.f, background.b / 255.f, 1);
            glDisable(GL_SCISSOR_TEST);
        }
        const int slots = events.Count(WM_FRAMESLOT, 1);
        ASSERT_TRUE(window.Present());
        EXPECT_TRUE(PumpUntil([&] { return events.Count(WM_FRAMESLOT, 1) > slots; }));
    }

    // Fills each output with its own colour, view by view.
    void FillViews(wl::Window& window, Recorder& events, const std::vector<Rgb>& colours) {
        ASSERT_TRUE(window.BindGl());
        const RECT client = window.Client();
        const auto outputs = connection->Outputs();
        for (std::size_t i = 0; i < outputs.size() && i < colours.size(); ++i) {
            const RECT& d = outputs[i]->desktop;
            const plat::ViewTarget target = window.BeginView({static_cast<int>(d.left), static_cast<int>(client.bottom - d.bottom),
                                                              static_cast<int>(d.right - d.left), static_cast<int>(d.bottom - d.top)});
            const plat::GlViewport& v = target.viewport;
            glEnable(GL_SCISSOR_TEST);
            glScissor(v.x, v.y, v.width, v.height);
            glClearColor(colours[i].r / 255.f, colours[i].g / 255.f, colours[i].b / 255.f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        }
        const int slots = events.Count(WM_FRAMESLOT, 1);
        ASSERT_TRUE(window.Present());
        EXPECT_TRUE(PumpUntil([&] { return events.Count(WM_FRAMESLOT, 1) > slots; }));
    }

    // The middle of each output as grim sees it is `expected[i]`.
    static void ExpectOutputs(const std::vector<Rgb>& expected, const char* what) {
        const auto outputs = connection->Outputs();
        for (std::size_t i = 0; i < outputs.size() && i < expected.size(); ++i) {
            Rgb seen{};
            ASSERT_TRUE(GrimCenter(outputs[i]->name, seen)) << what;
            EXPECT_TRUE(Near(seen, expected[i])) << what << ", " << outputs[i]->name << ": " << seen.r << " " << seen.g
                                                 << " " << seen.b;
        }
    }

    static std::unique_ptr<wl::Connection> connection;
    static std::unique_ptr<wl::Gl> gl;
    static std::unique_ptr<wl::Input> input;
};

std::unique_ptr<wl::Connection> WaylandTest::connection;
std::unique_ptr<wl::Gl> WaylandTest::gl;
std::unique_ptr<wl::Input> WaylandTest::input;

TEST(WaylandDesktop, OutputsLaidOutLeftToRightAtTheirPixelSizes) {
    struct Case {
        const char* what;
        std::vector<wl::Output> outputs;
        std::vector<RECT> expected;
    };
    auto out = [](int w, int h, int x, int y, bool ready = true) {
        wl::Output o;
        o.pixelWidth = w, o.pixelHeight = h, o.logicalX = x, o.logicalY = y, o.ready = ready;
        return o;
    };
    const std::vector<Case> cases = {
        {"one", {out(1024, 768, 0, 0)}, {{0, 0, 1024, 768}}},
        {"in the compositor's order", {out(800, 600, 1024, 0), out(1024, 768, 0, 0)}, {{1024, 0, 1824, 600}, {0, 0, 1024, 768}}},
        {"above each other: by y", {out(640, 480, 0, 768), out(1024, 768, 0, 0)}, {{1024, 0, 1664, 480}, {0, 0, 1024, 768}}},
        {"not described yet: left out", {out(1024, 768, 0, 0), out(800, 600, 1024, 0, false)}, {{0, 0, 1024, 768}, {0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<wl::Output> outputs = c.outputs;
        std::vector<wl::Output*> pointers;
        for (auto& o : outputs) pointers.push_back(&o);
        wl::LayOutDesktop(pointers);
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            const RECT& r = outputs[i].desktop;
            EXPECT_TRUE(r.left == c.expected[i].left && r.top == c.expected[i].top && r.right == c.expected[i].right &&
                        r.bottom == c.expected[i].bottom)
                << c.what << ", output " << i << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        }
    }
}

TEST_F(WaylandTest, OutputsAreDescribedWithNamesModesAndScales) {
    const auto outputs = connection->Outputs();
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0]->name, "HEADLESS-1");
    EXPECT_EQ(outputs[1]->name, "HEADLESS-2");
    EXPECT_EQ(outputs[1]->scale, 2);
    for (const wl::Output* o : outputs) {
        EXPECT_GT(o->refreshMilliHz, 0) << o->name;
        EXPECT_EQ(o->desktop.right - o->desktop.left, o->pixelWidth) << o->name;
    }
    EXPECT_EQ(outputs[1]->desktop.left, outputs[0]->desktop.right);
    EXPECT_EQ(connection->Desktop().right, outputs[1]->desktop.right);
}

TEST_F(WaylandTest, FullScreenCoversEveryOutputFromOneFramebuffer) {
    Recorder events;
    auto window = ShowFullScreen(events);
    const auto outputs = connection->Outputs();
    EXPECT_EQ(window->SurfaceCount(), outputs.size());
    // Paced by the compositor from the first configure on, the first slot open at once.
    ASSERT_FALSE(events.messages.empty());
    const RECT desktop = connection->Desktop();
    EXPECT_EQ(events.geometry.right, desktop.right);
    EXPECT_EQ(events.geometry.bottom, desktop.bottom);
    EXPECT_GT(window->RefreshHz(), 0);

    const Rgb magenta{255, 0, 255}, teal{0, 128, 128};
    DrawSplit(*window, events, outputs[1]->desktop.left, magenta, teal);
    EXPECT_TRUE(gl->Offscreen());
    Rgb seen{};
    ASSERT_TRUE(GrimCenter("HEADLESS-1", seen));
    EXPECT_TRUE(Near(seen, magenta)) << seen.r << " " << seen.g << " " << seen.b;
    ASSERT_TRUE(GrimCenter("HEADLESS-2", seen));
    EXPECT_TRUE(Near(seen, teal)) << seen.r << " " << seen.g << " " << seen.b;
}

TEST_F(WaylandTest, ViewsGoStraightIntoTheirOwnOutputsSurfaces) {
    Recorder events;
    auto window = ShowFullScreen(events);
    ASSERT_EQ(window->SurfaceCount(), 2u);
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, grey{128, 128, 128}, yellow{255, 255, 0};

    // The first frame drawn by views starts in the FBO and moves on to the surfaces; the next
    // is bound straight to the first output's surface.
    FillViews(*window, events, {red, green});
    ExpectOutputs({red, green}, "first frame by views");
    EXPECT_TRUE(gl->BoundForViews());
    EXPECT_FALSE(gl->Offscreen());
    FillViews(*window, events, {blue, yellow});
    ExpectOutputs({blue, yellow}, "second frame by views");

    // Every surface starts the frame cleared to the frame's background, whether a view is drawn
    // on it or not: nothing of the last frame shows through.
    struct Case {
        const char* what;
        std::vector<const Rgb*> patches;
    };
    const std::vector<Case> cases = {
        {"a small patch on each output", {&red, &green}},
        {"a view on the first output alone", {&red, nullptr}},
        {"a view on the second output alone", {nullptr, &green}},
    };
    for (const Case& c : cases) {
        FillViews(*window, events, {blue, yellow});
        DrawViews(*window, events, grey, c.patches);
        ExpectOutputs({grey, grey}, c.what);
    }
}

TEST_F(WaylandTest, AFrameDrawnWholeWhereViewsWereDueIsDroppedAndTheNextOneShows) {
    Recorder events;
    auto window = ShowFullScreen(events);
    const auto outputs = connection->Outputs();
    const Rgb red{255, 0, 0}, green{0, 255, 0}, magenta{255, 0, 255}, teal{0, 128, 128};
    FillViews(*window, events, {red, green});
    FillViews(*window, events, {red, green});
    ASSERT_TRUE(gl->BoundForViews());
    // Drawn whole into the first output's surface: not shown (the slot opens all the same).
    DrawSplit(*window, events, static_cast<int>(outputs[1]->desktop.left), magenta, teal);
    ExpectOutputs({red, green}, "the frame drawn whole where views were due");
    EXPECT_TRUE(gl->Offscreen());
    DrawSplit(*window, events, static_cast<int>(outputs[1]->desktop.left), magenta, teal);
    ExpectOutputs({magenta, teal}, "the next frame drawn whole");
}

TEST_F(WaylandTest, KeysBecomeWindowMessagesWithVirtualKeys) {
    Recorder events;
    auto window = ShowFullScreen(events);
    const Rgb grey{90, 90, 90};
    DrawSplit(*window, events, 0, grey, grey);  // mapped: it has the keyboard

    // run_under_sway.sh keeps a keyboard in the seat, so the window has held a wl_keyboard since
    // it connected: the key wtype types goes to it, queued until the events are handled.
    const struct {
        const char* key;
        unsigned vk;
    } cases[] = {{"Escape", VK_ESCAPE}, {"a", 'A'}, {"F1", VK_F1}, {"Return", VK_RETURN}};
    for (const auto& c : cases) {
        events.messages.clear();
        ASSERT_EQ(Shell(std::string("wtype -k ") + c.key), 0);
        EXPECT_TRUE(PumpUntil([&] { return events.Find(WM_KEYUP); })) << c.key;
        const Sent* down = events.Find(WM_KEYDOWN);
        ASSERT_TRUE(down) << c.key;
        EXPECT_EQ(down->wParam, static_cast<WPARAM>(c.vk)) << c.key;
        EXPECT_EQ(events.Find(WM_KEYUP)->wParam, static_cast<WPARAM>(c.vk)) << c.key;
    }
}

TEST_F(WaylandTest, ABoxShowsCentredOverTheSaverAndEnterClosesIt) {
    Recorder events;
    auto window = ShowFullScreen(events);
    const Rgb black{0, 0, 0};
    DrawSplit(*window, events, 0, black, black);

    // The box runs its own loop: a timer in it looks at the screen, and once the box shows, types
    // Enter; a limit ends the loop if the box never closes.
    plat::posix::SetEventSource(connection.get());
    bool seen = false, timedOut = false;
    const double limit = plat::posix::NowMs() + 15000;
    plat::TTimer watch(nullptr);
    watch.SetInterval(50);
    watch.OnTimer = [&](plat::TObject*) {
        if (plat::posix::NowMs() > limit) {
            timedOut = true;
            plat::posix::PostQuit();
            return;
        }
        Rgb center{};
        // The box is light; the saver under it is black.
        if (seen || !GrimCenter(connection->Outputs().front()->name, center) || Near(center, black)) return;
        seen = true;
        Shell("wtype -k Return");
    };
    watch.SetEnabled(true);
    EXPECT_EQ(plat::wayland::ShowBox(*connection, *input, "", "Lumiko", MB_OK, window.get()), IDOK);
    watch.SetEnabled(false);
    plat::posix::SetEventSource(nullptr);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(timedOut);
}

// Last of the suite's: sway 1.7's headless outputs can be added while it runs, not taken away.
TEST_F(WaylandTest, AnOutputAddedWhileShownGetsASurfaceAndTheDesktopGrows) {
    Recorder events;
    auto window = ShowFullScreen(events);
    const std::size_t before = connection->Outputs().size();
    ASSERT_EQ(window->SurfaceCount(), before);
    const long widthBefore = connection->Desktop().right;

    events.messages.clear();
    ASSERT_EQ(Shell("swaymsg create_output"), 0);
    EXPECT_TRUE(PumpUntil([&] { return window->SurfaceCount() == before + 1 && events.Find(WM_DISPLAYCHANGE); }));
    const auto outputs = connection->Outputs();
    ASSERT_EQ(outputs.size(), before + 1);
    EXPECT_EQ(connection->Desktop().right, widthBefore + outputs.back()->pixelWidth);
    EXPECT_EQ(events.geometry.right, connection->Desktop().right);

    // The new output shows its own part of the frame.
    const Rgb blue{0, 0, 255}, orange{255, 128, 0};
    ASSERT_TRUE(PumpUntil([&] { return !window->AwaitingSlot(); })) << "no frame slot after the output came";
    DrawSplit(*window, events, static_cast<int>(outputs.back()->desktop.left), blue, orange);
    Rgb seen{};
    ASSERT_TRUE(GrimCenter(outputs.back()->name, seen));
    EXPECT_TRUE(Near(seen, orange)) << seen.r << " " << seen.g << " " << seen.b;
    ASSERT_TRUE(GrimCenter(outputs.front()->name, seen));
    EXPECT_TRUE(Near(seen, blue)) << seen.r << " " << seen.g << " " << seen.b;
}

// The backend's pieces on a sway of the test's own (connected with the process's own compositor
// names put back at once), and a full-screen window shown there.
struct ShownOn {
    std::string problem;
    std::unique_ptr<wl::Connection> connection;
    std::unique_ptr<wl::Gl> gl;
    std::unique_ptr<wl::Input> input;
    Recorder events;
    std::unique_ptr<wl::Window> window;  // null when the pieces could not be had: `problem` says why

    explicit ShownOn(const testsupport::SwaySession& sway) {
        connection = OpenConnectionTo(sway, problem);
        if (connection) gl = wl::Gl::Open(connection->Display(), problem);
        if (!gl) return;
        input = std::make_unique<wl::Input>(*connection);
        window = std::make_unique<wl::Window>(*connection, *gl, *input, events);
        window->SetFullScreen(true);
        window->Show();
    }
    bool PumpUntil(const std::function<bool()>& done) { return ::PumpUntil(*connection, done, 30000ms); }
};

// An output unplugged while a full-screen window is shown, in a sway of the test's own whose outputs
// can be unplugged (headless ones cannot): the output's surface goes, the desktop is laid out again
// from the outputs left (the right one now at the left edge), the window hears WM_DISPLAYCHANGE and
// its new size, and a frame drawn view by view reaches the output left.
TEST(WaylandUnplug, AnOutputUnpluggedWhileShownLosesItsSurfaceAndTheDesktopShrinks) {
    if (const std::string why = testsupport::SwaySession::Missing(); !why.empty()) GTEST_SKIP() << why;
    testsupport::SwaySession::Options options;
    options.unpluggable = true;
    testsupport::SwaySession sway({{640, 480}, {800, 600}}, options);
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    const auto swayOutputs = sway.Outputs();
    ASSERT_EQ(swayOutputs.size(), 2u);

    ShownOn shown(sway);
    ASSERT_TRUE(shown.window) << shown.problem;
    auto& connection = shown.connection;
    wl::Window& window = *shown.window;
    Recorder& events = shown.events;
    auto pumpUntil = [&](const std::function<bool()>& done) { return shown.PumpUntil(done); };
    ASSERT_TRUE(pumpUntil([&] { return events.Count(WM_FRAMESLOT, 1) > 0 && window.SurfaceCount() == 2; }));
    EXPECT_EQ(events.geometry.right, 640 + 800);

    events.messages.clear();
    std::string why;
    ASSERT_TRUE(sway.RemoveOutput(swayOutputs[0].name, &why)) << why;
    ASSERT_TRUE(pumpUntil([&] {
        return window.SurfaceCount() == 1 && connection->Outputs().size() == 1 && events.Find(WM_DISPLAYCHANGE);
    })) << "surfaces " << window.SurfaceCount() << ", outputs " << connection->Outputs().size();
    const wl::Output& left = *connection->Outputs().front();
    EXPECT_EQ(left.name, swayOutputs[1].name);
    EXPECT_TRUE(left.desktop.left == 0 && left.desktop.top == 0 && left.desktop.right == 800 && left.desktop.bottom == 600)
        << left.desktop.left << "," << left.desktop.top << "," << left.desktop.right << "," << left.desktop.bottom;
    EXPECT_TRUE(events.geometry.left == 0 && events.geometry.right == 800 && events.geometry.bottom == 600)
        << events.geometry.right << "x" << events.geometry.bottom;
    EXPECT_EQ(events.Find(WM_DISPLAYCHANGE)->lParam, MAKELPARAM(800, 600));

    // One view, the whole desktop now: straight into the surface left, and seen there.
    ASSERT_TRUE(pumpUntil([&] { return !window.AwaitingSlot(); }));
    ASSERT_TRUE(window.BindGl());
    const plat::ViewTarget target = window.BeginView({0, 0, 800, 600});
    EXPECT_TRUE(target.viewport.x == 0 && target.viewport.y == 0 && target.viewport.width == 800 &&
                target.viewport.height == 600);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const int slots = events.Count(WM_FRAMESLOT, 1);
    ASSERT_TRUE(window.Present());
    EXPECT_TRUE(pumpUntil([&] { return events.Count(WM_FRAMESLOT, 1) > slots; })) << "no frame callback after the unplug";
    const testsupport::Picture seen = sway.Screenshot(swayOutputs[1].name);
    ASSERT_EQ(seen.width, 800);
    const testsupport::Rgb middle = seen.At(400, 300);
    EXPECT_TRUE(Near({middle.r, middle.g, middle.b}, {0, 128, 128})) << middle.r << " " << middle.g << " " << middle.b;
}

// Several moves reported in one pointer frame (a virtual pointer in a sway of the test's own) reach
// the window as one WM_MOUSEMOVE, at the latest place, as X11 merges the motion pending.
TEST(WaylandPointer, MovesInOneFrameBecomeOneMoveToTheLatestPlace) {
    if (const std::string why = testsupport::SwaySession::Missing(); !why.empty()) GTEST_SKIP() << why;
    testsupport::SwaySession::Options options;
    options.pointer = true;
    testsupport::SwaySession sway({{640, 480}}, options);
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    ShownOn shown(sway);
    ASSERT_TRUE(shown.window) << shown.problem;

    // With a frame on it, so that the pointer over it is over the window.
    ASSERT_TRUE(shown.PumpUntil([&] { return shown.events.Count(WM_FRAMESLOT, 1) > 0; }));
    ASSERT_TRUE(shown.window->BindGl());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(shown.window->Present());
    ASSERT_TRUE(shown.connection->Roundtrip());

    auto moves = [&] {
        std::vector<Sent> all;
        for (const Sent& m : shown.events.messages)
            if (m.msg == WM_MOUSEMOVE) all.push_back(m);
        return all;
    };
    // Over the window, and moved once: the window has the pointer.
    ASSERT_TRUE(sway.PointerMoveTo(100, 100));
    ASSERT_TRUE(sway.PointerMoveBy(1, 1));
    ASSERT_TRUE(shown.PumpUntil([&] { return !moves().empty(); })) << "the pointer never moved over the window";
    ASSERT_TRUE(shown.connection->Roundtrip());
    shown.events.messages.clear();

    ASSERT_TRUE(sway.PointerMovesInOneFrame(5, 10, 4));
    ASSERT_TRUE(shown.PumpUntil([&] { return !moves().empty(); }));
    ASSERT_TRUE(shown.connection->Roundtrip());  // everything the compositor sent for them is handled
    const std::vector<Sent> seen = moves();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front().lParam, MAKELPARAM(101 + 50, 101 + 20));
}

}  // namespace
