#include "platform/wayland/wayland_backend.h"

#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"
#include "platform/posix/posix_loop.h"
#include "platform/posix/posix_signals.h"
#include "platform/system/Text.h"
#include "platform/forms/Exceptions.h"
#include "platform/wayland/wayland_display.h"
#include "platform/wayland/wayland_gl.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_messagebox.h"
#include "platform/wayland/wayland_window.h"

namespace plat::wayland {

namespace {
constexpr WindowHandle kApplicationHandle = 1;
constexpr WindowHandle kDesktopHandle = 2;
}  // namespace

// The backend's state for one form: its window, its handle and styles; the window's reports go to
// the form's window procedure.
struct FormState final : NativeState, WindowEvents {
    TForm* form = nullptr;
    WindowHandle handle = 0;
    long style = 0, exStyle = 0;
    int askedWidth = -1, askedHeight = -1;  // the form's normal size last handed to the window
    std::unique_ptr<Window> window;

    void Message(UINT msg, WPARAM wParam, LPARAM lParam) override { form->DispatchWindowMessage(msg, wParam, lParam); }
    void Geometry(int left, int top, int width, int height) override { form->DispatchGeometry(left, top, width, height); }
};

namespace {
FormState* StateOfForm(const TForm& form) { return static_cast<FormState*>(form.NativeData()); }
// A window is the GL drawing surface's device context.
Window* WindowOfDc(DeviceContext dc) { return static_cast<Window*>(dc); }
}  // namespace

WaylandBackend::WaylandBackend() = default;
WaylandBackend::~WaylandBackend() = default;

bool WaylandBackend::Usable(std::string& why) { return CompositorWithLayerShell(why); }

bool WaylandBackend::Open(std::string& problem) {
    if (connection_) return true;
    connection_ = Connection::Open(problem);
    if (!connection_) return false;
    gl_ = Gl::Open(connection_->Display(), problem);
    if (!gl_) {
        connection_.reset();
        return false;
    }
    input_ = std::make_unique<Input>(*connection_);
    connection_->onOutputsChanged = [] {
        for (Window* w : Window::All()) w->OutputsChanged();
    };
    connection_->onPaintPending = [] {
        for (Window* w : Window::All()) w->PaintIfPending();
    };
    posix::SetEventSource(connection_.get());
    // Idle daemons end the saver with SIGTERM: a clean exit, the outputs given back at once.
    posix::QuitOnTerminationSignals();
    return true;
}

WindowHandle WaylandBackend::ApplicationHandle() { return kApplicationHandle; }

// --- Forms
void WaylandBackend::CreateWindow(TForm& form) {
    if (!connection_) throw Exception("No connection to the Wayland compositor");
    auto state = std::make_unique<FormState>();
    state->form = &form;
    state->handle = nextHandle_++;
    state->window = std::make_unique<Window>(*connection_, *gl_, *input_, *state);
    forms_[state->handle] = state.get();
    form.SetNativeData(std::move(state));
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
    if (!s || !s->window) return;
    forms_.erase(s->handle);
    s->window.reset();
    connection_->Flush();
}

void WaylandBackend::ApplyCaption(TForm& form) {
    if (FormState* s = StateOfForm(form)) s->window->SetTitle(Cp1250ToUtf8(form.Caption()));
}

void WaylandBackend::ApplyFrame(TForm& form) {
    FormState* s = StateOfForm(form);
    if (!s || !s->window) return;
    s->style = (s->style & (WS_CHILD | WS_VISIBLE | WS_DISABLED)) |
               (form.BorderStyle() == bsNone ? WS_POPUP : (WS_CAPTION | WS_SYSMENU));
    if (form.FormStyle() == fsStayOnTop) s->exStyle |= WS_EX_TOPMOST;
    // Full screen: a top-level form, maximised and borderless, covers every output.
    const bool fullScreen =
        form.WindowState() == wsMaximized && form.BorderStyle() == bsNone && !(s->style & WS_CHILD);
    // The size the program asked for (SetBounds), as X11 and Win32 apply it, when it asks anew: the
    // client size is only what the window last reported, and a size the compositor gave a toplevel
    // since stays until then (a compositor does not configure it again after a style change).
    if (form.NormalWidth() != s->askedWidth || form.NormalHeight() != s->askedHeight) {
        s->askedWidth = form.NormalWidth();
        s->askedHeight = form.NormalHeight();
        s->window->SetNormalSize(s->askedWidth, s->askedHeight);
    }
    s->window->SetFullScreen(fullScreen);
}

void WaylandBackend::ApplyVisible(TForm& form) {
    FormState* s = StateOfForm(form);
    if (!s || !s->window) return;
    if (form.Visible()) {
        s->style |= WS_VISIBLE;
        s->window->Show();
    } else {
        s->style &= ~WS_VISIBLE;
        s->window->Hide();
    }
    connection_->Flush();
}

void WaylandBackend::Invalidate(TForm& form) {
    if (FormState* s = StateOfForm(form); s && s->window) s->window->Invalidate();
}

void WaylandBackend::PaintImages(TForm&) {
    // Forms with picture components are drawn by GL on Wayland; nothing shows pictures by itself.
}

bool WaylandBackend::OutOfSight(const TForm& form) const {
    FormState* s = StateOfForm(form);
    return s && s->window && s->window->OutOfSight();
}

// --- The system API
int WaylandBackend::ShowCursor(bool show) { return input_ ? input_->ShowCursor(show) : (show ? 0 : -1); }

int WaylandBackend::MessageBox(WindowHandle owner, const AnsiString& text, const AnsiString& caption, unsigned flags) {
    if (!connection_) return IDOK;
    FormState* s = StateOf(owner);
    Window* window = s && s->window ? s->window.get() : nullptr;
    // The owner takes no input while its box is open, as on Windows. The box's loop may destroy
    // it: it is found again by its id.
    const std::uint64_t id = window ? window->Id() : 0;
    if (window) window->SetInputAllowed(false);
    const int result = ShowBox(*connection_, *input_, text, caption, flags, window && window->FullScreen() ? window : nullptr);
    if (Window* stillThere = Window::Find(id)) stillThere->SetInputAllowed(true);
    return result;
}

FormState* WaylandBackend::StateOf(WindowHandle window) const {
    auto it = forms_.find(window);
    return it == forms_.end() ? nullptr : it->second;
}

long WaylandBackend::GetWindowLong(WindowHandle window, int index) {
    if (window == kApplicationHandle) return index == GWL_STYLE ? applicationStyle_ : 0;
    FormState* s = StateOf(window);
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
WindowHandle WaylandBackend::GetDesktopWindow() { return connection_ ? kDesktopHandle : 0; }

bool WaylandBackend::GetWindowRect(WindowHandle window, RECT* rect) {
    if (window == kDesktopHandle && connection_) {
        *rect = connection_->Desktop();
        return true;
    }
    FormState* s = StateOf(window);
    if (!s || !rect) return false;
    *rect = s->window->Client();
    return true;
}

bool WaylandBackend::IsWindow(WindowHandle window) {
    return window == kApplicationHandle || (window == kDesktopHandle && connection_) || StateOf(window);
}

int WaylandBackend::ScreenWidth() {
    const RECT d = DesktopRect();
    return d.right - d.left;
}

int WaylandBackend::ScreenHeight() {
    const RECT d = DesktopRect();
    return d.bottom - d.top;
}

// --- GL: a form's device context is its Window; the render context is the one EGL context.
DeviceContext WaylandBackend::GetDC(WindowHandle window) {
    FormState* s = StateOf(window);
    return s ? static_cast<DeviceContext>(s->window.get()) : nullptr;
}

int WaylandBackend::ReleaseDC(WindowHandle, DeviceContext dc) { return dc ? 1 : 0; }

// EGL chose the configuration when the connection opened: every window has the same one.
int WaylandBackend::ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR*) { return dc ? 1 : 0; }
bool WaylandBackend::SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR*) { return dc && format == 1; }

