// The connection as the shared POSIX loop's event source: what arrived is read without waiting
// (the loop's poll() is the only place that waits), dispatched, and the calls listeners deferred
// run after, so each window hears its events outside libwayland's dispatch.
#include <poll.h>
#include <wayland-client.h>

#include <cerrno>

#include "platform/wayland/wayland_display.h"
#include "platform/wayland/wayland_window.h"

namespace plat::wayland {

void Connection::Defer(std::function<void()> call) { deferred_.push_back(std::move(call)); }

void Connection::RunDeferred() {
    // Each call runs once, in order, taken off the queue before it runs: a call may defer more,
    // or run a nested loop (a message box's) that goes on with the queue where it stands.
    while (!deferred_.empty()) {
        std::function<void()> call = std::move(deferred_.front());
        deferred_.pop_front();
        call();
    }
}

bool Connection::Roundtrip() {
    if (lost_) return false;
    if (wl_display_roundtrip(display_) < 0) {
        Lost();
        return false;
    }
    RunDeferred();
    return true;
}

int Connection::Fd() { return lost_ ? -1 : wl_display_get_fd(display_); }  // poll() skips -1

void Connection::HandleEvents() {
    if (lost_) return;
    // Read what arrived (without waiting), then handle everything queued.
    if (wl_display_prepare_read(display_) == 0) {
        pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
        if (poll(&fd, 1, 0) > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR))) {
            if (wl_display_read_events(display_) < 0) Lost();
        } else {
            wl_display_cancel_read(display_);
        }
    }
    if (wl_display_dispatch_pending(display_) < 0) Lost();
    RunDeferred();
}

void Connection::PaintPending() {
    ForEachWindow(&Window::PaintIfPending);
    RunDeferred();
}

bool Connection::EventsQueued() {
    if (!deferred_.empty()) return true;
    if (lost_) return false;
    if (wl_display_prepare_read(display_) != 0) return true;  // events wait in the queue
    wl_display_cancel_read(display_);
    return false;
}

void Connection::Flush() {
    while (!lost_ && wl_display_flush(display_) < 0) {
        if (errno != EAGAIN) {
            Lost();
            return;
        }
        pollfd fd{wl_display_get_fd(display_), POLLOUT, 0};
        poll(&fd, 1, -1);
    }
}

}  // namespace plat::wayland
