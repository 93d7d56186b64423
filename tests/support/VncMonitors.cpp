/*
 * Starts an X server with a chosen monitor layout and holds the caller until RandR shows that
 * layout. The constructor runs the server, opens its RFB socket, shakes hands, sends the list of
 * screens and then polls RandR through separate X connections. Those steps depend on each other in
 * that order, and the first one that fails leaves its reason in problem_, which is what makes
 * Started() false. Nothing reads the server's reply to the layout request, so the RandR poll is
 * the only proof that it took effect.
 */
#include "support/VncMonitors.h"

#include <X11/extensions/Xrandr.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <tuple>

namespace testsupport {

namespace {

// A connection to the server's RFB socket, spoken as far as a layout needs (RFC 6143 and the
// ExtendedDesktopSize extension): version 3.8, no security, a shared session.
class RfbClient {
public:
    // A failed connect closes the descriptor and puts fd_ back to -1, so Connected() reports it
    // and the destructor has nothing to close. The zeroed address and the size less one keep the
    // path terminated.
    explicit RfbClient(const std::string& path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) close(fd_), fd_ = -1;
    }
    ~RfbClient() {
        if (fd_ >= 0) close(fd_);
    }

    // Each step checks what it read, because Read hands back a short string when the stream ends;
    // the reason goes into `problem`.
    bool Handshake(std::string& problem) {
        std::string version = Read(12);
        if (version.rfind("RFB 003.", 0) != 0) return (problem = "no RFB greeting: '" + version + "'", false);
        Write("RFB 003.008\n");
        const std::string count = Read(1);
        // The count byte says how many one-byte security types follow; a missing or zero count
        // leaves `types` empty and takes the failure return below.
        const std::string types = count.empty() ? "" : Read(static_cast<unsigned char>(count[0]));
        if (types.find('\x01') == std::string::npos) return (problem = "the server asks for security", false);
        Write(std::string(1, '\x01'));
        if (Read(4) != std::string(4, '\0')) return (problem = "the server refused the session", false);
        Write(std::string(1, '\x01'));  // shared
        const std::string init = Read(24);
        // Must come before Big32, which indexes bytes 20 to 23 unchecked.
        if (init.size() != 24) return (problem = "no ServerInit", false);
        const std::uint32_t nameLength = Big32(init, 20);
        Read(nameLength);
        return true;
    }

    // Asks for the screens as a viewer laying out its monitors does; the server makes an
    // output and a CRTC for each.
    void SetScreens(const std::vector<Geometry>& screens) {
        int width = 0, height = 0;
        for (const Geometry& s : screens) width = std::max(width, s.x + s.width), height = std::max(height, s.y + s.height);
        // Built from a list of chars, so the zero padding byte is kept; a C string would end at
        // it.
        std::string encodings{'\x02', '\0'};
        Put16(encodings, 1);
        // Goes out in two's complement: -308 is 0xFFFFFECC, sent as FF FF FE CC.
        Put32(encodings, static_cast<std::uint32_t>(-308));  // ExtendedDesktopSize
        Write(encodings);
        std::string layout{static_cast<char>(251), '\0'};  // SetDesktopSize
        Put16(layout, width);
        Put16(layout, height);
        layout += static_cast<char>(screens.size());
        layout += '\0';
        for (std::size_t i = 0; i < screens.size(); ++i) {
            // Screen ids count from 1, in the order of `screens`.
            Put32(layout, static_cast<std::uint32_t>(i + 1));
            Put16(layout, screens[i].x);
            Put16(layout, screens[i].y);
            Put16(layout, screens[i].width);
            Put16(layout, screens[i].height);
            Put32(layout, 0);
        }
        Write(layout);
    }