RenderContext WaylandBackend::CreateContext(DeviceContext dc) {
    return dc && gl_ ? static_cast<RenderContext>(gl_->Context()) : nullptr;
}

bool WaylandBackend::MakeCurrent(DeviceContext dc, RenderContext rc) {
    if (!gl_) return false;
    if (!dc || !rc) {
        gl_->Unbind();
        return true;
    }
    return WindowOfDc(dc)->BindGl();
}

bool WaylandBackend::DeleteContext(RenderContext rc) { return rc != nullptr; }  // the one context lives with the connection

bool WaylandBackend::SwapBuffers(DeviceContext dc) { return dc && WindowOfDc(dc)->Present(); }
ViewTarget WaylandBackend::BeginView(DeviceContext dc, const GlViewport& inWindow) {
    return dc ? WindowOfDc(dc)->BeginView(inWindow) : ViewTarget{inWindow, false};
}

// --- Monitors: the outputs, laid out left to right in pixels.
std::vector<RECT> WaylandBackend::Monitors() {
    std::vector<RECT> monitors;
    if (connection_)
        for (const Output* o : connection_->Outputs()) monitors.push_back(o->desktop);
    return monitors;
}

RECT WaylandBackend::DesktopRect() { return connection_ ? connection_->Desktop() : RECT{}; }

double WaylandBackend::RefreshRate(WindowHandle window) {
    FormState* s = StateOf(window);
    return s ? s->window->RefreshHz() : 0;
}

}  // namespace plat::wayland

// The first choice where a compositor with a layer shell answers.
LUMIKO_BACKEND(wayland, plat::wayland::WaylandBackend, 10)
