#include "platform/wayland/wayland_messagebox.h"
#include "platform/wayland/wayland_backend.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/system/ProgramName.h"
#include "platform/posix/posix_loop.h"
#include "platform/posix/posix_boxloader.h"
#include "platform/posix/posix_modal.h"
#include "platform/wayland/wayland_monitors.h"
#include "platform/wayland/wayland_display.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_window.h"
#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

namespace plat::wayland {

using posix::BoxPicture;
using posix::LoadedDrawBox;

namespace {

// The box's surface as an input target: keys and clicks that close it.
struct BoxTarget final : InputTarget {
    const BoxPicture* picture = nullptr;
    bool closed = false;
    posix::DoubleClick clicks;
    void Input(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_KEYDOWN && posix::KeyClosesBox(wParam)) closed = true;
        if (msg == WM_LBUTTONUP &&
            posix::OnOkButton(*picture, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))))
            closed = true;
    }
    Point ClientPoint(double x, double y) const override { return Point{static_cast<int>(x), static_cast<int>(y)}; }
    posix::DoubleClick& DoubleClicks() override { return clicks; }
    bool AboveWindows() const override { return true; }  // a layer surface over the saver
};

// The window a box is over, found by its id: the box's nested loop runs window procedures, which
// may destroy it.
class BoxOwner final : public posix::ModalOwner {
public:
    BoxOwner(Connection& connection, Window* owner) : connection_(connection), id_(owner ? owner->Id() : 0) {}
    Window* Find() const { return connection_.FindWindow(id_); }
    bool StillThere() const override { return Find() != nullptr; }
    void AllowInput(bool allowed) override {
        if (Window* window = Find()) window->SetInputAllowed(allowed);
    }

private:
    Connection& connection_;
    const std::uint64_t id_;
};

// The box on screen: its surfaces, the pictures shown on it, and what it is drawn from.
struct BoxSurface {
    BoxSurface(Connection& c, const AnsiString& t, const AnsiString& cap, unsigned f)
        : connection(c), text(t), caption(cap), flags(f) {}

    Connection& connection;
    const AnsiString& text;
    const AnsiString& caption;
    const unsigned flags;
    BoxPicture picture;
    double scale = 1;      // the scale `picture` was drawn for
    double shownScale = 0;  // the scale of the picture on the box; 0: none yet
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    wp_viewport* viewport = nullptr;
    wp_fractional_scale_v1* fractional = nullptr;
    std::vector<wl_buffer*> buffers;  // every picture shown, let go with the box
    double preferredScale = 0;        // the compositor's fractional scale, once it names one
    bool configured = false;
    bool gone = false;
    bool failed = false;
    bool drawAsked = false;
    std::weak_ptr<BoxSurface> self;

    // Something changed that the picture shows (configured, a scale named): drawn once the events
    // handled now are all handled.
    void NeedsDrawing() {
        if (!configured || drawAsked) return;
        drawAsked = true;
        connection.Defer([box = self] {
            if (auto b = box.lock()) b->Draw();
        });
    }
    void Draw();
};

void OnConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t, std::uint32_t) {
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    auto* box = static_cast<BoxSurface*>(data);
    box->configured = true;
    box->NeedsDrawing();
}
void OnClosed(void* data, zwlr_layer_surface_v1*) { static_cast<BoxSurface*>(data)->gone = true; }
const zwlr_layer_surface_v1_listener kListener = {OnConfigure, OnClosed};

void OnPreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
    auto* box = static_cast<BoxSurface*>(data);
    box->preferredScale = scale / 120.0;  // in 120ths
    box->NeedsDrawing();
}
const wp_fractional_scale_v1_listener kFractionalListener = {OnPreferredScale};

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

bool Usable(const BoxPicture& picture) {
    return picture.width > 0 && picture.height > 0 &&
           picture.pixels.size() >= static_cast<std::size_t>(picture.width) * picture.height;
}

// Shows `picture` on the box: at a whole scale the buffer scale says how fine it is; at a
// fractional one the viewport shows its pixels over the box's logical size, one to one.
bool Attach(Connection& connection, BoxSurface& box, const BoxPicture& picture) {
    wl_buffer* buffer = ShmBuffer(connection.Shm(), picture);
    if (!buffer) return false;
    box.buffers.push_back(buffer);
    const int whole = static_cast<int>(picture.scale);
    if (box.viewport && whole != picture.scale) {
        wl_surface_set_buffer_scale(box.surface, 1);
        wp_viewport_set_destination(box.viewport, picture.logicalWidth, picture.logicalHeight);
    } else {
        if (box.viewport) wp_viewport_set_destination(box.viewport, -1, -1);
        wl_surface_set_buffer_scale(box.surface, whole);
    }
    wl_surface_attach(box.surface, buffer, 0, 0);
    wl_surface_damage(box.surface, 0, 0, picture.logicalWidth, picture.logicalHeight);
    wl_surface_commit(box.surface);
    return true;
}

