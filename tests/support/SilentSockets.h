// Sockets that take connections and never answer: a server that hangs, as an X display or a Wayland
// compositor of the test's own. The kernel takes each connection into the listening queue and
// nothing ever reads it, so a client waits for its first answer for ever.
#pragma once

#include <string>

namespace testsupport {

class SilentSocket {
public:
    // An X display: the first free number from 1000 on, on Linux's abstract socket, which Xlib
    // tries first (binding it is atomic: a number a server has is passed over, and no file is
    // left behind).
    static SilentSocket XDisplay();
    // A Wayland compositor at `path` (WAYLAND_DISPLAY may name a path).
    static SilentSocket At(const std::string& path);
    ~SilentSocket();
    SilentSocket(SilentSocket&& other) noexcept;
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;

    bool Listening() const { return fd_ >= 0; }
    // ":N" for an X display, the path for a compositor.
    const std::string& Name() const { return name_; }

private:
    SilentSocket() = default;
    int fd_ = -1;
    std::string name_;
    std::string path_;  // removed at the end
};

}  // namespace testsupport
