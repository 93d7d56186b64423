// The X connection, error trapping, our window registry and the connection as the loop's event
// source (merged motion, wheel notches and paints).
#include "platform/x11/x11_display.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/contract/Backend.h"
#include "platform/system/ProgramName.h"
#include "platform/posix/posix_signals.h"
#include "platform/x11/x11_heldkeys.h"

namespace plat {
namespace x11 {

namespace {

Display* display = nullptr;
bool trapping = false;
bool lost = false;  // the server went away
int trappedError = 0;
std::map<Window, TForm*> forms;
std::map<Window, std::function<void(XEvent&)>> handlers;

posix::EventSource& ConnectionSource();
KeysHeldFromBefore& HeldKeys();
Window hostWindow = 0;
bool hostGone = false;  // the host's window went: every error from then on is about what went with it

int OnXError(Display* d, XErrorEvent* error) {
    if (trapping) {
        if (!trappedError) trappedError = error->error_code;
        return 0;
    }
    // A host may destroy its window, and ours inside it, at any moment: a request or a frame then
    // names a window that is gone, or a GC GLX failed to make for it. Nothing is left to draw
    // into, so the program ends, quietly.
    const int code = error->error_code;
    if (hostWindow && (hostGone || code == BadWindow || code == BadDrawable || code == BadGC)) {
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
    if (!lost) EndProgram(TEndCause::DisplayLost, "lost the connection to the X server");
    lost = true;
    return 0;
}

// Called by Xlib where it would otherwise exit the process after OnXIOError.
void StayAfterIOError(Display*, void*) {}

}  // namespace

bool ConnectionLost() { return lost; }

std::string CannotOpenDisplay() {
    const char* name = XDisplayName(nullptr);
    return std::string("cannot open the X display \"") + (name ? name : "") + "\" (is DISPLAY set?)";
}

Display* GetDisplay() { return display; }
int Screen() { return DefaultScreen(display); }
Window Root() { return RootWindow(display, DefaultScreen(display)); }

bool X11Backend::Open(std::string& problem) {
    if (display) return true;
    display = XOpenDisplay(nullptr);
    if (!display) {
        problem = CannotOpenDisplay();
        return false;
    }
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
    XSetIOErrorExitHandler(display, StayAfterIOError, nullptr);
    InternAtoms(display);
    posix::SetEventSource(&ConnectionSource());
    HeldKeys().Take(display);
    // SIGTERM, SIGINT and SIGHUP (an idle tool ending the saver, a host's deactivation) end every
    // mode through the loop, so the forms close and the window goes as at any other end.
    posix::QuitOnTerminationSignals();
    WatchMonitors();
    WatchDisplayPower();
    return true;
}

int TrapErrors(const std::function<void()>& call) {
    bool outer = trapping;
    int saved = trappedError;
    XSync(display, False);
    trapping = true;
    trappedError = 0;
    call();
    XSync(display, False);
    int result = trappedError;
    trapping = outer;
    trappedError = outer ? saved : 0;
    return result;
}

void RegisterForm(Window window, TForm* form) { forms[window] = form; }
void UnregisterForm(Window window) { forms.erase(window); }
TForm* FormFor(Window window) {
    auto it = forms.find(window);
    return it == forms.end() ? nullptr : it->second;
}

void ForEachForm(const std::function<void(Window, TForm*)>& visit) {
    auto copy = forms;
    for (auto& [window, form] : copy) visit(window, form);
}

void RegisterHandler(Window window, std::function<void(XEvent&)> handler) { handlers[window] = std::move(handler); }
void UnregisterHandler(Window window) { handlers.erase(window); }

void SetHostWindow(Window host) { hostWindow = host; }
void EndWithHost() {
    hostGone = true;
    EndProgram(TEndCause::HostGone);
}
Window HostWindow() { return hostWindow; }
Window FormParent() { return hostWindow ? hostWindow : Root(); }

namespace {

void DispatchEvent(XEvent& event) {
    Window window = event.xany.window;
    // Several structure events name the parent in xany.window; the window concerned is elsewhere.
    if (event.type == DestroyNotify) window = event.xdestroywindow.window;
    else if (event.type == ConfigureNotify) window = event.xconfigure.window;
    else if (event.type == MapNotify) window = event.xmap.window;
    else if (event.type == UnmapNotify) window = event.xunmap.window;
    else if (event.type == ReparentNotify) window = event.xreparent.window;
    if (TForm* form = FormFor(window)) {
        DispatchFormEvent(form, event);
        return;
    }
    auto handler = handlers.find(window);
    if (handler != handlers.end()) {
        auto call = handler->second;  // the handler may unregister itself
        call(event);
    }
}

// Whether the next queued event is one `alike` says goes with the one in hand.
template <typename Alike>
bool NextIs(Alike alike) {
    if (!XPending(display)) return false;
    XEvent next;
    XPeekEvent(display, &next);
    return alike(next);
}

void HandleXEvents(KeysHeldFromBefore& heldKeys) {
    while (!lost && XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (heldKeys.Drops(display, event)) continue;
        // Motion is reported as the latest position only, as the system's WM_MOUSEMOVE is.
        const Window window = event.xany.window;
        if (event.type == MotionNotify)
            while (NextIs([&](const XEvent& e) { return e.type == MotionNotify && e.xany.window == window; }))
                XNextEvent(display, &event);
        // Wheel notches queued together: each is a message of its own, as on Windows, up to as
        // many as a hand turns the wheel between two frames; the rest of a flood is dropped, so
        // that what comes after it is handled at once.
        TForm* wheelForm = IsWheel(event) ? FormFor(window) : nullptr;
        if (wheelForm) {
            constexpr int kNotchesATurn = 10;
            int notches[kNotchesATurn];
            int count = 0;
            const auto take = [&] {
                const int notch = WheelNotches(event.xbutton);
                if (notch && count < kNotchesATurn) notches[count++] = notch;
            };
            take();
            while (NextIs([&](const XEvent& e) { return IsWheel(e) && e.xany.window == window; })) {
                XNextEvent(display, &event);
                take();
            }
            for (int i = 0; i < count && !posix::QuitPosted(); ++i) DispatchFormWheel(wheelForm, event.xbutton, notches[i]);
        } else {
            DispatchEvent(event);
        }
        if (posix::QuitPosted()) return;
    }
}

bool IsForm(TForm* form) {
    return std::find_if(forms.begin(), forms.end(), [form](auto& e) { return e.second == form; }) != forms.end();
}

void PaintPending() {
    std::vector<TForm*> pending;
    for (auto& [window, form] : forms)
        if (NativeOf(form)->paintPending) pending.push_back(form);
    for (TForm* form : pending) {
        if (!IsForm(form)) continue;  // destroyed by an earlier paint
        FormState& n = *NativeOf(form);
        n.paintPending = false;
        form->DispatchWindowMessage(WM_PAINT, 0, 0);
    }
}

// The X connection as the POSIX loop's event source.
class XEventSource : public posix::EventSource {
public:
    int Fd() override { return lost ? -1 : ConnectionNumber(display); }  // poll() skips -1
    void HandleEvents() override { HandleXEvents(heldKeys); }
    void PaintPending() override { x11::PaintPending(); }
    bool EventsQueued() override { return !lost && XPending(display) != 0; }
    void Flush() override {
        if (!lost) XFlush(display);
    }

    KeysHeldFromBefore heldKeys;
};

XEventSource& Source() {
    static XEventSource source;
    return source;
}

posix::EventSource& ConnectionSource() { return Source(); }
KeysHeldFromBefore& HeldKeys() { return Source().heldKeys; }

}  // namespace
}  // namespace x11
}  // namespace plat
