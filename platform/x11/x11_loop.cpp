// The X connection as the loop's event source: reading the events, merging motion and wheel
// notches, handing each event to its window, and the merged paints.
#include <algorithm>
#include <vector>

#include "platform/x11/x11_display.h"

namespace plat::x11 {

namespace {

// The window an event is about: several structure events name the parent in xany.window.
Window WindowOf(const XEvent& event) {
    switch (event.type) {
        case DestroyNotify: return event.xdestroywindow.window;
        case ConfigureNotify: return event.xconfigure.window;
        case MapNotify: return event.xmap.window;
        case UnmapNotify: return event.xunmap.window;
        case ReparentNotify: return event.xreparent.window;
        default: return event.xany.window;
    }
}

// To the form whose window it is, or to the window's own handler.
void HandToWindow(XEvent& event) {
    const Window window = WindowOf(event);
    if (TForm* form = FormFor(window)) {
        DispatchFormEvent(form, event);
        return;
    }
    if (auto handler = HandlerFor(window)) handler(event);  // a copy: the handler may unregister itself
}

// Whether the next queued event is one `alike` says goes with the one in hand.
template <typename Alike>
bool NextIs(Display* display, Alike alike) {
    if (!XPending(display)) return false;
    XEvent next;
    XPeekEvent(display, &next);
    return alike(next);
}

bool IsForm(const X11State& s, TForm* form) {
    return std::find_if(s.forms.begin(), s.forms.end(), [form](auto& e) { return e.second == form; }) != s.forms.end();
}

}  // namespace

int XEventSource::Fd() { return ConnectionLost() ? -1 : ConnectionNumber(GetDisplay()); }  // poll() skips -1

bool XEventSource::EventsQueued() { return !ConnectionLost() && XPending(GetDisplay()) != 0; }

void XEventSource::Flush() {
    if (!ConnectionLost()) XFlush(GetDisplay());
}

void XEventSource::HandleEvents() {
    while (!ConnectionLost()) {
        X11State& s = *State();
        Display* display = s.display;
        if (!XPending(display)) return;
        XEvent event;
        XNextEvent(display, &event);
        if (s.heldKeys.Drops(display, event)) continue;
        // Motion is reported as the latest position only, as the system's WM_MOUSEMOVE is.
        const Window window = event.xany.window;
        if (event.type == MotionNotify)
            while (NextIs(display, [&](const XEvent& e) { return e.type == MotionNotify && e.xany.window == window; }))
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
            while (NextIs(display, [&](const XEvent& e) { return IsWheel(e) && e.xany.window == window; })) {
                XNextEvent(display, &event);
                take();
            }
            for (int i = 0; i < count && !posix::QuitPosted(); ++i) DispatchFormWheel(wheelForm, event.xbutton, notches[i]);
        } else {
            HandToWindow(event);
        }
        if (posix::QuitPosted()) return;
    }
}

void XEventSource::PaintPending() {
    X11State* s = State();
    if (!s) return;
    std::vector<TForm*> pending;
    for (auto& [window, form] : s->forms)
        if (NativeOf(form)->paintPending) pending.push_back(form);
    for (TForm* form : pending) {
        if (!State() || !IsForm(*State(), form)) continue;  // destroyed by an earlier paint
        FormState& n = *NativeOf(form);
        n.paintPending = false;
        form->DispatchWindowMessage(WM_PAINT, 0, 0);
    }
}

}  // namespace plat::x11
