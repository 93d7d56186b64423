// lumiko_fake_input: a keyboard and a pointer in KWin's seat, through KWin's fake input protocol
// (which KWin offers any client when started with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1).
//   lumiko_fake_input                       stays until a signal ends it, so the seat keeps a
//                                           keyboard and a pointer and clients hold them throughout
//   lumiko_fake_input motion DX DY          moves the pointer by DX, DY logical units
//   lumiko_fake_input absolute X Y          moves it to X, Y of the layout (logical units)
//   lumiko_fake_input button CODE press|release   (Linux input codes: 272 left, 273 right)
//   lumiko_fake_input axis STEPS            turns the wheel STEPS notches (down when positive)
//   lumiko_fake_input key CODE              presses and releases a key (Linux input codes: 1 Esc)
// Each device KWin makes for a client goes with the client's connection; each command waits for
// KWin's answer before leaving, so KWin has handled it when the command ends.
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kde-fake-input-client-protocol.h"

namespace {

constexpr uint32_t kVersion = 4;  // keyboard_key
constexpr uint32_t kReleased = 0, kPressed = 1;
constexpr uint32_t kVerticalAxis = 0;  // wl_pointer's axis numbers

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) != 0 || version < kVersion) return;
    *static_cast<org_kde_kwin_fake_input**>(data) = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, kVersion));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

}  // namespace

int main(int argc, char** argv) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "lumiko_fake_input: no Wayland compositor\n");
        return 1;
    }
    org_kde_kwin_fake_input* input = nullptr;
    static const wl_registry_listener listener = {OnGlobal, OnGlobalRemove};
    wl_registry_add_listener(wl_display_get_registry(display), &listener, &input);
    wl_display_roundtrip(display);
    if (!input) {
        std::fprintf(stderr, "lumiko_fake_input: the compositor offers no fake input (version %u)\n", kVersion);
        return 1;
    }
    // KWin ignores a device's input until it has said who it is.
    org_kde_kwin_fake_input_authenticate(input, "lumiko tests", "drives the saver under test");
    if (argc == 1) {
        wl_display_roundtrip(display);
        // Answers the compositor until it goes; the devices go with the connection.
        while (wl_display_dispatch(display) >= 0) continue;
        return 0;
    }
    const std::string command = argv[1];
    auto number = [&](int i) { return std::atoi(argv[i]); };
    if (command == "motion" && argc == 4) {
        org_kde_kwin_fake_input_pointer_motion(input, wl_fixed_from_int(number(2)), wl_fixed_from_int(number(3)));
    } else if (command == "absolute" && argc == 4) {
        org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_int(number(2)),
                                                        wl_fixed_from_int(number(3)));
    } else if (command == "button" && argc == 4) {
        org_kde_kwin_fake_input_button(input, number(2), !std::strcmp(argv[3], "press") ? kPressed : kReleased);
    } else if (command == "axis" && argc == 3) {
        org_kde_kwin_fake_input_axis(input, kVerticalAxis, wl_fixed_from_int(15 * number(2)));
    } else if (command == "key" && argc == 3) {
        org_kde_kwin_fake_input_keyboard_key(input, number(2), kPressed);
        org_kde_kwin_fake_input_keyboard_key(input, number(2), kReleased);
    } else {
        std::fprintf(stderr, "lumiko_fake_input: unknown command or wrong arguments: %s\n", argv[1]);
        return 2;
    }
    const bool sent = wl_display_roundtrip(display) >= 0;
    wl_display_disconnect(display);
    return sent ? 0 : 1;
}
