#include "platform/wayland/wayland_backend.h"

#include "platform/posix/posix_loop.h"
#include "platform/posix/posix_signals.h"

namespace plat::wayland {

WaylandBackend::WaylandBackend() = default;
WaylandBackend::~WaylandBackend() = default;

bool WaylandBackend::Usable(std::string& why) { return CompositorWithLayerShell(why); }

bool WaylandBackend::Open(std::string& problem) {
    if (state_) return true;
    auto state = std::make_unique<State>();
    state->connection = Connection::Open(problem);
    if (!state->connection) return false;
    state->gl = Gl::Open(state->connection->Display(), problem);
    if (!state->gl) return false;
    state->input = std::make_unique<Input>(*state->connection);
    state_ = std::move(state);
    posix::SetEventSource(state_->connection.get());
    // Idle daemons end the saver with SIGTERM: a clean exit, the outputs given back at once.
    posix::QuitOnTerminationSignals();
    return true;
}

void WaylandBackend::Close() {
    if (!state_) return;
    posix::SetEventSource(nullptr);
    state_.reset();
}

WaylandBackend::State::~State() {
    for (auto& [handle, form] : forms) form->window.reset();
}

WindowHandle WaylandBackend::ApplicationHandle() { return kApplicationHandle; }

}  // namespace plat::wayland

// The first choice where a compositor with a layer shell answers.
LUMIKO_BACKEND(wayland, plat::wayland::WaylandBackend, 10)
