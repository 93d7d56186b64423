// lumiko_pointer_device: a pointer in the Wayland seat of $WAYLAND_DISPLAY.
//   lumiko_pointer_device                      stays until a signal ends it, so the seat keeps a
//                                              pointer and clients hold a wl_pointer throughout
//   lumiko_pointer_device motion DX DY         moves it by DX, DY logical units
//   lumiko_pointer_device motions N DX DY      moves it N times by DX, DY, all in one frame (as a
//                                              fast mouse reports several moves at once)
//   lumiko_pointer_device absolute X Y W H     moves it to X, Y of a layout W x H
//   lumiko_pointer_device button CODE press|release   (Linux input codes: 272 left, 273 right)
//   lumiko_pointer_device axis STEPS           turns the wheel STEPS notches (down when positive)
// A headless compositor's seat has no pointer of its own. A virtual pointer made for one motion or
// click goes again at once, before a client could ask for its wl_pointer, and a client that hangs
// up right after sending may have its requests dropped unread: so each command here waits for the
// compositor's answer before leaving, and the holder keeps the seat's pointer while it runs.
#include <signal.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (!std::strcmp(interface, wl_seat_interface.name) && !globals->seat)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    if (!std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name))
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

}  // namespace

int main(int argc, char** argv) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "lumiko_pointer_device: no Wayland compositor\n");
        return 1;
    }
    Globals globals;
    static const wl_registry_listener listener = {OnGlobal, OnGlobalRemove};
    wl_registry_add_listener(wl_display_get_registry(display), &listener, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager) {
        std::fprintf(stderr, "lumiko_pointer_device: the compositor has no virtual pointers\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    if (argc == 1) {
        wl_display_roundtrip(display);
        // Answers the compositor until it goes; the pointer goes with the connection.
        while (wl_display_dispatch(display) >= 0) continue;
        return 0;
    }
    const std::string command = argv[1];
    auto number = [&](int i) { return i < argc ? std::atoi(argv[i]) : 0; };
    if (command == "motion" && argc == 4) {
        zwlr_virtual_pointer_v1_motion(pointer, 0, wl_fixed_from_int(number(2)), wl_fixed_from_int(number(3)));
    } else if (command == "motions" && argc == 5) {
        for (int i = 0; i < number(2); ++i)
            zwlr_virtual_pointer_v1_motion(pointer, 0, wl_fixed_from_int(number(3)), wl_fixed_from_int(number(4)));
    } else if (command == "absolute" && argc == 6) {
        zwlr_virtual_pointer_v1_motion_absolute(pointer, 0, number(2), number(3), number(4), number(5));
    } else if (command == "button" && argc == 4) {
        const bool press = !std::strcmp(argv[3], "press");
        zwlr_virtual_pointer_v1_button(pointer, 0, number(2),
                                       press ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (command == "axis" && argc == 3) {
        zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
        zwlr_virtual_pointer_v1_axis_discrete(pointer, 0, WL_POINTER_AXIS_VERTICAL_SCROLL,
                                              wl_fixed_from_int(15 * number(2)), number(2));
    } else {
        std::fprintf(stderr, "lumiko_pointer_device: unknown command or wrong arguments: %s\n", argv[1]);
        return 2;
    }
    zwlr_virtual_pointer_v1_frame(pointer);
    zwlr_virtual_pointer_v1_destroy(pointer);
    // Handled by the compositor once it answers.
    const bool sent = wl_display_roundtrip(display) >= 0;
    wl_display_disconnect(display);
    return sent ? 0 : 1;
}
