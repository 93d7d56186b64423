#include "platform/wayland/wayland_window.h"

#include <wayland-client.h>

#include <algorithm>

#include "platform/forms/Exceptions.h"
#include "platform/forms/Form.h"
#include "platform/system/ProgramName.h"
#include "platform/system/Text.h"
#include "platform/wayland/wayland_backend.h"
#include "platform/wayland/wayland_display.h"
#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace plat::wayland {

struct Window::Surface final : InputTarget {
    std::uint64_t id = 0;  // Connection::NewId
    Window* window = nullptr;
    Output* output = nullptr;  // a layer surface's output
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    xdg_surface* xdg = nullptr;
    xdg_toplevel* toplevel = nullptr;
    wp_viewport* viewport = nullptr;
    zwp_keyboard_shortcuts_inhibitor_v1* shortcutsInhibitor = nullptr;
    wl_callback* frame = nullptr;
    bool configured = false;
    int logicalWidth = 0, logicalHeight = 0;
    int pendingWidth = 0, pendingHeight = 0;  // a toplevel's size until its xdg_surface configure
    RECT part{};  // the desktop pixels it shows
    GlTarget target;

    void Input(UINT msg, WPARAM wParam, LPARAM lParam) override { window->events_.Message(msg, wParam, lParam); }
    Point ClientPoint(double x, double y) const override {
        const double sx = logicalWidth > 0 ? static_cast<double>(part.right - part.left) / logicalWidth : 1;
        const double sy = logicalHeight > 0 ? static_cast<double>(part.bottom - part.top) / logicalHeight : 1;
        const RECT client = window->Client();
        return Point{static_cast<int>(x * sx + part.left - client.left), static_cast<int>(y * sy + part.top - client.top)};
    }
    posix::DoubleClick& DoubleClicks() override { return window->doubleClick_; }
    bool InputAllowed() const override { return window->inputAllowed_; }
    Output* OnOutput() const override { return output; }
};

namespace {

using Surface = Window::Surface;

void OnLayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
                      std::uint32_t height);
void OnLayerClosed(void* data, zwlr_layer_surface_v1*);
const zwlr_layer_surface_v1_listener kLayerListener = {OnLayerConfigure, OnLayerClosed};

void OnXdgConfigure(void* data, xdg_surface* xdg, std::uint32_t serial);
const xdg_surface_listener kXdgListener = {OnXdgConfigure};
void OnToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
    auto* s = static_cast<Surface*>(data);
    s->pendingWidth = width;
    s->pendingHeight = height;
}
void OnToplevelClose(void* data, xdg_toplevel*);
void OnConfigureBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
void OnWmCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnToplevelClose, OnConfigureBounds,
                                                 OnWmCapabilities};

void OnFrameDone(void* data, wl_callback* callback, std::uint32_t);
const wl_callback_listener kFrameListener = {OnFrameDone};

void OnRestacked(void* data, wl_callback* callback, std::uint32_t);
const wl_callback_listener kRestackedListener = {OnRestacked};

}  // namespace

// Listener bodies need the window's private parts.
struct WindowListeners {
    static void LayerConfigure(Surface& s, std::uint32_t serial, int width, int height) {
        zwlr_layer_surface_v1_ack_configure(s.layer, serial);
        s.window->Configured(s, width, height, serial);
    }
    static void XdgConfigure(Surface& s, std::uint32_t serial) {
        xdg_surface_ack_configure(s.xdg, serial);
        const int width = s.pendingWidth > 0 ? s.pendingWidth : s.window->normalWidth_;
        const int height = s.pendingHeight > 0 ? s.pendingHeight : s.window->normalHeight_;
        if (s.pendingWidth > 0 && s.pendingHeight > 0) {
            s.window->normalWidth_ = width;
            s.window->normalHeight_ = height;
        }
        s.window->Configured(s, width, height, serial);
    }
    static void Closed(Surface& s) {
        // The compositor took the surface away (its output went): let it go, and lay out again.
        s.window->Later([gone = s.id](Window& w) {
            auto owned = std::find_if(w.surfaces_.begin(), w.surfaces_.end(), [&](auto& o) { return o->id == gone; });
            if (owned == w.surfaces_.end()) return;
            w.DestroySurface(**owned);
            w.surfaces_.erase(owned);
            w.ReleaseStrandedSlot();
        });
    }
    static void Close(Surface& s) {
        s.window->Later([](Window& w) { w.events_.Message(WM_CLOSE, 0, 0); });
    }
    static void FrameDone(Surface& s) { s.window->FrameDone(s); }
    static void Restacked(Window& w) {
        wl_callback_destroy(w.restacked_);
        w.restacked_ = nullptr;
    }
};

