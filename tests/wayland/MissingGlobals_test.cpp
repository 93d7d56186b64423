// A compositor that lacks what the Wayland backend needs: `lumiko /s` says which global is missing
// in one line and ends with status 1, before any window needs it. The compositor is a bare one of
// the test's own (libwayland-server, in a thread): it offers the globals a case names, and nothing
// behind them.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server-core.h>
#include <wayland-server-protocol.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/contract/Backend.h"
#include "support/TempDir.h"
#include "support/TestSupport.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

using testsupport::Process;

// Requests are taken and left unanswered (the program sends no more than its objects' destroy
// requests before it gives up).
int Ignore(const void*, void*, std::uint32_t, const wl_message*, wl_argument*) { return 0; }

void Bind(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    wl_resource* resource = wl_resource_create(client, static_cast<const wl_interface*>(data), static_cast<int>(version), id);
    if (resource) wl_resource_set_dispatcher(resource, Ignore, nullptr, nullptr, nullptr);
}

class BareCompositor {
public:
    BareCompositor(const std::string& socket, const std::vector<const wl_interface*>& globals)
        : display_(wl_display_create()) {
        for (const wl_interface* interface : globals)
            wl_global_create(display_, interface, interface->version, const_cast<wl_interface*>(interface), Bind);
        // A socket at a path of the test's own, named to the program by that path.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socket.copy(address.sun_path, sizeof address.sun_path - 1);
        listening_ = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd, 8) == 0 &&
                     wl_display_add_socket_fd(display_, fd) == 0;
        if (!listening_ && fd >= 0) close(fd);
        thread_ = std::thread([this] {
            wl_event_loop* loop = wl_display_get_event_loop(display_);
            while (!stop_) {
                wl_event_loop_dispatch(loop, 50);
                wl_display_flush_clients(display_);
            }
        });
    }
    ~BareCompositor() {
        stop_ = true;
        thread_.join();
        wl_display_destroy_clients(display_);
        wl_display_destroy(display_);
    }
    bool Listening() const { return listening_; }

private:
    wl_display* display_;
    bool listening_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct GlobalsCase {
    const char* what;
    std::vector<const wl_interface*> globals;
    const char* message;  // in the one line on stderr
};

TEST(MissingGlobals, TheProgramSaysWhichAndEndsWithStatusOne) {
    const std::vector<GlobalsCase> cases = {
        {"no wl_compositor", {&zwlr_layer_shell_v1_interface, &xdg_wm_base_interface}, "offers no wl_compositor"},
        {"no layer shell", {&wl_compositor_interface, &xdg_wm_base_interface}, "has no layer shell (zwlr_layer_shell_v1)"},
        {"no xdg_wm_base", {&wl_compositor_interface, &zwlr_layer_shell_v1_interface},
         "offers no xdg_wm_base (xdg-shell)"},
    };
    testsupport::TempDir folder;
    for (const GlobalsCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string socket = folder / (std::string("bare-") + std::to_string(&c - cases.data()));
        BareCompositor compositor(socket, c.globals);
        ASSERT_TRUE(compositor.Listening()) << socket;
        Process lumiko({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_SOCKET", "WAYLAND_DISPLAY=" + socket,
                        "LUMIKO_BACKEND=wayland", LUMIKO_BINARY, "/s"});
        ASSERT_TRUE(lumiko.WaitFor(30000));
        EXPECT_EQ(lumiko.exitStatus, 1);
        const std::string err = lumiko.Stderr();
        EXPECT_EQ(err.rfind("lumiko: ", 0), 0u) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

// A compositor without a layer shell and no X display either, the backend not named: the program
// says why it did not take the compositor as well as why the X server failed, and ends with 1.
TEST(MissingGlobals, WithoutAnXDisplayBothReasonsAreSaid) {
    testsupport::TempDir folder;
    const std::string socket = folder / "bare";
    BareCompositor compositor(socket, {&wl_compositor_interface, &xdg_wm_base_interface});
    ASSERT_TRUE(compositor.Listening()) << socket;
    Process lumiko({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_SOCKET", "-u", "LUMIKO_BACKEND",
                    "WAYLAND_DISPLAY=" + socket, LUMIKO_BINARY, "/s"});
    ASSERT_TRUE(lumiko.WaitFor(30000));
    EXPECT_EQ(lumiko.exitStatus, 1);
    // Built alone, the Wayland backend is the program's only one: its own Open says why.
    bool withX11 = false;
    for (const plat::BackendEntry& entry : plat::BuiltBackends()) withX11 = withX11 || std::string(entry.name) == "x11";
    EXPECT_EQ(lumiko.Stderr(), "lumiko: the Wayland compositor \"" + socket +
                                   "\" has no layer shell (zwlr_layer_shell_v1), needed to cover the screen\n" +
                                   (withX11 ? "lumiko: cannot open the X display \"\" (is DISPLAY set?)\n" : ""));
}

}  // namespace
