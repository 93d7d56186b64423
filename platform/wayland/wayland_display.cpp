/*
 * Connects the program to the Wayland compositor and keeps what the compositor offers: its
 * globals, its outputs and the desktop laid out from them. Opening checks the environment first,
 * then connects and makes two bounded round trips, during which the registry listener binds the
 * globals and the output listeners fill in each output. Later events take the same path: an
 * output's changes are gathered field by field, take effect at its done event, lay out the desktop
 * at once and reach the windows in a deferred call. A separate probe asks over a short connection
 * of its own whether a layer shell is there, and a lost connection ends the program once.
 */
#include "platform/wayland/wayland_display.h"

#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fractional-scale-v1-client-protocol.h"
#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"
#include "platform/posix/posix_loop.h"
#include "platform/system/ProgramName.h"
#include "platform/wayland/wayland_window.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace plat::wayland {

namespace {

// The versions this code speaks; a compositor offering less gets what it offers.
constexpr std::uint32_t kCompositorVersion = 4;
constexpr std::uint32_t kLayerShellVersion = 4;
constexpr std::uint32_t kWmBaseVersion = 2;
constexpr std::uint32_t kSeatVersion = 5;  // axis_discrete: wheel notches
constexpr std::uint32_t kOutputVersion = 4;  // the output's name

// For messages only: the connections are made with a null name, so libwayland reads the
// environment itself. An empty variable counts as unset here.
std::string DisplayName() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name && *name ? name : "wayland-0";
}

bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Why the environment names no compositor to connect to (empty when it names one). Asked before
// libwayland, which would otherwise guess "wayland-0" or print a complaint of its own.
std::string NoCompositorNamed() {
    // libwayland takes an already connected descriptor from WAYLAND_SOCKET before it looks at
    // WAYLAND_DISPLAY, so no name is needed then.
    if (Set("WAYLAND_SOCKET")) return "";
    if (!Set("WAYLAND_DISPLAY")) return "no Wayland compositor to connect to: WAYLAND_DISPLAY is not set";
    // An absolute path is used as it is; a plain name such as "wayland-1" is looked up in
    // XDG_RUNTIME_DIR. The test above has ruled out null, so reading the first character is valid.
    if (std::getenv("WAYLAND_DISPLAY")[0] != '/' && !Set("XDG_RUNTIME_DIR"))
        return "cannot find the Wayland compositor \"" + DisplayName() + "\": XDG_RUNTIME_DIR is not set";
    return "";
}

std::string CannotConnect() { return "cannot connect to the Wayland compositor \"" + DisplayName() + "\""; }

std::string NoLayerShell() {
    return "the Wayland compositor \"" + DisplayName() +
           "\" has no layer shell (zwlr_layer_shell_v1), needed to cover the screen";
}

enum class Answer { Given, Closed, NotInTime };

// A round trip with a bound: a stopped compositor, or a socket that takes the connection and
// never answers, must not hold the program for ever (wl_display_roundtrip would). The events
// that come meanwhile are dispatched, as a round trip does.
Answer RoundtripWithin(wl_display* display, int limitMs) {
    // Set by the sync callback. The compositor handles requests in order, so once it is true, the
    // events answering earlier requests have been dispatched too.
    bool answered = false;
    wl_callback* callback = wl_display_sync(display);
    static const wl_callback_listener listener = {
        [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
    wl_callback_add_listener(callback, &listener, &answered);
    // One deadline for the whole wait, so unrelated events and interruptions do not stretch it:
    // with a limit of 3000 ms, a wake-up after 1200 ms leaves about 1800 for the next poll.
    const double end = posix::NowMs() + limitMs;
    Answer result = Answer::Given;
    while (!answered) {
        // Reading can be prepared only while the queue is empty, so waiting events are dispatched
        // first and the loop tries again. Once it succeeds, the prepared read must be ended by
        // exactly one wl_display_read_events or wl_display_cancel_read, which is why the exits
        // below cancel.
        if (wl_display_prepare_read(display) != 0) {  // events wait in the queue
            if (wl_display_dispatch_pending(display) < 0) result = Answer::Closed;
            if (result == Answer::Closed) break;
            continue;
        }
        const int left = static_cast<int>(end - posix::NowMs());
        // The sync request must be sent before waiting for its answer. EAGAIN only means that the
        // socket's buffer is full; the rest is tried again on the next pass.
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            result = Answer::Closed;
            break;
        }
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        // The time left is tested before the poll because a negative timeout would make poll wait
        // without end.
        if (left <= 0 || poll(&fd, 1, left) == 0) {
            wl_display_cancel_read(display);
            result = Answer::NotInTime;
            break;
        }
        if (!(fd.revents & (POLLIN | POLLHUP | POLLERR))) {  // interrupted: wait again
            wl_display_cancel_read(display);
            continue;
        }
        // wl_display_read_events ends the prepared read even when it fails, so nothing is
        // cancelled here. A hang-up comes this way as well and shows as a failed read. The
        // dispatch is what runs the callback that sets `answered`.
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) {
            result = Answer::Closed;
            break;
        }
    }
    // The callback's data points at a local variable. After a timeout the answer may still come,
    // and destroying the callback keeps libwayland from writing to a stack frame that is gone.
    wl_callback_destroy(callback);
    return result;
}

