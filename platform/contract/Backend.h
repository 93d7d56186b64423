// The calls down from shared code into a windowing system, as one interface each backend fills in
// (X11, Wayland, Win32). The program picks one backend when it starts (ChooseBackend); the shared
// headers' functions (plat::GetDC, TForm's Native* calls...) forward to it. Calls up stay as they
// are: TForm::DispatchWindowMessage/DispatchGeometry, TTimer::DispatchTick, TShownPicture,
// EndProgram below (defined by the application) and, on X11 only, a hosted form's SetBounds and
// Show and RecreateHandle for a pixel format that needs another visual.
//
// Services that do not depend on the windowing system (the module's path, the command line, the
// locale, version blocks) are not here: they are the operating system's, chosen when linking.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/contract/GlSurface.h"
#include "platform/contract/WinTypes.h"

namespace plat {

class TForm;
class TTimer;

// Why the program must end, as a backend sees it. The application decides what follows: the
// loops end, the main form is closed and every form destroyed, and the exit code is 1 only for
// a Failure.
enum class TEndCause {
    Signal,       // SIGTERM, SIGINT or SIGHUP
    InputTaken,   // a lock screen took the keyboard
    HostGone,     // the window we draw in went away with its host
    DisplayLost,  // the X server or the compositor went away
    Failure,      // an error of the program's own: a protocol error, no connection at start
};

// Up from a backend: the program must end (`why`, when not empty, goes to stderr as one line).
// Safe inside a backend's error handler and more than once; the first cause's effects stay.
void EndProgram(TEndCause cause, const std::string& why = "");

// What a backend keeps for one window or one timer. Shared code holds it (TForm::NativeData(),
// TTimer::NativeData()) and frees it, and never looks inside: each backend derives its own.
struct NativeState {
    virtual ~NativeState() = default;
};

// A backend is a class derived from this one that fills in its calls, and one line in its folder,
// LUMIKO_BACKEND(name, Class, preference), that makes it one of the program's backends; the build
// lists the backends of LUMIKO_BACKENDS (BuiltBackends). A backend class may also say:
//   static bool Usable(std::string& why);  whether it can run here, asked without keeping a
//                          connection, and when not, why (one line; empty when nothing there
//                          even asks for it, as a session without a compositor); default: yes,
//                          not asked;
//   static constexpr bool kHostsWindows = true;  it draws into windows named by their id (the host
//                          modes, a preview area): the program takes it when such a window is named.
class Backend {
public:
    static bool Usable(std::string&) { return true; }
    static constexpr bool kHostsWindows = false;

    virtual ~Backend() = default;
    // "x11", "wayland", "win32": what LUMIKO_BACKEND names.
    const char* Name() const { return name_; }

    // --- The application: the connection, the loop, the hidden window.
    // Connects to the windowing system. False with `problem` set (one line, no program name) when
    // it cannot: no display, no compositor, a compositor without what the backend needs.
    virtual bool Open(std::string& problem) = 0;
    virtual void RunUntil(const std::function<bool()>& done) = 0;
    virtual void ProcessMessages() = 0;
    virtual void PostQuitMessage(int exitCode) = 0;
    virtual WindowHandle ApplicationHandle() = 0;
    // Ends the connection and frees everything the backend holds, once the application has
    // destroyed its forms (~TApplication). Calls that still come after it (a timer freed late)
    // do nothing.
    virtual void Close() {}

    // --- Forms. The form's own properties are read through its public accessors; the backend's
    // state for it lives in form.NativeData() (set with form.SetNativeData()).
    virtual void CreateWindow(TForm& form) = 0;
    virtual WindowHandle Handle(const TForm& form) const = 0;
    virtual bool HandleAllocated(const TForm& form) const = 0;
    virtual void DestroyWindow(TForm& form) = 0;
    virtual void ApplyCaption(TForm& form) = 0;
    virtual void ApplyFrame(TForm& form) = 0;  // border style and icons, form style, window state, bounds
    virtual void ApplyVisible(TForm& form) = 0;
    virtual void Invalidate(TForm& form) = 0;
    virtual void PaintImages(TForm& form) = 0;
    virtual bool OutOfSight(const TForm& form) const = 0;
    // What the system does with a message the window procedure leaves alone.
    virtual LRESULT DefaultProc(TForm& form, UINT msg, WPARAM wParam, LPARAM lParam) = 0;

    // --- Timers (POSIX backends hand them to the shared loop).
    virtual void StartTimer(TTimer& timer) = 0;
    virtual void StopTimer(TTimer& timer) = 0;