    bool Connected() const { return fd_ >= 0; }

private:
    // Never takes more than `n` bytes, so what follows stays in the socket for the next call. End
    // of stream or an error gives back what came so far.
    std::string Read(std::size_t n) {
        std::string data;
        char buffer[256];
        while (data.size() < n) {
            const ssize_t got = read(fd_, buffer, std::min(sizeof buffer, n - data.size()));
            if (got <= 0) break;
            data.append(buffer, static_cast<std::size_t>(got));
        }
        return data;
    }
    // Loops over partial writes and gives up silently on an error; the caller notices through a
    // later short Read or a layout that never appears.
    void Write(const std::string& data) {
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t put = write(fd_, data.data() + done, data.size() - done);
            if (put <= 0) return;
            done += static_cast<std::size_t>(put);
        }
    }
    static void Put16(std::string& s, int v) { s += static_cast<char>((v >> 8) & 0xff), s += static_cast<char>(v & 0xff); }
    static void Put32(std::string& s, std::uint32_t v) { Put16(s, static_cast<int>(v >> 16)), Put16(s, static_cast<int>(v & 0xffff)); }
    static std::uint32_t Big32(const std::string& s, std::size_t at) {
        std::uint32_t v = 0;
        // The unsigned cast stops bytes from 0x80 up from sign-extending over the higher ones.
        // Bytes 00 00 01 02 give 258.
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
        return v;
    }

    int fd_ = -1;
};

// The RandR monitors of `display`, as rectangles.
std::vector<Geometry> RandrMonitors(const std::string& display) {
    // An empty list also stands for a display that did not open, which the polling caller treats
    // as not there yet.
    std::vector<Geometry> found;
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return found;
    int count = 0;
    if (XRRMonitorInfo* monitors = XRRGetMonitors(d, DefaultRootWindow(d), True, &count)) {
        for (int i = 0; i < count; ++i) found.push_back({monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height});
        XRRFreeMonitors(monitors);
    }
    XCloseDisplay(d);
    return found;
}

// Takes copies so it can sort them by x, then y: the order RandR lists monitors in does not
// matter. Lists of different lengths compare unequal.
bool SameMonitors(std::vector<Geometry> a, std::vector<Geometry> b) {
    auto order = [](const Geometry& l, const Geometry& r) { return std::tie(l.x, l.y) < std::tie(r.x, r.y); };
    std::sort(a.begin(), a.end(), order);
    std::sort(b.begin(), b.end(), order);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Geometry& l, const Geometry& r) {
        return l.x == r.x && l.y == r.y && l.width == r.width && l.height == r.height;
    });
}

}  // namespace

// server_ is set before any early return, so Display() has an object to ask even after a failure.
// 1024x768 at 0,0 beside 800x600 at 1024,0 gives a 1824x768 desktop.
VncMonitors::VncMonitors(const std::vector<Geometry>& monitors) {
    int width = 0, height = 0;
    for (const Geometry& m : monitors) width = std::max(width, m.x + m.width), height = std::max(height, m.y + m.height);
    const std::string socket = dir_ / "rfb";
    // No TCP port; RFB only on the socket, X only on its local socket; -noreset as for Xvfb.
    server_ = std::make_unique<XServer>(std::vector<std::string>{
        "Xvnc", "-geometry", std::to_string(width) + "x" + std::to_string(height), "-depth", "24", "-SecurityTypes",
        "None", "-rfbport", "-1", "-rfbunixpath", socket, "-nolisten", "tcp", "-noreset"});
    if (!server_->Started()) {
        problem_ = "Xvnc did not start (tigervnc-standalone-server): " + server_->Log();
        return;
    }
    RfbClient client(socket);
    if (!client.Connected()) {
        problem_ = "no connection to Xvnc's RFB socket";
        return;
    }
    if (!client.Handshake(problem_)) return;
    client.SetScreens(monitors);
    std::vector<Geometry> seen;
    // `seen` is refilled at each look, so the message counts the monitors of the last one.
    // `client` stays connected throughout the wait and closes when the constructor returns.
    if (!WaitUntil([&] { return SameMonitors(seen = RandrMonitors(Display()), monitors); }, std::chrono::seconds(30)))
        problem_ = "Xvnc reports " + std::to_string(seen.size()) + " RandR monitors, not the layout asked for";
}

}  // namespace testsupport