// Why a round trip at start did not come back (empty when it did).
std::string Unanswered(Answer answer) {
    if (answer == Answer::Closed) return "the Wayland compositor \"" + DisplayName() + "\" closed the connection";
    // The text names kAnswerLimitMs, not the limit that was passed, so round trips reported here
    // must be made with that limit. The division drops fractions: 2500 ms would read as 2 s.
    if (answer == Answer::NotInTime)
        return "the Wayland compositor \"" + DisplayName() + "\" did not answer within " +
               std::to_string(kAnswerLimitMs / 1000) + " s";
    return "";
}

// Binds at the lower of the two versions, since asking for more than is offered is a protocol
// error: wl_output offered at 3 and wanted at 4 is bound at 3, and then sends no name. T must be
// the type that `interface` describes; the cast does not check it.
template <class T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
        std::uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// A compositor may treat a client that leaves pings unanswered as hung. The pong goes out only
// when events are dispatched and the connection is flushed.
void OnPing(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {OnPing};

// --- wl_output
struct OutputData {
    // The listener data of one wl_output. It is made in AddOutput, held only as the proxy's user
    // data, and so must be deleted by hand wherever an output's proxy is destroyed.
    Connection* connection;
    Output* output;
};

// This and the handlers for mode, scale and name only store values; nothing acts on them until
// OnDone ends the batch, so a half-updated output is not laid out by them.
void OnGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t, std::int32_t,
                const char*, const char*, std::int32_t transform) {
    Output& o = *static_cast<OutputData*>(data)->output;
    o.logicalX = x;
    o.logicalY = y;
    o.transform = transform;
}
void OnMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t refresh) {
    // An output may also list modes it is not using; those must not overwrite the current size.
    // The refresh rate is in thousandths of a hertz: 59940 is 59.94 Hz.
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    Output& o = *static_cast<OutputData*>(data)->output;
    o.modeWidth = width;
    o.modeHeight = height;
    o.refreshMilliHz = refresh;
}
void OnScale(void* data, wl_output*, std::int32_t factor) { static_cast<OutputData*>(data)->output->scale = factor; }
void OnName(void* data, wl_output*, const char* name) { static_cast<OutputData*>(data)->output->name = name; }
// Does nothing, but must be there: libwayland aborts the program when an event arrives whose
// listener entry is null.
void OnDescription(void*, wl_output*, const char*) {}

void OnDone(void* data, wl_output*) {
    auto* d = static_cast<OutputData*>(data);
    d->connection->OutputDone(*d->output);
}

// The entries follow the protocol's event order, with done before scale. Name and description have
// the same signature, so swapping them would still compile.
const wl_output_listener kOutputListener = {OnGeometry, OnMode, OnDone, OnScale, OnName, OnDescription};

}  // namespace