namespace {
void OnLayerConfigure(void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width,
                      std::uint32_t height) {
    WindowListeners::LayerConfigure(*static_cast<Surface*>(data), serial, static_cast<int>(width),
                                    static_cast<int>(height));
}
void OnLayerClosed(void* data, zwlr_layer_surface_v1*) { WindowListeners::Closed(*static_cast<Surface*>(data)); }
void OnXdgConfigure(void* data, xdg_surface*, std::uint32_t serial) {
    WindowListeners::XdgConfigure(*static_cast<Surface*>(data), serial);
}
void OnToplevelClose(void* data, xdg_toplevel*) { WindowListeners::Close(*static_cast<Surface*>(data)); }
void OnFrameDone(void* data, wl_callback*, std::uint32_t) { WindowListeners::FrameDone(*static_cast<Surface*>(data)); }
void OnRestacked(void* data, wl_callback*, std::uint32_t) { WindowListeners::Restacked(*static_cast<Window*>(data)); }
}  // namespace

void Window::Later(std::function<void(Window&)> call) {
    connection_.Defer([&connection = connection_, id = id_, call = std::move(call)] {
        if (Window* w = connection.FindWindow(id)) call(*w);
    });
}

Window::Window(Connection& connection, Gl& gl, Input& input, WindowEvents& events)
    : id_(connection.NewId()), connection_(connection), gl_(gl), input_(input), events_(events) {
    connection_.AddWindow(this);
}

Window::~Window() {
    connection_.RemoveWindow(this);
    if (gl_.BoundWindow() == this) {
        gl_.Unbind();
        gl_.SetBoundWindow(nullptr);
    }
    for (auto& s : surfaces_) DestroySurface(*s);
    if (restacked_) wl_callback_destroy(restacked_);
}

void Window::SetFullScreen(bool fullScreen) {
    if (fullScreen == fullScreen_) return;
    fullScreen_ = fullScreen;
    Sync();
}

void Window::SetTitle(const std::string& title) {
    title_ = title;
    for (auto& s : surfaces_)
        if (s->toplevel) xdg_toplevel_set_title(s->toplevel, title_.c_str());
}

void Window::SetBelowBoxes(bool below) {
    belowBoxes_ = below;
    for (auto& s : surfaces_) {
        if (!s->layer || zwlr_layer_surface_v1_get_version(s->layer) < ZWLR_LAYER_SURFACE_V1_SET_LAYER_SINCE_VERSION)
            continue;
        zwlr_layer_surface_v1_set_layer(s->layer, below ? ZWLR_LAYER_SHELL_V1_LAYER_TOP : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY);
        wl_surface_commit(s->surface);
    }
}

void Window::SetNormalSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (width == normalWidth_ && height == normalHeight_) return;
    normalWidth_ = width;
    normalHeight_ = height;
    if (fullScreen_) return;
    // A toplevel picks its own size: its next buffer has the new one (a tiling compositor answers
    // with a configure of the size it allows).
    for (auto& s : surfaces_)
        if (s->toplevel && s->configured && s->target.surface != EGL_NO_SURFACE) {
            s->logicalWidth = width;
            s->logicalHeight = height;
            s->part = RECT{0, 0, width, height};
            gl_.ResizeTarget(s->target, width, height);
            paintPending_ = true;
        }
    SendGeometry();
    if (gl_.BoundWindow() == this) BindGl();
}

