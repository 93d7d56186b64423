// A real Wayland desktop of a test's own: sway running headless (no GPU, no input devices, the
// pixman renderer), with outputs of the sizes and scales asked for, side by side and top-aligned,
// and a bright background on every output so anything left uncovered shows. sway refuses to run
// as root, so under root it runs as an unprivileged user of its own (made once); either way it
// gets a private XDG_RUNTIME_DIR, removed with the session. Programs under test connect to it
// from the test's own user (the socket is open to them) with the variables Env() gives.
// Pictures come from grim, keys from wtype, the pointer from lumiko_pointer_device (a virtual
// pointer). A headless seat has no devices, and a virtual device made for one key or one click
// goes again at once, before a client has even asked for its wl_keyboard or wl_pointer: so a
// session keeps a keyboard (a wtype that waits), and when asked a pointer (lumiko_pointer_device),
// in its seat while it runs, and clients hold them from the start, as with real devices.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/ScreenPictures.h"
#include "support/TempDir.h"
#include "support/TestSupport.h"

namespace testsupport {

struct SwayOutput {
    int width, height;  // the mode, in pixels
    double scale = 1;
    // sway's output transform: normal, 90, 180, 270, flipped, flipped-90... The monitor turned:
    // at 90 and 270 (flipped or not) the output is as wide as the mode is high.
    std::string transform = "normal";
};

// An output as sway reports it: the mode in pixels, the place and size in the layout in logical
// units (the mode divided by the scale).
struct SwayOutputState {
    std::string name;  // HEADLESS-1, HEADLESS-2...
    Geometry rect;
    double scale = 1;
    int modeWidth = 0, modeHeight = 0;
    int refreshMilliHz = 0;
};

// A window sway manages (an xdg_toplevel, or an X11 one were Xwayland there).
struct SwayWindow {
    std::string appId;  // xdg app_id (empty for X11 windows)
    std::string title;
    int pid = 0;
    Geometry rect;  // in the layout, logical units
    bool fullscreen = false;
    bool focused = false;
    bool visible = false;
};

struct SwayReply {
    bool ok = false;  // sway ran every command
    std::string reply;  // swaymsg's JSON reply, or what went wrong
};

// The colour sway paints behind everything: magenta, which nothing the saver draws is.
constexpr unsigned long kSwayBackground = 0xFF00FF;

struct SwayOptions {
    bool bar = false;  // swaybar at the top of every output, a panel on the top layer
    // A pointer in the seat (for the Pointer* calls). sway then draws its cursor over whatever
    // shows no cursor of its own, the background included.
    bool pointer = false;
    // Outputs that can be unplugged: the session's sway runs nested in a headless sway of its own
    // (wlroots' Wayland backend), each output a window there (WL-1, WL-2... instead of
    // HEADLESS-1...), and RemoveOutput closes that window, which takes the output away as an
    // unplugged monitor would. Costs a second compositor; headless outputs cannot be removed.
    bool unpluggable = false;
    // app_ids whose windows float at the size they ask for, without a border (sway would tile a
    // window to the size of the output's free space): as a window is left its size on X11.
    std::vector<std::string> floating{};
};

class SwaySession {
public:
    using Options = SwayOptions;
    explicit SwaySession(const std::vector<SwayOutput>& outputs, Options options = Options());
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    // Why sessions cannot run here (sway, swaymsg or grim missing), or empty. Tests skip on it.
    static std::string Missing();

    // Once sway answers, has every output asked for at its size and shows the background on
    // each (and the bar, when asked for). Log() says why not.
    bool Ready() const { return ready_; }
    std::string Log() const;

    // WAYLAND_DISPLAY, XDG_RUNTIME_DIR and SWAYSOCK.
    std::map<std::string, std::string> Env() const;
    // This process's environment with those, and without DISPLAY: a program started with it can
    // only go to this session.
    std::vector<std::string> Environment() const;
    // Starts `argv` (argv[0] a path) in the session, as the test's own user.
    std::unique_ptr<Process> Start(const std::vector<std::string>& argv) const;

    // Runs one sway command (`swaymsg COMMAND`).
    SwayReply Msg(const std::string& command) const;
    // One of swaymsg's queries (`swaymsg -t TYPE`): get_outputs, get_tree, get_seats...
    SwayReply Query(const std::string& type) const;

    // The active outputs, in sway's order.
    std::vector<SwayOutputState> Outputs() const;
    // Makes a new output at the right of the layout; its name, or empty when it failed.
    std::string AddOutput(int width, int height, double scale = 1);
    // Unplugs an output and waits until sway no longer has it. Needs an unpluggable session:
    // elsewhere sway 1.7 cannot (it has no `output NAME unplug`, and its headless outputs fail to
    // commit being disabled), and it answers false, with the reason in `why`.
    bool RemoveOutput(const std::string& name, std::string* why = nullptr);

    // The whole layout at one pixel per logical unit (exact where every output has scale 1; a
    // scaled output comes out resampled), or one output in its own pixels, with the pointer's
    // cursor drawn in when asked. Empty on failure.
    Picture Screenshot() const;
    Picture Screenshot(const std::string& output, bool withCursor = false) const;

    // A key pressed and released through the virtual-keyboard protocol (wtype -k; an XKB keysym
    // name such as "Escape", "a", "space").
    bool TypeKey(const std::string& keysym) const;
    // The same with a modifier held (wtype -M; "logo", "ctrl", "alt", "shift"): as a key binding
    // is pressed.
    bool TypeKeyWith(const std::string& modifier, const std::string& keysym) const;
    // The seat's pointer to a place in the layout (logical units), moved by some logical units,
    // pressed or released with a button (1 left, 2 middle, 3 right), or the wheel turned `steps`
    // notches (up when negative). The compositor has handled each when the call returns. A button
    // pressed in one call stays held for the next ones (a drag).
    bool PointerMoveTo(int x, int y) const;
    bool PointerMoveBy(int dx, int dy) const;
    // `count` moves by dx, dy reported in one pointer frame.
    bool PointerMovesInOneFrame(int count, int dx, int dy) const;
    bool PointerPress(int button = 1) const;
    bool PointerRelease(int button = 1) const;
    bool PointerWheel(int steps) const;

    // sway's process (to stop it with SIGSTOP, a compositor that stops answering, and go on with
    // SIGCONT).
    pid_t Pid() const;

    // The windows sway manages, on any workspace.
    std::vector<SwayWindow> Windows() const;

private:
    bool Run(const std::vector<std::string>& argv, std::string* out) const;
    bool StartHost(const std::vector<std::string>& asUser, const std::vector<std::string>& env);
    SwayReply HostMsg(const std::string& command) const;
    bool PlaceOnHost(const std::string& output, int width);
    bool Started();
    bool ShowsBackground();
    bool HoldsInputDevices();
    bool Pointer(const std::vector<std::string>& arguments) const;

    std::vector<SwayOutput> asked_;
    Options options_;
    TempDir runtime_;  // XDG_RUNTIME_DIR, made private to sway's user
    std::string logPath_;
    std::string wayland_, swaysock_;
    std::unique_ptr<Process> sway_;
    // An unpluggable session's host: the headless sway whose windows are the outputs.
    std::unique_ptr<Process> host_;
    std::string hostWayland_, hostSock_;
    int hostRight_ = 0;  // where the next output's window goes on the host
    std::unique_ptr<Process> keyboard_, pointer_;  // the seat's devices while the session runs
    bool ready_ = false;
};

}  // namespace testsupport
