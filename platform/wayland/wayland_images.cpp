#include "platform/wayland/wayland_backend.h"

namespace plat::wayland {

void WaylandBackend::PaintImages(TForm&) {
    // Forms with picture components are drawn by GL on Wayland; nothing shows pictures by itself.
}

}  // namespace plat::wayland