void Window::Show() {
    if (sight_.ShownNow()) return;
    sight_.Shown();
    Sync();
}

void Window::Hide() {
    if (!sight_.ShownNow()) return;
    sight_.Hidden();
    Sync();
}

RECT Window::Client() const {
    if (fullScreen_) return connection_.Desktop();
    return RECT{0, 0, normalWidth_, normalHeight_};
}

void Window::OutputsChanged() {
    Sync();
    if (fullScreen_) {
        const RECT d = Client();
        events_.Message(WM_DISPLAYCHANGE, 32, MAKELPARAM(static_cast<WORD>(d.right - d.left), static_cast<WORD>(d.bottom - d.top)));
    }
}

void Window::Sync() {
    std::vector<Output*> outputs = connection_.Outputs();
    // Drop the surfaces that no longer fit: all when hidden, layer surfaces in a normal window or on
    // an output that went, the toplevel in full screen.
    for (auto it = surfaces_.begin(); it != surfaces_.end();) {
        Surface& s = **it;
        const bool keep = sight_.ShownNow() && (fullScreen_ ? s.layer && std::find(outputs.begin(), outputs.end(), s.output) != outputs.end()
                                                 : s.toplevel != nullptr);
        if (keep) {
            ++it;
            continue;
        }
        DestroySurface(s);
        it = surfaces_.erase(it);
    }
    ReleaseStrandedSlot();
    if (sight_.ShownNow()) {
        if (fullScreen_) {
            for (Output* o : outputs) {
                auto has = std::find_if(surfaces_.begin(), surfaces_.end(), [&](auto& s) { return s->output == o; });
                if (has == surfaces_.end()) {
                    CreateLayerSurface(o);
                } else {
                    // The layout moves when outputs come or go, and an output turned has other
                    // pixels: its surface's configure may have come before the output's `done`.
                    (*has)->part = o->desktop;
                    if ((*has)->configured) FitBuffer(**has);
                }
            }
        } else if (surfaces_.empty()) {
            CreateToplevel();
        }
    }
    SendGeometry();
    if (gl_.BoundWindow() == this) BindGl();
}

