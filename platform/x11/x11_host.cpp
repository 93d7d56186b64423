// Forms inside a window of another program. Our window is a child of the host (on the root: a
// window below all others that no window manager handles), created with our own GL visual, so
// any InputOutput host will do, whatever its visual and depth. We select only structure events
// on the host: its size to follow, its destruction to end on.
#include <GL/gl.h>

#include <algorithm>

#include "platform/contract/Backend.h"
#include "platform/contract/Host.h"
#include "platform/contract/Windowing.h"
#include "platform/x11/x11_display.h"

namespace plat {

namespace {

bool HostSize(int& width, int& height) {
    XWindowAttributes attributes{};
    Status ok = 0;
    int error = x11::TrapErrors(
        [&] { ok = XGetWindowAttributes(x11::GetDisplay(), x11::HostWindow(), &attributes); });
    if (error || !ok) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

// Never a side longer than this: a frame's image of 16384 x 16384 pixels (1 GiB) is as large as
// X and its libraries take whole (a host of 32767 x 32767 made libxcb abort in the first swaps).
constexpr int kLongestSide = 16384;

// The hosted form over the host: the host's size, or, where GL cannot draw a window that large
// (its viewport's limit) or the limit above is passed, the largest it can, centred in the host,
// so the picture's middle stays the host's middle. Asked with the form's context current.
void FitToHost(bool always) {
    // The size asked of the server, not an event's: Xephyr with Xinerama reports its first
    // screen's size for the root in a ConfigureNotify, while the root spans every screen.
    x11::X11State* s = x11::State();
    int width = 0, height = 0;
    if (!s || !s->hostedForm || !HostSize(width, height)) return;
    TForm* hostedForm = s->hostedForm;
    GLint viewport[2] = {kLongestSide, kLongestSide};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    const int w = std::min({width, static_cast<int>(viewport[0]), kLongestSide});
    const int h = std::min({height, static_cast<int>(viewport[1]), kLongestSide});
    const int left = (width - w) / 2, top = (height - h) / 2;
    if (always || left != hostedForm->Left() || top != hostedForm->Top() || w != hostedForm->ClientWidth() ||
        h != hostedForm->ClientHeight())
        hostedForm->SetBounds(left, top, w, h);
}

void OnHostEvent(XEvent& event) {
    x11::X11State& s = *x11::State();
    if (event.type == ConfigureNotify && s.hostedForm) {
        FitToHost(false);
    } else if (event.type == MapNotify || event.type == UnmapNotify) {
        // Shown again, the host exposes our window, which paints: nothing more to do here.
        s.hostMapped = event.type == MapNotify;
    } else if (event.type == DestroyNotify) {
        // Our window went with it: nothing more to draw into.
        s.hostedForm = nullptr;
        x11::EndWithHost();
    }
}

}  // namespace

namespace x11 {

Window HostWindow() {
    X11State* s = State();
    return s ? s->hostWindow : 0;
}
Window FormParent() { return HostWindow() ? HostWindow() : Root(); }
bool HostMapped() {
    X11State* s = State();
    return !s || s->hostMapped;
}

void EndWithHost() {
    if (X11State* s = State()) s->hostGone = true;
    EndProgram(TEndCause::HostGone);
}

bool EndIfHostGone() {
    int width = 0, height = 0;
    if (!x11::HostWindow() || HostSize(width, height)) return false;
    x11::EndWithHost();
    return true;
}

WindowHandle X11Backend::RootWindowHandle() { return x11::GetDisplay() ? x11::Root() : 0; }

AnsiString X11Backend::HostProblem(WindowHandle window) {
    Display* d = x11::GetDisplay();
    if (!d) return "no connection to the X server";
    XWindowAttributes attributes{};
    Status ok = 0;
    int error = x11::TrapErrors([&] { ok = XGetWindowAttributes(d, static_cast<Window>(window), &attributes); });
    if (error || !ok) return "no such window";
    if (attributes.c_class == InputOnly) return "an input-only window, which cannot show a picture";
    return "";
}

bool X11Backend::BeginHosting(WindowHandle host) {
    Display* d = x11::GetDisplay();
    if (!d) return false;
    const Window window = static_cast<Window>(host);
    // Selected before anything else, so its destruction cannot pass unseen.
    if (x11::TrapErrors([&] { XSelectInput(d, window, StructureNotifyMask); })) return false;
    XWindowAttributes attributes{};
    Status ok = 0;
    if (x11::TrapErrors([&] { ok = XGetWindowAttributes(d, window, &attributes); }) || !ok) return false;
    state_->hostMapped = attributes.map_state != IsUnmapped;
    state_->hostWindow = window;
    x11::RegisterHandler(window, OnHostEvent);
    return true;
}

bool X11Backend::ShowInHost(TForm& form) {
    Display* d = x11::GetDisplay();
    if (!d) return false;
    const Window host = x11::HostWindow();
    // A disabled child selects no keyboard or mouse input: clicks and keys go on to the host.
    SetWindowLong(form.Handle(), GWL_STYLE, WS_CHILD | WS_DISABLED);
    const Window window = static_cast<Window>(form.Handle());
    // The host's pointer shows over us (the saver hides the cursor only on its own screen).
    XUndefineCursor(d, window);
    if (host == x11::Root()) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        XChangeWindowAttributes(d, window, CWOverrideRedirect, &attributes);
    }
    int width = 0, height = 0;
    if (!HostSize(width, height)) return false;
    state_->hostedForm = &form;
    FitToHost(true);
    form.Show();
    // On the root we are the desktop's picture: below every other window.
    if (host == x11::Root()) XLowerWindow(d, window);
    XFlush(d);
    return state_ && state_->hostedForm && HostSize(width, height);
}

}  // namespace x11
}  // namespace plat