// On success `problem` is empty. On failure it holds the reason, and the early return destroys the
// partly opened connection, whose destructor releases whatever was bound so far.
std::unique_ptr<Connection> Connection::Open(std::string& problem) {
    problem = NoCompositorNamed();
    if (!problem.empty()) return nullptr;
    std::unique_ptr<Connection> c(new Connection);
    c->display_ = wl_display_connect(nullptr);
    if (!c->display_) {
        problem = CannotConnect();
        return nullptr;
    }
    static const wl_registry_listener listener = {OnGlobal, OnGlobalRemove};
    c->registry_ = wl_display_get_registry(c->display_);
    wl_registry_add_listener(c->registry_, &listener, c.get());
    // The globals, then the outputs' first descriptions.
    Answer answer = RoundtripWithin(c->display_, kAnswerLimitMs);
    // The outputs are bound while the first round trip is dispatched, so their descriptions answer
    // requests sent after its sync. Only a second round trip is sure to bring them.
    if (answer == Answer::Given) answer = RoundtripWithin(c->display_, kAnswerLimitMs);
    problem = Unanswered(answer);
    if (!problem.empty()) return nullptr;
    if (!c->compositor_) {
        problem = "the Wayland compositor \"" + DisplayName() + "\" offers no wl_compositor";
        return nullptr;
    }
    if (!c->layerShell_) {
        problem = NoLayerShell();
        return nullptr;
    }
    // Every window that is not full screen is an xdg_toplevel (and a saver that leaves full screen
    // becomes one): asked for now, not when a window would fail without it.
    if (!c->wmBase_) {
        problem = "the Wayland compositor \"" + DisplayName() + "\" offers no xdg_wm_base (xdg-shell), needed for windows";
        return nullptr;
    }
    c->outputsChanged_ = false;  // the first layout is no change
    return c;
}

// Also runs for a connection that Open gave up halfway, hence the null tests. The proxies go
// before the display they belong to, and the flush sends their last requests before the
// disconnect.
Connection::~Connection() {
    if (!display_) return;
    for (auto& output : outputs_) {
        delete static_cast<OutputData*>(wl_output_get_user_data(output->output));
        wl_output_destroy(output->output);
    }
    if (fractionalScale_) wp_fractional_scale_manager_v1_destroy(fractionalScale_);
    if (shortcutsInhibit_) zwp_keyboard_shortcuts_inhibit_manager_v1_destroy(shortcutsInhibit_);
    if (viewporter_) wp_viewporter_destroy(viewporter_);
    if (seat_) wl_seat_destroy(seat_);
    if (shm_) wl_shm_destroy(shm_);
    if (wmBase_) xdg_wm_base_destroy(wmBase_);
    if (layerShell_) zwlr_layer_shell_v1_destroy(layerShell_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (registry_) wl_registry_destroy(registry_);
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

// Runs for each global at start and again for those that appear later, such as a monitor plugged
// in. For the single globals the first offer wins and later ones are ignored, while every
// wl_output gets its own entry. The input inhibitor is only noted, not bound.
void Connection::OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                          std::uint32_t version) {
    auto* c = static_cast<Connection*>(data);
    if (!std::strcmp(interface, wl_compositor_interface.name) && !c->compositor_)
        c->compositor_ = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, kCompositorVersion);
    else if (!std::strcmp(interface, zwlr_layer_shell_v1_interface.name) && !c->layerShell_)
        c->layerShell_ =
            Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, kLayerShellVersion);
    else if (!std::strcmp(interface, xdg_wm_base_interface.name) && !c->wmBase_) {
        c->wmBase_ = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, kWmBaseVersion);
        xdg_wm_base_add_listener(c->wmBase_, &kWmBaseListener, nullptr);
    } else if (!std::strcmp(interface, wl_shm_interface.name) && !c->shm_)
        c->shm_ = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    else if (!std::strcmp(interface, wl_seat_interface.name) && !c->seat_) {
        c->seat_ = Bind<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion);
        // The version really bound, as in Bind: offered 9 gives 5, offered 3 gives 3.
        c->seatVersion_ = std::min(version, kSeatVersion);
        static const wl_seat_listener seatListener = {
            [](void* data, wl_seat*, std::uint32_t capabilities) {
                auto* connection = static_cast<Connection*>(data);
                // Stored as well as passed on, because the first capabilities can arrive during
                // Open, before its caller has a connection on which to set onSeatCapabilities.
                connection->seatCapabilities_ = capabilities;
                if (connection->onSeatCapabilities) connection->onSeatCapabilities(capabilities);
            },
            [](void*, wl_seat*, const char*) {}};
        wl_seat_add_listener(c->seat_, &seatListener, c);
    } else if (!std::strcmp(interface, wp_viewporter_interface.name) && !c->viewporter_)
        c->viewporter_ = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    else if (!std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name) && !c->fractionalScale_)
        c->fractionalScale_ = Bind<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    else if (!std::strcmp(interface, zwp_keyboard_shortcuts_inhibit_manager_v1_interface.name) && !c->shortcutsInhibit_)
        c->shortcutsInhibit_ = Bind<zwp_keyboard_shortcuts_inhibit_manager_v1>(
            registry, name, &zwp_keyboard_shortcuts_inhibit_manager_v1_interface, version, 1);
    else if (!std::strcmp(interface, "zwlr_input_inhibit_manager_v1"))
        c->offersInputInhibitor_ = true;
    else if (!std::strcmp(interface, wl_output_interface.name))
        c->AddOutput(name, version);
}