void Window::CreateLayerSurface(Output* output) {
    auto s = std::make_unique<Surface>();
    s->id = connection_.NewId();
    s->window = this;
    s->output = output;
    s->part = output->desktop;
    s->surface = wl_compositor_create_surface(connection_.Compositor());
    SetTarget(s->surface, s.get());
    s->layer = zwlr_layer_shell_v1_get_layer_surface(connection_.LayerShell(), s->surface, output->output,
                                                     ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, ProgramName().c_str());
    zwlr_layer_surface_v1_set_size(s->layer, 0, 0);
    zwlr_layer_surface_v1_set_anchor(s->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                   ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_exclusive_zone(s->layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(s->layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    zwlr_layer_surface_v1_add_listener(s->layer, &kLayerListener, s.get());
    // The compositor's key bindings do not act while the saver has the keyboard: their keys are
    // the saver's, and end it as any key does.
    if (connection_.ShortcutsInhibit() && connection_.Seat())
        s->shortcutsInhibitor = zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(connection_.ShortcutsInhibit(),
                                                                                           s->surface, connection_.Seat());
    if (connection_.Viewporter()) s->viewport = wp_viewporter_get_viewport(connection_.Viewporter(), s->surface);
    wl_surface_commit(s->surface);  // no buffer: the compositor answers with the first configure
    surfaces_.push_back(std::move(s));
}

void Window::CreateToplevel() {
    auto s = std::make_unique<Surface>();
    s->id = connection_.NewId();
    s->window = this;
    s->surface = wl_compositor_create_surface(connection_.Compositor());
    SetTarget(s->surface, s.get());
    s->xdg = xdg_wm_base_get_xdg_surface(connection_.WmBase(), s->surface);
    xdg_surface_add_listener(s->xdg, &kXdgListener, s.get());
    s->toplevel = xdg_surface_get_toplevel(s->xdg);
    xdg_toplevel_add_listener(s->toplevel, &kToplevelListener, s.get());
    xdg_toplevel_set_title(s->toplevel, title_.c_str());
    xdg_toplevel_set_app_id(s->toplevel, ProgramName().c_str());
    wl_surface_commit(s->surface);
    surfaces_.push_back(std::move(s));
}

void Window::DestroySurface(Surface& s) {
    input_.Forget(&s);
    gl_.DestroyTarget(s.target);
    if (s.frame) wl_callback_destroy(s.frame);
    if (s.viewport) wp_viewport_destroy(s.viewport);
    if (s.shortcutsInhibitor) zwp_keyboard_shortcuts_inhibitor_v1_destroy(s.shortcutsInhibitor);
    if (s.layer) zwlr_layer_surface_v1_destroy(s.layer);
    if (s.toplevel) xdg_toplevel_destroy(s.toplevel);
    if (s.xdg) xdg_surface_destroy(s.xdg);
    if (s.surface) wl_surface_destroy(s.surface);
    s.frame = nullptr;
    s.surface = nullptr;
}

void Window::Configured(Surface& s, int width, int height, std::uint32_t) {
    // The same size again: the compositor laid out the layer surfaces anew (a new size is answered
    // by the next buffer, not committed over the old one).
    if (s.layer && s.configured && width == s.logicalWidth && height == s.logicalHeight) Restack();
    // A callback asked for before this configure may wait for a buffer that fits it (or for a
    // surface the compositor no longer shows): it is not waited for.
    if (s.frame) {
        wl_callback_destroy(s.frame);
        s.frame = nullptr;
    }
    s.logicalWidth = width;
    s.logicalHeight = height;
    FitBuffer(s);
    s.configured = true;
    paintPending_ = true;
    Later([](Window& w) {
        w.SendGeometry();
        if (w.gl_.BoundWindow() == &w) w.BindGl();
        if (!w.paced_) {
            // From the first configure on, the compositor's frame callbacks pace this window; the
            // first frame may go out at once.
            w.paced_ = true;
            w.events_.Message(WM_FRAMESLOT, 0, 0);
            w.events_.Message(WM_FRAMESLOT, 1, 0);
            return;
        }
        // A configured surface wants a buffer: the next frame goes out at once, unless one is on
        // its way to a surface that will call back. (A frame drawn while no surface was
        // configured went nowhere: its slot is given back here too.)
        if (w.awaitingSlot_ && std::none_of(w.surfaces_.begin(), w.surfaces_.end(), [](auto& o) { return o->frame; }))
            w.awaitingSlot_ = false;
        if (!w.awaitingSlot_) w.events_.Message(WM_FRAMESLOT, 1, 0);
    });
}

void Window::Restack() {
    // The compositor laid out the output's layer surfaces anew, because one came, went or
    // changed. sway 1.7 gives the keyboard to the oldest
    // overlay surface that wants it and draws it above the newer ones, so a lock screen's
    // surfaces, newer than the saver's, would stay under them without the keyboard. Stepping
    // down to the top layer and back up makes ours the newest: the lock, if one came, is drawn
    // above and takes the keyboard, and the saver yields (Input). Only where lockers
    // lock that way (with the input inhibitor), and not while a box of ours is above; the
    // configures our own steps bring until the round trip are no news.
    if (belowBoxes_ || restacked_ || !connection_.OffersInputInhibitor()) return;
    for (auto& s : surfaces_) {
        if (!s->layer || !s->configured ||
            zwlr_layer_surface_v1_get_version(s->layer) < ZWLR_LAYER_SURFACE_V1_SET_LAYER_SINCE_VERSION)
            continue;
        zwlr_layer_surface_v1_set_layer(s->layer, ZWLR_LAYER_SHELL_V1_LAYER_TOP);
        wl_surface_commit(s->surface);
        zwlr_layer_surface_v1_set_layer(s->layer, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY);
        wl_surface_commit(s->surface);
    }
    restacked_ = wl_display_sync(connection_.Display());
    wl_callback_add_listener(restacked_, &kRestackedListener, this);
}

void Window::FitBuffer(Surface& s) {
    // An output under one logical pixel (a mode 1 pixel wide at scale 2) gets a surface of 0: it is
    // taken as one, since a viewport's destination and a buffer need a pixel at least (a 0 is a
    // protocol error that would end the connection, and the saver on every other output).
    const int width = std::max(1, s.logicalWidth), height = std::max(1, s.logicalHeight);
    int pixelWidth = width, pixelHeight = height;
    if (s.output) {
        s.part = s.output->desktop;
        const int outputWidth = s.part.right - s.part.left, outputHeight = s.part.bottom - s.part.top;
        const int scale = s.output->scale;
        if (s.viewport && (outputWidth != width * scale || outputHeight != height * scale)) {
            // The buffer at the output's full pixel size, shown over the surface's logical size.
            pixelWidth = outputWidth;
            pixelHeight = outputHeight;
            wl_surface_set_buffer_scale(s.surface, 1);
            wp_viewport_set_destination(s.viewport, width, height);
        } else {
            // Whole pixels per logical one: the buffer scale says so without a viewport, which
            // only a fractional scale needs.
            if (s.viewport) wp_viewport_set_destination(s.viewport, -1, -1);
            wl_surface_set_buffer_scale(s.surface, scale);
            pixelWidth = width * scale;
            pixelHeight = height * scale;
        }
    } else {
        s.part = RECT{0, 0, width, height};
    }
    if (s.target.surface == EGL_NO_SURFACE) {
        gl_.CreateTarget(s.target, s.surface, pixelWidth, pixelHeight);
    } else if (pixelWidth != s.target.width || pixelHeight != s.target.height) {
        gl_.ResizeTarget(s.target, pixelWidth, pixelHeight);
        paintPending_ = true;
    }
}

void Window::FrameDone(Surface& s) {
    if (s.frame) wl_callback_destroy(s.frame);
    s.frame = nullptr;
    if (!awaitingSlot_) return;
    awaitingSlot_ = false;
    OpenSlotLater();
}

void Window::ReleaseStrandedSlot() {
    // The callbacks owed died with their surfaces: none will come.
    if (!awaitingSlot_ || std::any_of(surfaces_.begin(), surfaces_.end(), [](auto& s) { return s->frame; })) return;
    awaitingSlot_ = false;
    OpenSlotLater();
}

void Window::OpenSlotLater() {
    Later([](Window& w) { w.events_.Message(WM_FRAMESLOT, 1, 0); });
}

void Window::SendGeometry() {
    const RECT client = Client();
    if (client.left == lastClient_.left && client.top == lastClient_.top && client.right == lastClient_.right &&
        client.bottom == lastClient_.bottom)
        return;
    lastClient_ = client;
    if (client.right <= client.left || client.bottom <= client.top) return;
    events_.Geometry(client.left, client.top, client.right - client.left, client.bottom - client.top);
}

void Window::PaintIfPending() {
    if (!paintPending_ || !sight_.ShownNow()) return;
    if (std::none_of(surfaces_.begin(), surfaces_.end(), [](auto& s) { return s->configured; })) return;
    paintPending_ = false;
    events_.Message(WM_PAINT, 0, 0);
}

std::vector<GlPart> Window::Parts() {
    std::vector<GlPart> parts;
    const RECT client = Client();
    for (auto& owned : surfaces_) {
        Surface* s = owned.get();
        if (!s->configured || s->target.surface == EGL_NO_SURFACE) continue;
        RECT source{s->part.left - client.left, s->part.top - client.top, s->part.right - client.left,
                    s->part.bottom - client.top};
        parts.push_back(GlPart{&s->target, source, [s] {
                                   if (s->frame) return;
                                   s->frame = wl_surface_frame(s->surface);
                                   wl_callback_add_listener(s->frame, &kFrameListener, s);
                               }});
    }
    return parts;
}

bool Window::BindGl() {
    gl_.SetBoundWindow(this);
    const RECT client = Client();
    return gl_.Bind(Parts(), client.right - client.left, client.bottom - client.top);
}

ViewTarget Window::BeginView(const GlViewport& inWindow) {
    const RECT client = Client();
    const int height = client.bottom - client.top;
    // The part the view's centre lies in (top-down, as the parts are).
    const long x = inWindow.x + inWindow.width / 2, y = height - (inWindow.y + inWindow.height / 2);
    for (const GlPart& part : Parts()) {
        const RECT& s = part.source;
        if (x < s.left || x >= s.right || y < s.top || y >= s.bottom) continue;
        const ViewPlace place = gl_.BeginPart(part, inWindow.x, inWindow.y, inWindow.width, inWindow.height, height);
        return ViewTarget{GlViewport{place.x, place.y, place.width, place.height}, place.clear};
    }
    return ViewTarget{inWindow, false};
}

bool Window::Present() {
    const RECT client = Client();
    std::vector<GlPart> parts = Parts();
    const bool ok = gl_.Present(parts, client.right - client.left, client.bottom - client.top);
    if (gl_.Dropped()) {
        // Nothing went out, so no frame callback comes: the next slot is open now.
        OpenSlotLater();
    } else if (!parts.empty()) {
        awaitingSlot_ = true;
        // The saver's first frame is out: its surfaces are on screen, and the compositor has
        // given them the keyboard unless something else holds it (a lock already up).
        if (fullScreen_ && !keyboardAsked_) {
            keyboardAsked_ = true;
            input_.ExpectKeyboard();
        }
    }
    return ok;
}

std::size_t Window::SurfaceCount() const { return surfaces_.size(); }

double Window::RefreshHz() const {
    int best = 0;
    for (const Output* o : connection_.Outputs())
        if (!fullScreen_ || std::any_of(surfaces_.begin(), surfaces_.end(), [&](auto& s) { return s->output == o; }))
            best = std::max(best, o->refreshMilliHz);
    return best / 1000.0;
}

// --- Forms as windows: the backend's calls
void FormState::Message(UINT msg, WPARAM wParam, LPARAM lParam) { form->DispatchWindowMessage(msg, wParam, lParam); }
void FormState::Geometry(int left, int top, int width, int height) { form->DispatchGeometry(left, top, width, height); }

namespace {
FormState* StateOfForm(const TForm& form) { return static_cast<FormState*>(form.NativeData()); }
}  // namespace

FormState* WaylandBackend::StateOf(WindowHandle window) const {
    if (!state_) return nullptr;
    auto it = state_->forms.find(window);
    return it == state_->forms.end() ? nullptr : it->second;
}

void WaylandBackend::CreateWindow(TForm& form) {
    if (!state_) throw Exception("No connection to the Wayland compositor");
    auto formState = std::make_unique<FormState>();
    formState->form = &form;
    formState->handle = state_->nextHandle++;
    formState->window = std::make_unique<Window>(*state_->connection, *state_->gl, *state_->input, *formState);
    state_->forms[formState->handle] = formState.get();
    form.SetNativeData(std::move(formState));
}

WindowHandle WaylandBackend::Handle(const TForm& form) const {
    FormState* s = StateOfForm(form);
    return s && s->window ? s->handle : 0;
}

bool WaylandBackend::HandleAllocated(const TForm& form) const {
    FormState* s = StateOfForm(form);
    return s && s->window;
}

void WaylandBackend::DestroyWindow(TForm& form) {
    FormState* s = StateOfForm(form);
    if (!s || !s->window || !state_) return;
    state_->forms.erase(s->handle);
    s->window.reset();
    state_->connection->Flush();
}

void WaylandBackend::ApplyCaption(TForm& form) {
    if (FormState* s = StateOfForm(form); s && s->window) s->window->SetTitle(Cp1250ToUtf8(form.Caption()));
}

void WaylandBackend::ApplyFrame(TForm& form) {
    FormState* s = StateOfForm(form);
    if (!s || !s->window) return;
    s->style = (s->style & (WS_CHILD | WS_VISIBLE | WS_DISABLED)) |
               (form.BorderStyle() == bsNone ? WS_POPUP : (WS_CAPTION | WS_SYSMENU));
    if (form.FormStyle() == fsStayOnTop) s->exStyle |= WS_EX_TOPMOST;
    // The size the program asked for (SetBounds), as X11 and Win32 apply it, when it asks anew: the
    // client size is only what the window last reported, and a size the compositor gave a toplevel
    // since stays until then (a compositor does not configure it again after a style change).
    if (form.NormalWidth() != s->askedWidth || form.NormalHeight() != s->askedHeight) {
        s->askedWidth = form.NormalWidth();
        s->askedHeight = form.NormalHeight();
        s->window->SetNormalSize(s->askedWidth, s->askedHeight);
    }
    s->window->SetFullScreen(form.IsFullScreen());  // covers every output
}

void WaylandBackend::ApplyVisible(TForm& form) {
    FormState* s = StateOfForm(form);
    if (!s || !s->window || !state_) return;
    if (form.Visible()) {
        s->style |= WS_VISIBLE;
        s->window->Show();
    } else {
        s->style &= ~WS_VISIBLE;
        s->window->Hide();
    }
    state_->connection->Flush();
}

void WaylandBackend::Invalidate(TForm& form) {
    if (FormState* s = StateOfForm(form); s && s->window) s->window->Invalidate();
}

bool WaylandBackend::OutOfSight(const TForm& form) const {
    FormState* s = StateOfForm(form);
    return s && s->window && s->window->OutOfSight();
}

long WaylandBackend::GetWindowLong(WindowHandle window, int index) {
    FormState* s = StateOf(window);  // the application's window has no styles
    if (!s) return 0;
    return index == GWL_STYLE ? s->style : index == GWL_EXSTYLE ? s->exStyle : 0;
}

long WaylandBackend::SetWindowLong(WindowHandle window, int index, long value) {
    FormState* s = StateOf(window);
    if (!s) return 0;
    long& slot = index == GWL_STYLE ? s->style : s->exStyle;
    const long previous = slot;
    slot = value;
    s->window->SetInputAllowed(!(s->style & WS_DISABLED));
    if (previous != value) s->form->DispatchWindowMessage(WM_STYLECHANGED, static_cast<WPARAM>(index), 0);
    return previous;
}

WindowHandle WaylandBackend::SetParent(WindowHandle, WindowHandle) { return 0; }  // no hosts on Wayland
WindowHandle WaylandBackend::GetParent(WindowHandle) { return 0; }
WindowHandle WaylandBackend::GetDesktopWindow() { return state_ ? kDesktopHandle : 0; }

bool WaylandBackend::GetWindowRect(WindowHandle window, RECT* rect) {
    if (window == kDesktopHandle && state_) {
        *rect = state_->connection->Desktop();
        return true;
    }
    FormState* s = StateOf(window);
    if (!s || !rect) return false;
    *rect = s->window->Client();
    return true;
}

bool WaylandBackend::IsWindow(WindowHandle window) {
    return window == kApplicationHandle || (window == kDesktopHandle && state_) || StateOf(window);
}

}  // namespace plat::wayland
