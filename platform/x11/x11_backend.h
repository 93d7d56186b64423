// The X11 backend as the program's plat::Backend. Each call is defined in the file of its topic,
// named below: backend (Open, Close), display, window, images, input, messagebox, gl, monitors,
// host; the loop and the timers are the shared POSIX loop's, fed by the X connection
// (XEventSource, the loop topic). Everything the backend holds while it is open is one X11State,
// which Close frees.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"
#include "platform/contract/WinTypes.h"
#include "platform/posix/posix_backend.h"
#include "platform/posix/posix_cursor.h"
#include "platform/posix/posix_loop.h"
#include "platform/system/DisplayPower.h"
#include "platform/x11/x11_atoms.h"
#include "platform/x11/x11_heldkeys.h"

namespace plat::x11 {

// The X connection as the POSIX loop's event source (loop): it reads the events, merges motion
// and wheel notches, and hands each event to its window.
class XEventSource final : public posix::EventSource {
public:
    int Fd() override;
    void HandleEvents() override;
    void PaintPending() override;
    bool EventsQueued() override;
    void Flush() override;
};

// What the backend holds while the connection is open, by topic. Its destructor frees what the
// groups hold and closes the display.
struct X11State {
    X11State() = default;
    ~X11State();
    X11State(const X11State&) = delete;
    X11State& operator=(const X11State&) = delete;

    // display: the connection, whether the server went away, the error trap (TrapErrors), the atoms.
    Display* display = nullptr;
    bool lost = false;
    bool trapping = false;
    int trappedError = 0;
    Atoms atoms{};
    // display: our windows by X id: forms, and windows that handle their own events (a message
    // box, the host, the root).
    std::map<Window, TForm*> forms;
    std::map<Window, std::function<void(XEvent&)>> handlers;
    // loop: the connection as the loop's source; the keys held down from before the program started.
    XEventSource source;
    KeysHeldFromBefore heldKeys;
    // window: the hidden application window, and the styles of our windows that are not forms.
    struct Styles {
        long style = 0;
        long exStyle = 0;
    };
    Window applicationWindow = 0;
    std::map<Window, Styles> otherStyles;
    // input: the cursor display counter, and the blank cursor that hides the pointer.
    posix::CursorCounter cursor;
    Cursor blankCursor = 0;
    // host: the window we draw in (0: none), whether it went (every error from then on is about
    // what went with it), its own map state, and the form shown in it.
    Window hostWindow = 0;
    bool hostGone = false;
    bool hostMapped = true;
    TForm* hostedForm = nullptr;
    // monitors: RandR's first event number (-1: no RandR), and whether it reports monitors (1.5).
    int randrEventBase = -1;
    bool randrMonitors = false;
    // power: whether the server has DPMS, the state last told, the timer that asks, and the
    // answer the tests give instead (-1: none; AnswerDisplayPowerForTesting).
    bool hasDpms = false;
    TDisplayState knownPower = dsOn;
    int powerTestAnswer = -1;
    std::unique_ptr<TTimer> askPower;
    // fullscreen: the serials of our own recent grab probes, whose focus events are not another
    // client's grabs.
    std::array<unsigned long, 16> probeSerials{};
    std::size_t nextProbe = 0;
};

class X11Backend final : public posix::PosixBackend {
public:
    // A display that opens (the probe's connection is closed again at once).
    static bool Usable(std::string& why);
    // Windows named by their id (a host's, a preview area's) are X windows.
    static constexpr bool kHostsWindows = true;

    // backend: the connection and the state. Open: false with the reason when there is no display.
    bool Open(std::string& problem) override;
    void Close() override;
    // nullptr before Open and after Close.
    X11State* State() const { return state_.get(); }

    // display: the application's hidden window.
    WindowHandle ApplicationHandle() override;

    // window: forms as X windows, and the system's window calls.
    void CreateWindow(TForm& form) override;
    WindowHandle Handle(const TForm& form) const override;
    bool HandleAllocated(const TForm& form) const override;
    void DestroyWindow(TForm& form) override;
    void ApplyCaption(TForm& form) override;
    void ApplyFrame(TForm& form) override;
    void ApplyVisible(TForm& form) override;
    void Invalidate(TForm& form) override;
    bool OutOfSight(const TForm& form) const override;
    long GetWindowLong(WindowHandle window, int index) override;
    long SetWindowLong(WindowHandle window, int index, long value) override;
    WindowHandle SetParent(WindowHandle child, WindowHandle newParent) override;
    WindowHandle GetParent(WindowHandle window) override;
    WindowHandle GetDesktopWindow() override;
    bool GetWindowRect(WindowHandle window, RECT* rect) override;
    bool IsWindow(WindowHandle window) override;

    // images: the picture components.
    void PaintImages(TForm& form) override;

    // input: the cursor (events become messages in the same topic).
    int ShowCursor(bool show) override;

    // messagebox.
    int MessageBox(WindowHandle owner, const AnsiString& text, const AnsiString& caption, unsigned flags) override;

    // gl: GLX surfaces.
    DeviceContext GetDC(WindowHandle window) override;
    int ReleaseDC(WindowHandle window, DeviceContext dc) override;
    int ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR* descriptor) override;
    bool SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) override;
    RenderContext CreateContext(DeviceContext dc) override;
    bool MakeCurrent(DeviceContext dc, RenderContext rc) override;
    bool DeleteContext(RenderContext rc) override;
    bool SwapBuffers(DeviceContext dc) override;

    // monitors: the screen, its monitors and their refresh.
    int ScreenWidth() override;
    int ScreenHeight() override;
    std::vector<RECT> Monitors() override;
    RECT DesktopRect() override;
    double RefreshRate(WindowHandle window) override;

    // host: drawing inside another program's window.
    WindowHandle RootWindowHandle() override;
    AnsiString HostProblem(WindowHandle window) override;
    bool BeginHosting(WindowHandle host) override;
    bool ShowInHost(TForm& form) override;

private:
    std::unique_ptr<X11State> state_;
};

}  // namespace plat::x11
