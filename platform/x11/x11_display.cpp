// The X connection: opening it, its errors, the registry of our windows, and the application's
// hidden window.
#include "platform/x11/x11_display.h"

#include <cstdio>
#include <map>
#include <string>

#include "platform/contract/Backend.h"
#include "platform/system/ProgramName.h"

namespace plat {
namespace x11 {

namespace {

int OnXError(Display* d, XErrorEvent* error) {
    X11State* s = State();
    if (s && s->trapping) {
        if (!s->trappedError) s->trappedError = error->error_code;
        return 0;
    }
    // A host may destroy its window, and ours inside it, at any moment: a request or a frame then
    // names a window that is gone, or a GC GLX failed to make for it. Nothing is left to draw
    // into, so the program ends, quietly.
    const int code = error->error_code;
    if (s && s->hostWindow && (s->hostGone || code == BadWindow || code == BadDrawable || code == BadGC)) {
        EndWithHost();
        return 0;
    }
    char text[256];
    XGetErrorText(d, error->error_code, text, sizeof text);
    std::fprintf(stderr, "%s: X error ignored: %s (request %d)\n", ProgramInstanceName().c_str(), text,
                 error->request_code);
    return 0;
}

// The server went away: nothing can be shown any more, so the program ends. Xlib calls made from
// here on return at once (the connection is marked broken), so the forms close and go as at any
// other end.
int OnXIOError(Display*) {
    X11State* s = State();
    if (s && !s->lost) EndProgram(TEndCause::DisplayLost, "lost the connection to the X server");
    if (s) s->lost = true;
    return 0;
}

// Called by Xlib where it would otherwise exit the process after OnXIOError.
void StayAfterIOError(Display*, void*) {}

}  // namespace

bool ConnectionLost() {
    X11State* s = State();
    return !s || s->lost;
}

std::string CannotOpenDisplay() {
    const char* name = XDisplayName(nullptr);
    return std::string("cannot open the X display \"") + (name ? name : "") + "\" (is DISPLAY set?)";
}

Display* OpenDisplay(std::string& problem) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        problem = CannotOpenDisplay();
        return nullptr;
    }
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
    XSetIOErrorExitHandler(display, StayAfterIOError, nullptr);
    return display;
}

Display* GetDisplay() {
    X11State* s = State();
    return s ? s->display : nullptr;
}
int Screen() { return DefaultScreen(GetDisplay()); }
Window Root() {
    Display* d = GetDisplay();
    return RootWindow(d, DefaultScreen(d));
}

int TrapErrors(const std::function<void()>& call) {
    X11State* s = State();
    if (!s) return BadImplementation;  // no connection: nothing was asked
    bool outer = s->trapping;
    int saved = s->trappedError;
    XSync(s->display, False);
    s->trapping = true;
    s->trappedError = 0;
    call();
    XSync(s->display, False);
    int result = s->trappedError;
    s->trapping = outer;
    s->trappedError = outer ? saved : 0;
    return result;
}

void RegisterForm(Window window, TForm* form) {
    if (X11State* s = State()) s->forms[window] = form;
}
void UnregisterForm(Window window) {
    if (X11State* s = State()) s->forms.erase(window);
}
TForm* FormFor(Window window) {
    X11State* s = State();
    if (!s) return nullptr;
    auto it = s->forms.find(window);
    return it == s->forms.end() ? nullptr : it->second;
}

void ForEachForm(const std::function<void(Window, TForm*)>& visit) {
    X11State* s = State();
    if (!s) return;
    auto copy = s->forms;
    for (auto& [window, form] : copy) visit(window, form);
}

void RegisterHandler(Window window, std::function<void(XEvent&)> handler) {
    if (X11State* s = State()) s->handlers[window] = std::move(handler);
}
void UnregisterHandler(Window window) {
    if (X11State* s = State()) s->handlers.erase(window);
}
std::function<void(XEvent&)> HandlerFor(Window window) {
    X11State* s = State();
    if (!s) return {};
    auto it = s->handlers.find(window);
    return it == s->handlers.end() ? std::function<void(XEvent&)>() : it->second;
}

// The application's hidden window: one of ours, not a form, with a style word of its own.
WindowHandle X11Backend::ApplicationHandle() {
    Display* d = GetDisplay();
    if (!d) return 0;
    if (!state_->applicationWindow) {
        XSetWindowAttributes attributes{};
        state_->applicationWindow = XCreateWindow(d, Root(), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
        state_->otherStyles[state_->applicationWindow] = X11State::Styles{};
    }
    return state_->applicationWindow;
}

}  // namespace x11
}  // namespace plat
