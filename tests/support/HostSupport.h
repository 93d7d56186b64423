// Helpers for the tests of lumiko inside a host's window: a plain host window of the test's own
// (another process than lumiko), the windows made on the root, how long something took, and what
// the scene looks like on screen.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace hostsupport {

using Clock = std::chrono::steady_clock;

int ElapsedMs(Clock::time_point since);

// While it lives, X errors on the test's connections are ignored: windows of another process
// may go at any moment (lumiko creates its window anew once it has chosen its GL visual).
class IgnoreXErrors {
public:
    IgnoreXErrors();
    ~IgnoreXErrors();
    IgnoreXErrors(const IgnoreXErrors&) = delete;
    IgnoreXErrors& operator=(const IgnoreXErrors&) = delete;

private:
    int (*previous_)(Display*, XErrorEvent*);
};

// Keyboard and mouse input a client can select on a window.
constexpr long kInputMasks = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask |
                             LeaveWindowMask | PointerMotionMask | ButtonMotionMask | Button1MotionMask |
                             Button2MotionMask | Button3MotionMask | KeymapStateMask;

// Watches the root window on a connection of its own, so the windows a child process creates or
// shows there can be counted afterwards.
class RootWatcher {
public:
    RootWatcher();
    ~RootWatcher();
    RootWatcher(const RootWatcher&) = delete;
    RootWatcher& operator=(const RootWatcher&) = delete;
    // The windows named by the events of this type so far (CreateNotify: the windows created).
    std::vector<Window> Take(int type);
    int Count(int type) { return static_cast<int>(Take(type).size()); }

private:
    Display* display_;
};

// A plain top-level window of the test's connection, standing for a host's window. It selects
// button presses only, to see where clicks land.
class HostWindow {
public:
    HostWindow(int width, int height, unsigned long colour = 0x3060C0);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    Window Id() const { return window_; }
    unsigned long Colour() const { return colour_; }
    void Resize(int width, int height);
    void Move(int x, int y);
    void Destroy();
    std::vector<Window> Children() const;
    // The first child once there is one and it is shown (0 after `ms`).
    Window WaitForShownChild(int ms) const;

private:
    Window window_ = 0;
    unsigned long colour_;
};

// The window's text written as "0x…" (upper-case digits) or in decimal.
std::string HexId(unsigned long id);

struct SceneCheck {
    bool lit = false;        // the middle shows the cube with some light on it (not the host)
    bool filled = false;     // no pixel of the host's own colour anywhere
    bool blackCorners = false;
    bool Whole() const { return lit && filled && blackCorners; }
    std::string Describe() const;
};
// Looks at the screen area x, y, width x height.
SceneCheck LookAtScene(int x, int y, int width, int height, unsigned long hostColour);

// Brightest channel seen in the middle of the area (how far the lights have faded in).
int MiddleBrightness(int x, int y, int width, int height);

}  // namespace hostsupport
