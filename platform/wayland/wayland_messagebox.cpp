#include "platform/wayland/wayland_messagebox.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>

#include "platform/ProgramName.h"
#include "platform/posix/posix_loop.h"
#include "platform/wayland/wayland_boxloader.h"
#include "platform/wayland/wayland_outputs.h"
#include "platform/wayland/wayland_display.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_window.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

namespace plat::wayland {

namespace {

// The box's surface as an input target: keys and clicks that close it.
struct BoxTarget final : InputTarget {
    const BoxPicture* picture = nullptr;
    bool closed = false;
    posix::DoubleClick clicks;
    void Input(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_SPACE)) closed = true;
        if (msg == WM_LBUTTONUP) {
            const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
            const BoxRect& ok = picture->okButton;  // in buffer pixels; the pointer's are the surface's
            const int bx = x * picture->scale, by = y * picture->scale;
            if (bx >= ok.x && bx < ok.x + ok.width && by >= ok.y && by < ok.y + ok.height) closed = true;
        }
    }
    Point ClientPoint(double x, double y) const override { return Point{static_cast<int>(x), static_cast<int>(y)}; }
    posix::DoubleClick& DoubleClicks() override { return clicks; }
    bool AboveWindows() const override { return true; }  // a layer surface over the saver
};

struct BoxSurface {
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    wl_buffer* buffer = nullptr;
    bool configured = false;
    bool gone = false;
};

void OnConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t, std::uint32_t) {
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    static_cast<BoxSurface*>(data)->configured = true;
}
void OnClosed(void* data, zwlr_layer_surface_v1*) { static_cast<BoxSurface*>(data)->gone = true; }
const zwlr_layer_surface_v1_listener kListener = {OnConfigure, OnClosed};

wl_buffer* ShmBuffer(wl_shm* shm, const BoxPicture& picture) {
    const int stride = picture.width * 4;
    const std::size_t size = static_cast<std::size_t>(stride) * picture.height;
    const int fd = memfd_create("box", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    wl_buffer* buffer = nullptr;
    if (ftruncate(fd, static_cast<off_t>(size)) == 0) {
        void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (data != MAP_FAILED) {
            std::memcpy(data, picture.pixels.data(), size);
            munmap(data, size);
            wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size));
            buffer = wl_shm_pool_create_buffer(pool, 0, picture.width, picture.height, stride, WL_SHM_FORMAT_ARGB8888);
            wl_shm_pool_destroy(pool);
        }
    }
    close(fd);
    return buffer;
}

}  // namespace

int ShowBox(Connection& connection, Input& input, const AnsiString& text, const AnsiString& caption, unsigned flags,
            Window* owner) {
    Output* output = input.PointerOutput();
    if (!output) {
        const auto outputs = connection.Outputs();
        output = outputs.empty() ? nullptr : outputs.front();
    }
    const BoxPicture picture = LoadedDrawBox(text, caption, flags, output ? output->scale : 1);
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < static_cast<std::size_t>(picture.width) * picture.height || !connection.Shm())
        return IDOK;
    BoxTarget target;
    target.picture = &picture;
    BoxSurface box;
    box.surface = wl_compositor_create_surface(connection.Compositor());
    SetTarget(box.surface, &target);
    box.layer = zwlr_layer_shell_v1_get_layer_surface(connection.LayerShell(), box.surface, output ? output->output : nullptr,
                                                      ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, ProgramName().c_str());
    zwlr_layer_surface_v1_set_size(box.layer, static_cast<std::uint32_t>(picture.logicalWidth),
                                   static_cast<std::uint32_t>(picture.logicalHeight));
    wl_surface_set_buffer_scale(box.surface, picture.scale);
    zwlr_layer_surface_v1_set_keyboard_interactivity(box.layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    zwlr_layer_surface_v1_add_listener(box.layer, &kListener, &box);
    wl_surface_commit(box.surface);
    box.buffer = ShmBuffer(connection.Shm(), picture);

    if (owner) owner->SetBelowBoxes(true);
    bool shown = false;
    posix::RunUntil([&] {
        if (box.configured && !shown && box.buffer) {
            wl_surface_attach(box.surface, box.buffer, 0, 0);
            wl_surface_damage(box.surface, 0, 0, picture.width, picture.height);
            wl_surface_commit(box.surface);
            shown = true;
        }
        return target.closed || box.gone || !box.buffer;
    });

    if (owner) owner->SetBelowBoxes(false);
    input.Forget(&target);
    zwlr_layer_surface_v1_destroy(box.layer);
    wl_surface_destroy(box.surface);
    if (box.buffer) wl_buffer_destroy(box.buffer);
    connection.Flush();
    return IDOK;
}

}  // namespace plat::wayland