void Connection::AddOutput(std::uint32_t name, std::uint32_t version) {
    auto output = std::make_unique<Output>();
    output->globalName = name;
    output->output = Bind<wl_output>(registry_, name, &wl_output_interface, version, kOutputVersion);
    // The listener keeps a plain pointer to the Output. That holds when outputs_ grows, since the
    // vector moves the unique_ptrs and not the objects they own.
    wl_output_add_listener(output->output, &kOutputListener, new OutputData{this, output.get()});
    outputs_.push_back(std::move(output));
}

// Called at the end of the first description and after each later change, so it must bear being
// repeated.
void Connection::OutputDone(Output& output) {
    // The mode and the transform may come in either order: the size as seen is known only now.
    SeeMode(output);
    output.ready = true;
    OutputsChanged();
}

// Acts on outputs only: the name of any other global matches nothing and is ignored. The output
// goes in two steps, first marked not ready and then freed in a deferred call.
void Connection::OnGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto* c = static_cast<Connection*>(data);
    auto it = std::find_if(c->outputs_.begin(), c->outputs_.end(),
                           [&](const std::unique_ptr<Output>& o) { return o->globalName == name; });
    if (it == c->outputs_.end()) return;
    // Kept until the deferred calls ran: surfaces on it are let go first.
    Output* gone = it->get();
    gone->ready = false;
    // Must come before the Defer below: it makes sure that the windows' notice is queued ahead of
    // the call that frees the output.
    c->OutputsChanged();
    c->Defer([c, gone] {
        // Looked up again because outputs_ may have changed before this call runs, which would
        // leave the earlier iterator invalid. Until it is found, `gone` is only compared, not
        // followed.
        auto at = std::find_if(c->outputs_.begin(), c->outputs_.end(),
                               [&](const std::unique_ptr<Output>& o) { return o.get() == gone; });
        if (at == c->outputs_.end()) return;
        delete static_cast<OutputData*>(wl_output_get_user_data(gone->output));
        // The release request exists only from a certain wl_output version on. For an older one,
        // only the client's own proxy can be destroyed.
        if (wl_output_get_version(gone->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
            wl_output_release(gone->output);
        else
            wl_output_destroy(gone->output);
        c->outputs_.erase(at);
    });
}

// The layout is renewed at once, but the windows hear of it later and together: three outputs done
// before the deferred call runs mean three layouts and one notice to each window.
void Connection::OutputsChanged() {
    LayOut();
    if (outputsChanged_) return;
    outputsChanged_ = true;
    Defer([this] {
        // Cleared before the windows are called, so that a change coming while they run queues a
        // new notice and is not lost.
        outputsChanged_ = false;
        ForEachWindow(&Window::OutputsChanged);
    });
}

// Rebuilds laidOut_ from nothing: outputs whose desktop rectangle has no width are left out, the
// others go from left to right. Outputs with the same left edge have no set order between them, as
// std::sort is not stable. The pointers are borrowed from outputs_.
void Connection::LayOut() {
    std::vector<Output*> all;
    for (const auto& o : outputs_) all.push_back(o.get());
    LayOutDesktop(all);
    laidOut_.clear();
    for (Output* o : all)
        if (o->desktop.right > o->desktop.left) laidOut_.push_back(o);
    std::sort(laidOut_.begin(), laidOut_.end(),
              [](const Output* a, const Output* b) { return a->desktop.left < b->desktop.left; });
    desktop_ = DesktopOf(laidOut_);
}

// Searches outputs_, not laidOut_, so it also finds an output that has no place on the desktop or
// is waiting to be freed.
Output* Connection::OutputOf(const wl_output* output) const {
    for (const auto& o : outputs_)
        if (o->output == output) return o.get();
    return nullptr;
}

Window* Connection::FindWindow(std::uint64_t id) const {
    for (Window* w : windows_)
        if (w->Id() == id) return w;
    return nullptr;
}

void Connection::ForEachWindow(void (Window::*call)()) {
    // A window procedure may destroy windows, or make new ones, as it runs.
    std::vector<std::uint64_t> ids;
    // Ids are kept instead of pointers and looked up again before each call. With windows 1, 2 and
    // 3, if the call on 1 destroys 2, the lookup of 2 gives null and 3 comes next. Windows made
    // meanwhile are not called.
    for (const Window* w : windows_) ids.push_back(w->Id());
    for (std::uint64_t id : ids)
        if (Window* w = FindWindow(id)) (w->*call)();
}

void Connection::RemoveWindow(Window* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

void Connection::Lost() {
    // The compositor went away, or ended the connection over a protocol error (one of ours: a
    // fault of the program). Nothing can be shown any more: the program ends, once. Requests
    // made from here on are dropped by libwayland, so the forms close and go as at any end.
    if (lost_) return;
    // Set before EndProgram, so that a further call made while the program is ending returns at
    // once.
    lost_ = true;
    const int error = wl_display_get_error(display_);
    if (error == EPROTO) {
        // An error code has meaning only together with its interface, so the line gives both and
        // the object's id. The interface may remain null, and then "?" stands in its place.
        const wl_interface* interface = nullptr;
        std::uint32_t id = 0;
        const std::uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
        char line[256];
        std::snprintf(line, sizeof line, "the Wayland compositor ended the connection: protocol error %u on %s@%u",
                      code, interface ? interface->name : "?", id);
        EndProgram(TEndCause::Failure, line);
    } else {
        EndProgram(TEndCause::DisplayLost, "lost the connection to the Wayland compositor");
    }
}

// Returns true exactly when `why` stays empty, except that a session naming no compositor gives
// false without a reason. With WAYLAND_SOCKET it answers true unasked, and Connection::Open
// reports a missing layer shell later.
bool CompositorWithLayerShell(std::string& why) {
    why.clear();
    // A session without a compositor named is not asked at all: no connection, no wait.
    if (!NoCompositorNamed().empty()) return false;
    // A socket handed down can be connected once only: it is the program's, whatever it offers.
    if (Set("WAYLAND_SOCKET")) return true;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        why = CannotConnect();
        return false;
    }
    bool found = false;
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
            if (!std::strcmp(interface, zwlr_layer_shell_v1_interface.name)) *static_cast<bool*>(data) = true;
        },
        [](void*, wl_registry*, std::uint32_t) {}};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &found);
    // One round trip is enough, as only the announced names matter and nothing is bound. The
    // connection is closed whatever the outcome, before `found`, which the listener writes to,
    // goes out of scope.
    why = Unanswered(RoundtripWithin(display, kAnswerLimitMs));
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    // A closed connection or a timeout keeps its own reason: the layer shell is called missing
    // only after a complete answer.
    if (why.empty() && !found) why = NoLayerShell();
    return why.empty();
}

}  // namespace plat::wayland
