// The connection to the Wayland compositor: the globals the backend binds, the outputs as they come
// and go (laid out as the desktop each time they change), the registry of our windows, and the
// connection as the shared POSIX loop's event source. Events are read with
// prepare_read/read_events so the loop's poll() is the only place that waits.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/posix_loop.h"
#include "platform/wayland/wayland_monitors.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct wp_viewporter;
struct wp_fractional_scale_manager_v1;
struct zwp_keyboard_shortcuts_inhibit_manager_v1;

namespace plat::wayland {

class Window;

class Connection final : public posix::EventSource {
public:
    // Connects to the compositor WAYLAND_SOCKET or WAYLAND_DISPLAY names and binds its globals.
    // Null with `problem` set (one line) when there is none, or it lacks a global the backend
    // needs (wl_compositor, the layer shell, xdg_wm_base).
    static std::unique_ptr<Connection> Open(std::string& problem);
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    wl_display* Display() const { return display_; }
    wl_compositor* Compositor() const { return compositor_; }
    zwlr_layer_shell_v1* LayerShell() const { return layerShell_; }
    xdg_wm_base* WmBase() const { return wmBase_; }
    wl_shm* Shm() const { return shm_; }
    wl_seat* Seat() const { return seat_; }
    unsigned SeatVersion() const { return seatVersion_; }
    // What the seat has now (wl_seat capabilities: pointer, keyboard), heard from the moment it is
    // bound, and the hook called when that changes: the seat's first answer comes while the
    // connection opens, before anyone else could listen.
    std::uint32_t SeatCapabilities() const { return seatCapabilities_; }
    std::function<void(std::uint32_t)> onSeatCapabilities;
    wp_viewporter* Viewporter() const { return viewporter_; }
    wp_fractional_scale_manager_v1* FractionalScale() const { return fractionalScale_; }
    // Keeps the compositor's key bindings from acting while a surface of ours has the keyboard.
    zwp_keyboard_shortcuts_inhibit_manager_v1* ShortcutsInhibit() const { return shortcutsInhibit_; }
    // The compositor offers the input inhibitor (zwlr_input_inhibit_manager_v1): lock screens
    // there (swaylock on sway 1.7) lock with it and an overlay layer surface of their own. Only
    // noted, never bound: the saver itself inhibits nothing.
    bool OffersInputInhibitor() const { return offersInputInhibitor_; }

    // The ready outputs, laid out as the desktop (LayOutDesktop), left to right, and the desktop
    // they make: laid out when outputs come, change (their `done`) or go.
    const std::vector<Output*>& Outputs() const { return laidOut_; }
    RECT Desktop() const { return desktop_; }
    // The output whose wl_output this is; null for one not (or no longer) known.
    Output* OutputOf(const wl_output* output) const;

    // Runs `call` once the events being handled now are all handled: listeners report through it,
    // so a window procedure never runs inside libwayland's dispatch.
    void Defer(std::function<void()> call);

    // Our windows on this connection. Each window and surface has an id of its own, never given
    // to another: calls deferred past the moment they were made for find their window by it, and
    // find none once it is gone, even when a new window has taken its address.
    std::uint64_t NewId() { return ++lastId_; }
    void AddWindow(Window* window) { windows_.push_back(window); }
    void RemoveWindow(Window* window);
    Window* FindWindow(std::uint64_t id) const;

    // An output's description is complete (its `done`).
    void OutputDone(Output& output);
    // A round trip: everything sent is handled by the compositor, and its answers here.
    bool Roundtrip();

    // posix::EventSource
    int Fd() override;
    void HandleEvents() override;
    void PaintPending() override;
    bool EventsQueued() override;
    void Flush() override;

private:
    Connection() = default;
    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
    void AddOutput(std::uint32_t name, std::uint32_t version);
    void RunDeferred();
    void OutputsChanged();
    void LayOut();
    // Calls `call` on each window there now that is still there when its turn comes.
    void ForEachWindow(void (Window::*call)());
    void Lost();

    wl_display* display_ = nullptr;
    bool lost_ = false;  // the compositor went away, or ended the connection
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    unsigned seatVersion_ = 0;
    std::uint32_t seatCapabilities_ = 0;
    wp_viewporter* viewporter_ = nullptr;
    wp_fractional_scale_manager_v1* fractionalScale_ = nullptr;
    zwp_keyboard_shortcuts_inhibit_manager_v1* shortcutsInhibit_ = nullptr;
    bool offersInputInhibitor_ = false;
    std::vector<std::unique_ptr<Output>> outputs_;
    std::vector<Output*> laidOut_;  // the ready ones, left to right
    RECT desktop_{};
    std::deque<std::function<void()>> deferred_;
    bool outputsChanged_ = false;
    std::vector<Window*> windows_;
    std::uint64_t lastId_ = 0;
};

// How long the compositor may take to answer a round trip while the connection opens: one that
// does not answer by then (stopped, or no compositor behind the socket) is given up.
constexpr int kAnswerLimitMs = 2000;

// Whether a compositor with a layer shell answers at WAYLAND_DISPLAY (none is asked when unset):
// connects, asks once and disconnects. When not, `why` says so (one line), unless no compositor
// is named at all.
bool CompositorWithLayerShell(std::string& why);

}  // namespace plat::wayland
