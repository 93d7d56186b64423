// The X11 backend's internals, shared by its topics: the state of a form's window, the connection
// (X11State's, reached through State()), error trapping, our windows, and what each topic offers
// the others. The connection is the event source of the shared POSIX loop (posix::EventSource,
// with the timer queue). Single-threaded, as the whole program.
//
// Supports: top-level and child windows, a poll()-based loop over the X connection, timers that
// keep ticking inside nested loops, GLX surfaces, several monitors on one screen (RandR, Xinerama).
// Does not support: several X screens (the default screen is used), input methods (keys map to
// virtual-key codes directly).
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <map>
#include <string>

#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"
#include "platform/contract/WinTypes.h"
#include "platform/contract/Sight.h"
#include "platform/posix/posix_doubleclick.h"
#include "platform/posix/posix_loop.h"
#include "platform/x11/x11_atoms.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/x11_grab_requests.h"
#include "platform/x11/x11_images.h"

namespace plat {
namespace x11 {

// The backend's state of a form's window (TForm::NativeData()).
struct FormState : NativeState {
    Window window = 0;
    Visual* visual = nullptr;  // nullptr: the screen's default visual
    int depth = 0;
    Colormap colormap = 0;
    bool mapped = false;
    bool focusOnMap = false;
    bool paintPending = false;
    // What the server says of the window's sight: mapped (viewable, with its ancestors) or not,
    // and how much other windows cover it. The server keeps nothing drawn into a window before it
    // is first mapped (no backing store is asked for): unseen until then.
    Sight sight{Sight::BeforeShown::Unseen};
    bool covered = false;  // partly or fully
    long style = 0;
    long exStyle = 0;
    int disabledCount = 0;  // open modal boxes this window owns (posix::ModalBox)
    // Full screen over every monitor, out of the window manager's hands, holding the keyboard
    // focus until something with a better claim takes the input (SetUnmanaged).
    bool unmanaged = false;
    bool yielded = false;
    // While nobody else asks for it, the keyboard and the pointer are held with active grabs, so a
    // window manager's key bindings do not act under the saver; let go whenever another client
    // asks for a grab, and taken again after a quiet second while the saver is uncovered.
    bool holding = false;
    double releasedAt = 0;  // NowMs
    std::unique_ptr<GrabRequestWatch> grabRequests;
    std::unique_ptr<TTimer> holdAgain;
    double reclaimingSince = 0;  // rose or took the focus back in the second since then (NowMs)
    int reclaims = 0;
    // Double-click detection, as the system does it: the same button again within the time and distance.
    posix::DoubleClick doubleClick;
    // The picture components' shown pictures as XImages for this window's visual.
    struct Picture {
        unsigned generation = 0;
        x11::XImagePtr image;
    };
    std::map<const TImage*, Picture> pictures;
};

// The backend's state while it is open (X11Backend::State): nullptr before Open and after Close.
X11State* State();

// The connection (display): nullptr while the backend is closed.
Display* GetDisplay();
// The server went away, or the backend is closed: no Xlib call may be made on any of our
// connections any more.
bool ConnectionLost();
// The line that says DISPLAY names no server that lets us in.
std::string CannotOpenDisplay();
// Opens the connection with our error handlers; nullptr with `problem` set when none opens.
Display* OpenDisplay(std::string& problem);
int Screen();
Window Root();

inline double NowMs() { return posix::NowMs(); }

// The events a form's window selects: always these, and the input events while it is enabled.
constexpr long kWindowEvents = ExposureMask | StructureNotifyMask | FocusChangeMask | VisibilityChangeMask;
constexpr long kInputEvents = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
inline long EventMaskFor(long style) { return kWindowEvents | ((style & WS_DISABLED) ? 0 : kInputEvents); }

// Runs `call` with X errors trapped instead of printed; returns the first error code (0: none).
int TrapErrors(const std::function<void()>& call);

// Windows of ours, by X id.
void RegisterForm(Window window, TForm* form);
void UnregisterForm(Window window);
TForm* FormFor(Window window);
void ForEachForm(const std::function<void(Window, TForm*)>& visit);
inline FormState* NativeOf(const TForm* form) { return static_cast<FormState*>(form->NativeData()); }

// Windows that handle their own events (a message box, the host, the root).
void RegisterHandler(Window window, std::function<void(XEvent&)> handler);
void UnregisterHandler(Window window);
// The handler registered for `window`, or an empty function.
std::function<void(XEvent&)> HandlerFor(Window window);

// Forms whose windows are still there as the backend closes: their windows go with the
// connection, and what they hold of it (grab watches, timers) goes now (X11Backend::Close).
void LetGoOfForms();

// Translates one X event into window messages for `form`: the one place X input and window
// events become messages (input).
void DispatchFormEvent(TForm* form, XEvent& event);
// The wheel: buttons 4 and 5 pressed and released. A form gets a message a notch; of notches
// queued together the loop passes on the first ten (XEventSource::HandleEvents).
bool IsWheel(const XEvent& event);
int WheelNotches(const XButtonEvent& event);  // +1 away from the user, -1 towards them, 0 a release
void DispatchFormWheel(TForm* form, const XButtonEvent& event, int notches);
// The screen or its monitors changed (the root's events, RandR's): every top-level form hears
// it as WM_DISPLAYCHANGE with the screen's depth and new size, as on Windows.
void DispatchDisplayChange();

// Applies the cursor display counter to a window of ours.
void ApplyCursor(Window window);

// Input focus for a newly mapped top-level window (no window manager gives it otherwise).
void FocusWindow(Window window);

// Where the pointer is on the desktop; false when it is on another screen.
bool PointerPosition(int& x, int& y);

// The desktop's scale as toolkits read it: Xft.dpi in the root window's resources
// (RESOURCE_MANAGER, as xrdb sets it) over 96, read anew each time; 1 when it is not set.
double DesktopScale();

// Full screen out of the window manager's hands: a top-level window over the whole desktop that
// no window manager handles. It holds the keyboard focus, takes it back and rises again when
// something covers it, and ends the program when another client takes the keyboard (a screen
// locker).
void SetUnmanaged(FormState& n, bool unmanaged);
// False when a screen locker already holds the input: the window is not to be shown, and the
// program ends.
bool MayShowUnmanaged(FormState& n);
void OnFocusOut(FormState& n, const XFocusChangeEvent& event);
// Takes the keyboard and the pointer once the full-screen window is mapped (MapNotify).
void OnShownUnmanaged(FormState& n);
// Before the full-screen window goes: the grabs are let go once no key is down.
void LetGoWhenKeysAreUp(FormState& n);
void OnCovered(FormState& n, const XVisibilityEvent& event);

// Listens for changes of the screen and its monitors, told to the forms as WM_DISPLAYCHANGE;
// called once the connection is open.
void WatchMonitors();

// Asks the server's DPMS state once a second, when it has the extension, and tells every form of a
// change as WM_POWERBROADCAST; called once the connection is open.
void WatchDisplayPower();

// Drawing inside a window of another program (host): new forms are created inside it (0: on the
// root), and an error about a window that is gone means the host went: the program ends.
Window HostWindow();
// The host's window went: the program ends quietly, and X errors from then on are not reported.
void EndWithHost();
// While hosted, asks the server whether the host is still there; when it is gone, EndWithHost and
// true: a step that failed then failed because the host went, which is no fault to report.
bool EndIfHostGone();
Window FormParent();
// False while the host window is unmapped (a settings dialog hiding its preview area).
bool HostMapped();

}  // namespace x11
}  // namespace plat
