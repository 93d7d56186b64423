#include "platform/wayland/wayland_monitors.h"
#include "platform/wayland/wayland_backend.h"

#include <algorithm>

namespace plat::wayland {

void SeeMode(Output& output) {
    // WL_OUTPUT_TRANSFORM_90, _270, _FLIPPED_90 and _FLIPPED_270 are the odd ones.
    const bool quarterTurn = output.transform % 2 != 0;
    output.pixelWidth = quarterTurn ? output.modeHeight : output.modeWidth;
    output.pixelHeight = quarterTurn ? output.modeWidth : output.modeHeight;
}

void LayOutDesktop(std::vector<Output*>& outputs) {
    std::vector<Output*> ready;
    for (Output* output : outputs) {
        output->desktop = RECT{};
        if (output->ready && output->pixelWidth > 0 && output->pixelHeight > 0) ready.push_back(output);
    }
    std::stable_sort(ready.begin(), ready.end(), [](const Output* a, const Output* b) {
        return a->logicalX != b->logicalX ? a->logicalX < b->logicalX : a->logicalY < b->logicalY;
    });
    long left = 0;
    for (Output* output : ready) {
        output->desktop = RECT{left, 0, left + output->pixelWidth, output->pixelHeight};
        left = output->desktop.right;
    }
}

RECT DesktopOf(const std::vector<Output*>& outputs) {
    RECT desktop{};
    for (const Output* output : outputs) {
        const RECT& r = output->desktop;
        if (r.right <= r.left) continue;
        desktop.right = std::max(desktop.right, r.right);
        desktop.bottom = std::max(desktop.bottom, r.bottom);
    }
    return desktop;
}

// --- The backend's calls: the outputs, laid out left to right in pixels.
std::vector<RECT> WaylandBackend::Monitors() {
    std::vector<RECT> monitors;
    if (state_)
        for (const Output* o : state_->connection->Outputs()) monitors.push_back(o->desktop);
    return monitors;
}

RECT WaylandBackend::DesktopRect() { return state_ ? state_->connection->Desktop() : RECT{}; }

double WaylandBackend::RefreshRate(WindowHandle window) {
    FormState* s = StateOf(window);
    return s ? s->window->RefreshHz() : 0;
}

int WaylandBackend::ScreenWidth() {
    const RECT d = DesktopRect();
    return d.right - d.left;
}

int WaylandBackend::ScreenHeight() {
    const RECT d = DesktopRect();
    return d.bottom - d.top;
}

}  // namespace plat::wayland