    // --- The system API, named as on Win32 (Windowing.h).
    virtual int ShowCursor(bool show) = 0;
    virtual int MessageBox(WindowHandle owner, const AnsiString& text, const AnsiString& caption, unsigned flags) = 0;
    virtual long GetWindowLong(WindowHandle window, int index) = 0;
    virtual long SetWindowLong(WindowHandle window, int index, long value) = 0;
    virtual WindowHandle SetParent(WindowHandle child, WindowHandle newParent) = 0;
    virtual WindowHandle GetParent(WindowHandle window) = 0;
    virtual WindowHandle GetDesktopWindow() = 0;
    virtual bool GetWindowRect(WindowHandle window, RECT* rect) = 0;
    virtual bool IsWindow(WindowHandle window) = 0;
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;

    // --- The GL drawing surface (GlSurface.h).
    virtual DeviceContext GetDC(WindowHandle window) = 0;
    virtual int ReleaseDC(WindowHandle window, DeviceContext dc) = 0;
    virtual int ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR* descriptor) = 0;
    virtual bool SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) = 0;
    virtual RenderContext CreateContext(DeviceContext dc) = 0;
    virtual bool MakeCurrent(DeviceContext dc, RenderContext rc) = 0;
    virtual bool DeleteContext(RenderContext rc) = 0;
    virtual bool SwapBuffers(DeviceContext dc) = 0;
    // A frame drawn as several views: each goes into the window's one framebuffer, where it is,
    // unless the backend shows each monitor's part on a surface of its own (plat::BeginView).
    virtual ViewTarget BeginView(DeviceContext, const GlViewport& inWindow) { return ViewTarget{inWindow, false}; }

    // --- Monitors (Monitors.h): their rectangles in desktop coordinates, the desktop's, and the
    // fastest refresh of those a window is on (0: unknown).
    virtual std::vector<RECT> Monitors() = 0;
    virtual RECT DesktopRect() = 0;
    virtual double RefreshRate(WindowHandle window) = 0;

    // --- Drawing inside another program's window (Host.h). Only X11 has hosts; the others keep
    // these answers.
    virtual WindowHandle RootWindowHandle() { return 0; }
    virtual AnsiString HostProblem(WindowHandle) { return "no host windows on this windowing system"; }
    virtual bool BeginHosting(WindowHandle) { return false; }
    virtual bool ShowInHost(TForm&) { return false; }

private:
    friend struct BackendEntry;
    const char* name_ = "";
};

// One backend of this build, as LUMIKO_BACKEND defines it.
struct BackendEntry {
    const char* name;
    int preference;  // the lowest is asked first when the program chooses by itself
    Backend& (*instance)();
    bool (*usable)(std::string& why);
    bool hostsWindows;

    // The backend `Class`, made on first use and never destroyed: forms and timers freed at exit
    // still reach it.
    template <class Class>
    static Backend& Make(const char* name) {
        static Class* backend = [name] {
            Class* made = new Class;
            made->name_ = name;
            return made;
        }();
        return *backend;
    }
};
// The backends built into this program, in order of preference.
const std::vector<BackendEntry>& BuiltBackends();
// Whether `name` is a backend of this program's sources, built in or not (platform/<name>/).
bool KnownBackend(const std::string& name);

// Picks the backend for this run: LUMIKO_BACKEND when set; otherwise, when `needsHostWindows` (the
// host modes name windows by their id), the first built that hosts windows; else the first usable
// one of all but the last built, else the last built (not asked: its Open reports why it cannot
// run). False with `problem` set for an unknown or unbuilt name.
bool ChooseBackend(bool needsHostWindows, std::string& problem);
// The chosen backend; until one is chosen, the one the program would choose by itself.
Backend& CurrentBackend();
// Whether ChooseBackend has chosen one (TApplication::Initialize chooses when nobody did).
bool BackendChosen();
// Why the backends asked before the chosen one were passed over, one line each (those with a
// reason): said beside the chosen one's own problem when it cannot open either, as the first
// may be what the user meant (a compositor without a layer shell, and no X display).
const std::vector<std::string>& PassedOverBackends();

}  // namespace plat

// Makes `Class` the backend called `name` (a bare word: what LUMIKO_BACKEND names, the backend's
// folder under platform/), asked in order of `preference` when the program chooses by itself.
#define LUMIKO_BACKEND(name, Class, preference)                                                     \
    const ::plat::BackendEntry& LumikoBackendEntry_##name() {                                       \
        static const ::plat::BackendEntry entry{#name, preference,                                  \
                                                []() -> ::plat::Backend& { return ::plat::BackendEntry::Make<Class>(#name); }, \
                                                &Class::Usable, Class::kHostsWindows};              \
        return entry;                                                                               \
    }
