// A form's native window on Wayland. Full screen (a top-level form, maximised and borderless) it is
// one layer surface per output on the overlay layer, anchored to every edge, with exclusive
// keyboard and the compositor's key bindings held off (their keys are the window's): the desktop
// the backend lays out (LayOutDesktop) is its client area. When the compositor lays out the
// layer surfaces anew, they step down and back up so that a lock screen's newer surface is drawn
// above them and takes the keyboard (Restack). Otherwise it is one xdg_toplevel. Outputs coming
// and going add and drop its surfaces and send it WM_DISPLAYCHANGE. Each surface asks for a frame
// callback before its buffer goes out; a callback opens the window's next frame slot
// (WM_FRAMESLOT). A callback that can no longer come (its surface gone, or configured anew) does
// not hold the window up: the slot opens then.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/contract/GlSurface.h"
#include "platform/contract/Sight.h"
#include "platform/contract/WinTypes.h"
#include "platform/posix/posix_doubleclick.h"
#include "platform/wayland/wayland_gl.h"
#include "platform/wayland/wayland_input.h"

struct wl_callback;

namespace plat::wayland {

class Connection;

// What a window tells its form.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void Message(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    // The client area's new place and size, in desktop pixels.
    virtual void Geometry(int left, int top, int width, int height) = 0;
};

class Window {
public:
    Window(Connection& connection, Gl& gl, Input& input, WindowEvents& events);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void SetFullScreen(bool fullScreen);
    bool FullScreen() const { return fullScreen_; }
    void SetTitle(const std::string& title);
    // The client size of a normal window (a full-screen one has the desktop's).
    void SetNormalSize(int width, int height);
    void Show();
    void Hide();
    // Shown once and hidden now (what a window never shown draws stays for its first showing).
    bool OutOfSight() const { return sight_.OutOfSight(); }
    void Invalidate() { paintPending_ = true; }
    // Sends WM_PAINT when one is pending.
    void PaintIfPending();
    // The connection's outputs changed.
    void OutputsChanged();
    // The window's client rectangle in desktop pixels.
    RECT Client() const;

    // While a box of ours is open over it, a full-screen window steps down to the top layer: a
    // newer overlay surface is not stacked above an older one by every compositor.
    void SetBelowBoxes(bool below);

    // Disabled windows (a box of ours open over them) get no input.
    void SetInputAllowed(bool allowed) { inputAllowed_ = allowed; }

    // GL: bind the context to this window, present a frame. A frame drawn as one view per output
    // draws each straight into its output's surface: BeginView makes it current.
    bool BindGl();
    ViewTarget BeginView(const GlViewport& inWindow);
    bool Present();
    // A frame was presented and its callback has not come yet.
    bool AwaitingSlot() const { return awaitingSlot_; }
    // The surfaces now (for tests and the backend's checks).
    std::size_t SurfaceCount() const;
    // The refresh rate of the fastest output this window is on, in Hz (0: unknown).
    double RefreshHz() const;

    // Its id on the connection (Connection::FindWindow).
    std::uint64_t Id() const { return id_; }

    struct Surface;

private:
    friend struct WindowListeners;
    void Sync();
    void CreateLayerSurface(Output* output);
    void CreateToplevel();
    void DestroySurface(Surface& surface);
    void Configured(Surface& surface, int width, int height, std::uint32_t serial);
    // The buffer for the surface's logical size on its output as the output is now: its pixels.
    void FitBuffer(Surface& surface);
    void FrameDone(Surface& surface);
    // The compositor laid out the layer surfaces anew: ours step down and back up (see the body).
    void Restack();
    // The slot a callback would have opened, when no surface still holds one.
    void ReleaseStrandedSlot();
    void OpenSlotLater();
    void Later(std::function<void(Window&)> call);
    std::vector<GlPart> Parts();
    void SendGeometry();

    const std::uint64_t id_;
    Connection& connection_;
    Gl& gl_;
    Input& input_;
    WindowEvents& events_;
    std::vector<std::unique_ptr<Surface>> surfaces_;
    std::string title_;
    bool fullScreen_ = false;
    Sight sight_{Sight::BeforeShown::Seen};
    bool paced_ = false;
    bool awaitingSlot_ = false;
    bool paintPending_ = false;
    bool inputAllowed_ = true;
    bool belowBoxes_ = false;
    bool keyboardAsked_ = false;    // the first frame went out, and Input was told
    wl_callback* restacked_ = nullptr;  // the round trip after a restack, until it is done
    int normalWidth_ = 320, normalHeight_ = 240;
    RECT lastClient_{};
    posix::DoubleClick doubleClick_;
};

}  // namespace plat::wayland