void BoxSurface::Draw() {
    drawAsked = false;
    if (failed) return;
    // Drawn anew for a scale the compositor names later (or when the box moves to an output of
    // another scale).
    const double wanted = preferredScale > 0 && viewport ? preferredScale : scale;
    if (wanted != scale) {
        BoxPicture finer = LoadedDrawBox(text, caption, flags, wanted);
        scale = wanted;
        if (Usable(finer)) {
            // A fractional scale may round the box's size up to whole pixels.
            if (finer.logicalWidth != picture.logicalWidth || finer.logicalHeight != picture.logicalHeight)
                zwlr_layer_surface_v1_set_size(layer, static_cast<std::uint32_t>(finer.logicalWidth),
                                               static_cast<std::uint32_t>(finer.logicalHeight));
            picture = std::move(finer);
        }
    }
    if (picture.scale != shownScale) {
        failed = !Attach(connection, *this, picture);
        shownScale = picture.scale;
    }
}

}  // namespace

int ShowBox(Connection& connection, Input& input, const AnsiString& text, const AnsiString& caption, unsigned flags,
            Window* owner) {
    Output* output = input.PointerOutput();
    if (!output && !connection.Outputs().empty()) output = connection.Outputs().front();
    auto shared = std::make_shared<BoxSurface>(connection, text, caption, flags);
    BoxSurface& box = *shared;
    box.self = shared;
    // The output's whole scale until the compositor names a fractional one for the box.
    box.scale = output ? output->scale : 1;
    box.picture = LoadedDrawBox(text, caption, flags, box.scale);
    if (!Usable(box.picture) || !connection.Shm()) return IDOK;
    BoxTarget target;
    target.picture = &box.picture;
    box.surface = wl_compositor_create_surface(connection.Compositor());
    SetTarget(box.surface, &target);
    // A fractional scale needs the viewport to show a buffer of any size over the box.
    if (connection.FractionalScale() && connection.Viewporter()) {
        box.viewport = wp_viewporter_get_viewport(connection.Viewporter(), box.surface);
        box.fractional = wp_fractional_scale_manager_v1_get_fractional_scale(connection.FractionalScale(), box.surface);
        wp_fractional_scale_v1_add_listener(box.fractional, &kFractionalListener, &box);
    }
    box.layer = zwlr_layer_shell_v1_get_layer_surface(connection.LayerShell(), box.surface, output ? output->output : nullptr,
                                                      ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, ProgramName().c_str());
    // The size the layout takes at this scale (at a fractional one it may grow by a few pixels).
    zwlr_layer_surface_v1_set_size(box.layer, static_cast<std::uint32_t>(box.picture.logicalWidth),
                                   static_cast<std::uint32_t>(box.picture.logicalHeight));
    zwlr_layer_surface_v1_set_keyboard_interactivity(box.layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    zwlr_layer_surface_v1_add_listener(box.layer, &kListener, &box);
    wl_surface_commit(box.surface);

    // The owner takes no input while its box is open, as on Windows; a full-screen one steps below
    // the box's layer.
    BoxOwner boxOwner(connection, owner);
    posix::ModalBox modal(owner ? &boxOwner : nullptr);
    const bool ownerBelow = owner && owner->FullScreen();
    if (ownerBelow) owner->SetBelowBoxes(true);
    // The box draws itself as its surface asks (BoxSurface::NeedsDrawing): the loop only looks.
    modal.RunUntil([&] { return target.closed || box.gone || box.failed; });

    if (Window* stillThere = boxOwner.Find(); stillThere && ownerBelow) stillThere->SetBelowBoxes(false);
    input.Forget(&target);
    if (box.fractional) wp_fractional_scale_v1_destroy(box.fractional);
    if (box.viewport) wp_viewport_destroy(box.viewport);
    zwlr_layer_surface_v1_destroy(box.layer);
    wl_surface_destroy(box.surface);
    for (wl_buffer* buffer : box.buffers) wl_buffer_destroy(buffer);
    modal.End();
    connection.Flush();
    return IDOK;
}

// --- The backend's call
int WaylandBackend::MessageBox(WindowHandle owner, const AnsiString& text, const AnsiString& caption, unsigned flags) {
    if (!state_) return IDOK;
    FormState* s = StateOf(owner);
    return ShowBox(*state_->connection, *state_->input, text, caption, flags, s ? s->window.get() : nullptr);
}

}  // namespace plat::wayland
