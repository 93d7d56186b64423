// Monitor rectangles to views: the layout both backends use (this file also runs in the Windows
// backend's tests, under Wine). Rectangles are desktop coordinates; views are GL viewports, rows
// counted from the bottom of the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glform/MonitorLayout.h"
#include "platform/system/Monitors.h"

namespace {

using glform::View;

struct Expected {
    int x, y, width, height;
    bool clearFirst;
};

std::string Text(const RECT& r) {
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}

TEST(MonitorLayout, MonitorRectanglesToViews) {
    struct Case {
        const char* name;
        RECT window;
        std::vector<RECT> monitors;
        std::vector<Expected> views;
    } cases[] = {
        {"one monitor: the whole window, as without monitors", {0, 0, 1920, 1080}, {{0, 0, 1920, 1080}},
         {{0, 0, 1920, 1080, false}}},
        {"no monitor reported: the whole window", {0, 0, 1024, 768}, {}, {{0, 0, 1024, 768, false}}},
        {"two side by side", {0, 0, 3840, 1080}, {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}},
         {{0, 0, 1920, 1080, false}, {1920, 0, 1920, 1080, false}}},
        // The primary at the origin, a smaller one left of it and higher up: the virtual screen
        // starts at negative coordinates.
        {"negative origins and different sizes", {-1280, -200, 1920, 1080},
         {{0, 0, 1920, 1080}, {-1280, -200, 0, 824}},
         {{1280, 0, 1920, 1080, false}, {0, 256, 1280, 1024, false}}},
        {"stacked: the upper monitor's rows are the higher GL rows", {0, -768, 1024, 1080},
         {{0, 0, 800, 1080}, {0, -768, 1024, 0}},
         {{0, 0, 800, 1080, false}, {0, 1080, 1024, 768, false}}},
        {"the same area twice (mirrored, or heads reported twice) is one view", {0, 0, 800, 600},
         {{0, 0, 800, 600}, {0, 0, 800, 600}}, {{0, 0, 800, 600, false}}},
        {"a monitor reaching out of the window is cut to it", {0, 0, 1600, 600},
         {{0, 0, 800, 600}, {800, 0, 1800, 700}}, {{0, 0, 800, 600, false}, {800, 0, 800, 600, false}}},
        {"monitors outside the window are left out", {0, 0, 800, 600},
         {{800, 0, 1600, 600}, {0, 0, 800, 600}}, {{0, 0, 800, 600, false}}},
        {"no monitor inside the window: the whole window", {0, 0, 640, 480}, {{1000, 0, 1800, 600}},
         {{0, 0, 640, 480, false}}},
        {"overlapping monitors: the later one is cleared first", {0, 0, 1600, 768},
         {{0, 0, 1024, 768}, {800, 0, 1600, 600}}, {{0, 0, 1024, 768, false}, {800, 168, 800, 600, true}}},
        {"a window smaller than its monitor", {100, 50, 500, 350}, {{0, 0, 1920, 1080}},
         {{0, 0, 400, 300, false}}},
        {"no width: no views", {0, 0, 0, 600}, {{0, 0, 800, 600}}, {}},
        {"no height: no views", {0, 0, 800, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<View> views = glform::LayOutViews(c.window, c.monitors);
        ASSERT_EQ(views.size(), c.views.size());
        for (std::size_t i = 0; i < views.size(); ++i) {
            SCOPED_TRACE(i);
            const Expected& e = c.views[i];
            EXPECT_EQ(views[i].x, e.x);
            EXPECT_EQ(views[i].y, e.y);
            EXPECT_EQ(views[i].width, e.width);
            EXPECT_EQ(views[i].height, e.height);
            EXPECT_EQ(views[i].clearFirst, e.clearFirst);
            // Each view's projection has its own monitor's aspect ratio, rounded as the
            // one-window projection always was.
            EXPECT_EQ(views[i].aspect, static_cast<float>(static_cast<double>(e.height) / e.width));
        }
    }
}

// A box owned by a window belongs on the monitor that shows most of that window.
TEST(MonitorLayout, TheMonitorOfAWindow) {
    const std::vector<RECT> monitors = {{0, 0, 1920, 1080}, {-1280, -200, 0, 824}, {1920, 0, 3840, 1080}};
    struct {
        RECT window, monitor;
    } cases[] = {
        {{-1280, -200, 3840, 1080}, {0, 0, 1920, 1080}},   // the whole desktop: the first of the largest
        {{-1000, 0, 100, 500}, {-1280, -200, 0, 824}},     // mostly on the left one
        {{3000, 500, 3100, 600}, {1920, 0, 3840, 1080}},   // only on the right one
        {{5000, 5000, 5100, 5100}, {0, 0, 1920, 1080}},    // on none: the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Text(c.window));
        const RECT m = plat::MonitorOf(c.window, monitors);
        EXPECT_EQ(m.left, c.monitor.left);
        EXPECT_EQ(m.top, c.monitor.top);
        EXPECT_EQ(m.right, c.monitor.right);
        EXPECT_EQ(m.bottom, c.monitor.bottom);
    }
}

// A box owned by a window over several monitors goes where the pointer is; any other owner keeps
// its box on the monitor that shows most of it.
TEST(MonitorLayout, TheMonitorOfABoxFollowsThePointerOnAWindowOverSeveralMonitors) {
    const std::vector<RECT> monitors = {{0, 0, 1024, 768}, {1024, 0, 1824, 600}};
    const RECT desktop{0, 0, 1824, 768};
    struct {
        RECT window;
        int x, y;
        RECT monitor;
    } cases[] = {
        {desktop, 1400, 300, {1024, 0, 1824, 600}},       // the saver, pointer on the second
        {desktop, 10, 700, {0, 0, 1024, 768}},            // the saver, pointer on the first
        {desktop, 1400, 700, {0, 0, 1024, 768}},          // below the second, on no monitor: MonitorOf
        {{100, 100, 500, 400}, 1400, 300, {0, 0, 1024, 768}},    // one monitor's window: its own
        {{900, 0, 1300, 300}, 950, 100, {0, 0, 1024, 768}},      // straddling: the pointer's, inside it
        {{900, 0, 1300, 300}, 1500, 100, {1024, 0, 1824, 600}},  // pointer outside it: most of it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Text(c.window) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
        const RECT m = plat::MonitorForBox(c.window, c.x, c.y, monitors);
        EXPECT_EQ(m.left, c.monitor.left);
        EXPECT_EQ(m.top, c.monitor.top);
        EXPECT_EQ(m.right, c.monitor.right);
        EXPECT_EQ(m.bottom, c.monitor.bottom);
    }
}

}  // namespace
