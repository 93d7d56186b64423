// The seat's keyboard and pointer as Win32-shaped window messages, as the X11 backend makes them:
// WM_KEYDOWN/WM_KEYUP (WM_SYSKEY* with Alt, or for Alt and F10) with virtual keys from the
// compositor's xkb keymap through the shared keysym table; WM_MOUSEMOVE, WM_[LRM]BUTTONDOWN/UP,
// ...DBLCLK and WM_MOUSEWHEEL (120 a notch) in the window's client pixels. The cursor is shown only
// while ShowCursor's count is not negative (the saver shows it while a button is held).
//
// The saver is not a lock screen and yields to one: when the keyboard leaves a surface of ours above
// the windows for another client's (a locker's surface), or never comes to the saver's surfaces
// once they are on screen (a lock already up holds it), the program ends, so the lock shows on
// every output. Focus passing between our own surfaces, and a surface the compositor takes away
// with its output, do not count. (On sway 1.7 a lock's newer surface gets the keyboard only once
// the saver's have stepped below it: Window::Restack.)
#pragma once

#include <cstdint>
#include <memory>

#include "platform/contract/WinTypes.h"
#include "platform/posix/posix_doubleclick.h"

struct wl_surface;

namespace plat::wayland {

class Connection;
struct Output;

// A position in a window's client pixels.
struct Point {
    int x = 0, y = 0;
};

// What a wl_surface of ours is to input; set as the surface's user data.
class InputTarget {
public:
    virtual ~InputTarget() = default;
    virtual void Input(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    // Surface-local coordinates (surface units) to the window's client pixels.
    virtual Point ClientPoint(double x, double y) const = 0;
    virtual posix::DoubleClick& DoubleClicks() = 0;
    virtual bool InputAllowed() const { return true; }
    // The output the surface is on, when it is on one alone (a layer surface).
    virtual Output* OnOutput() const { return nullptr; }
    // A layer surface above every window (the saver's, a box's): it takes the keyboard as only a
    // lock screen's surface may take it from it.
    virtual bool AboveWindows() const { return OnOutput() != nullptr; }
};

// The target of `surface` when it is one of ours.
InputTarget* TargetOf(wl_surface* surface);
void SetTarget(wl_surface* surface, InputTarget* target);

class Input {
public:
    explicit Input(Connection& connection);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // ShowCursor: the count after the change; the cursor shows while it is not negative.
    int ShowCursor(bool show);
    // The output the pointer was last over (a layer surface's), or null.
    Output* PointerOutput() const;
    // A target is going away: input no longer goes to it.
    void Forget(InputTarget* target);
    // The saver's surfaces are on screen: once the compositor has answered, the keyboard is on
    // one of ours or came to one meanwhile, or the program ends (when the seat has a keyboard).
    void ExpectKeyboard();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace plat::wayland
