// A second real Wayland desktop of a test's own: KDE's KWin running virtual (no GPU, no input
// devices; it composites with OpenGL on Mesa's software renderer), with outputs of one size side
// by side (Virtual-0, Virtual-1... left to right, top-aligned; KWin's outputs are all of one
// size and scale), a session bus of its own, and a
// magenta background (swaybg, a layer-shell client) on every output so anything left uncovered
// shows; KWin itself shows black where nothing is. KWin runs as the desktop's unprivileged user
// (under root; it refuses root's file capabilities) from a plain copy of its binary (the
// installed one carries a file capability a container may refuse), with a private
// XDG_RUNTIME_DIR and session bus, removed with the session. Programs under test connect to it
// from the test's own user with the variables Environment() gives. Pictures come from KWin's
// screenshot service on the session bus (lumiko_kwin_screenshot), keys and the pointer from KWin's
// fake input protocol (lumiko_fake_input); both run as KWin's user, since KWin keeps its
// privileged interfaces from processes it cannot look into. As on sway, the seat keeps a keyboard
// and a pointer throughout (a lumiko_fake_input that waits), so clients hold them from the start.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/ScreenPictures.h"
#include "support/TempDir.h"
#include "support/TestSupport.h"

namespace testsupport {

// The colour under everything in a KWin session: magenta, which nothing the saver draws is.
constexpr unsigned long kKwinBackground = 0xFF00FF;

class KwinSession {
public:
    // `count` outputs of `width` x `height` logical units each, all at `scale` (their pixels the
    // size times the scale).
    KwinSession(int count, int width, int height, double scale = 1);
    ~KwinSession();
    KwinSession(const KwinSession&) = delete;
    KwinSession& operator=(const KwinSession&) = delete;

    // Why sessions cannot run here (kwin_wayland, dbus-daemon, swaybg or the tools missing), or
    // empty. Tests skip on it.
    static std::string Missing();

    // Once KWin answers, shows the background on every output, and holds the seat's devices.
    // Log() says why not.
    bool Ready() const { return ready_; }
    std::string Log() const;

    // The output names, left to right.
    std::vector<std::string> Outputs() const;

    // This process's environment with WAYLAND_DISPLAY and XDG_RUNTIME_DIR for the session, and
    // without DISPLAY: a program started with it can only go to this session.
    std::vector<std::string> Environment() const;
    // Starts `argv` (argv[0] a path) in the session, as the test's own user.
    std::unique_ptr<Process> Start(const std::vector<std::string>& argv) const;

    // One output in its own pixels, with the pointer's cursor drawn in when asked. Empty on failure.
    Picture Screenshot(const std::string& output, bool withCursor = false) const;

    // A key pressed and released (a Linux input code: KEY_ESC, KEY_F1... from
    // linux/input-event-codes.h).
    bool TypeKey(int code) const;
    // The seat's pointer to a place in the layout (logical units), moved by some, pressed or
    // released with a button (1 left, 2 middle, 3 right). KWin has handled each when the call
    // returns; a button pressed in one call stays held for the next ones (a drag).
    bool PointerMoveTo(int x, int y) const;
    bool PointerMoveBy(int dx, int dy) const;
    bool PointerPress(int button = 1) const;
    bool PointerRelease(int button = 1) const;

private:
    bool AsKwinUser(const std::vector<std::string>& argv, std::string* out) const;
    bool Input(const std::vector<std::string>& arguments) const;
    bool ShowsBackground() const;
    std::vector<std::string> KwinUserEnvironment() const;

    int count_, width_, height_;
    double scale_;
    TempDir runtime_;  // XDG_RUNTIME_DIR, KWin's user's own; also holds the copies of the binaries
    std::vector<std::string> asUser_;  // setpriv to KWin's user, under root
    std::unique_ptr<Process> bus_, kwin_, background_, devices_;
    bool ready_ = false;
};

}  // namespace testsupport
