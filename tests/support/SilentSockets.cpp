#include "support/SilentSockets.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace testsupport {

namespace {

// A listening socket at `address` (`length` bytes of it), or -1.
int Listen(const sockaddr_un& address, socklen_t length) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(fd, 16) == 0) return fd;
    close(fd);
    return -1;
}

}  // namespace

SilentSocket SilentSocket::XDisplay() {
    SilentSocket socket;
    for (int number = 1000; number < 1100 && socket.fd_ < 0; ++number) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
        name.copy(address.sun_path + 1, sizeof address.sun_path - 2);  // sun_path[0] = 0: abstract
        socket.fd_ = Listen(address, static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size()));
        socket.name_ = ":" + std::to_string(number);
    }
    return socket;
}

SilentSocket SilentSocket::At(const std::string& path) {
    SilentSocket socket;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    socket.fd_ = Listen(address, sizeof address);
    socket.name_ = socket.path_ = path;
    return socket;
}

SilentSocket::SilentSocket(SilentSocket&& other) noexcept
    : fd_(other.fd_), name_(std::move(other.name_)), path_(std::move(other.path_)) {
    other.fd_ = -1;
    other.path_.clear();
}

SilentSocket::~SilentSocket() {
    if (fd_ >= 0) close(fd_);
    if (!path_.empty()) unlink(path_.c_str());
}

}  // namespace testsupport
