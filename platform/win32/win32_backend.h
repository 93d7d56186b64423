// The Windows backend as the program's plat::Backend, and what its topics share. Each call is
// defined with its topic: backend (Open, Close), display (the module, the window classes, the
// application's hidden window), loop (the message loop, the timers), window, input, gl, images,
// monitors, messagebox; power (the console's display state) has no call of its own: it comes as a
// window message. Everything the backend holds while it is open is one Win32State, which Close
// frees. Names the system also uses (GetDC, SwapBuffers...) are the class's here: the system's
// own are called as ::Name. Single-threaded, as the whole program.
//
// Supports: top-level and child windows (a form may become the child of a foreign window, as the
// preview does), the system's own message loop and modal boxes, WGL surfaces, Unicode texts
// converted from Windows-1250, several monitors (full screen covers the virtual screen; the
// monitors come from EnumDisplayMonitors). Does not support: per-monitor DPI changes at run time
// (the manifest declares the program DPI-aware and nothing it draws depends on DPI). No hosts: the
// Windows build has its own /p (Backend's answers). The only windowing system there is: always
// usable (Backend's answer).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/contract/Backend.h"
#include "platform/contract/Sight.h"
#include "platform/contract/WinTypes.h"
#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"

namespace plat::win32 {

// The backend's state of a form's window (TForm::NativeData()).
struct FormState : NativeState {
    HWND window = nullptr;
    bool glSurface = false;   // a pixel format is set: OpenGL covers the area, nothing erases it
    HDC paintDc = nullptr;    // the DC of the WM_PAINT being handled
    HPOWERNOTIFY powerNotify = nullptr;  // the console's display state, asked for this window
    // Whether it is seen, as the system says when asked (OutOfSight): a window drawn into before its
    // first showing keeps what was drawn.
    Sight sight{Sight::BeforeShown::Seen};
};

// The backend's state of a timer (TTimer::NativeData()).
struct TimerState : NativeState {
    UINT_PTR id = 0;  // the system timer's id on the timer window; 0 while stopped
};

// What the backend holds while it is open, by topic. Its destructor destroys the hidden windows
// and unregisters the window classes (the forms' windows are gone by then).
struct Win32State {
    Win32State() = default;
    ~Win32State();
    Win32State(const Win32State&) = delete;
    Win32State& operator=(const Win32State&) = delete;

    // display: the window classes' names (the program's name and "Form", "Timers", "Application"),
    // and the application's hidden top-level window (TApplication::Handle), made on first use.
    std::u16string formClass, timerClass, applicationClass;
    HWND applicationWindow = nullptr;
    // loop: the message-only window the timers tick on (made on first use), the running timers by
    // their system id, the last id given, and how many loops run (the outermost is 1).
    HWND timerWindow = nullptr;
    std::map<UINT_PTR, TTimer*> timers;
    UINT_PTR lastTimerId = 0;
    int loopDepth = 0;

    // display: registers the window classes (false when the system refuses).
    bool RegisterClasses();
    // display: the form a window of ours belongs to (nullptr for any other window).
    TForm* FormFor(HWND window) const;
    // loop: the timer window, made on first use.
    HWND TimerWindow();
};

class Win32Backend final : public Backend {
public:
    // backend: Open makes the state and registers the window classes; Close frees the state.
    // Between Close and the next Open the calls that need it do nothing.
    bool Open(std::string& problem) override;
    void Close() override;

    // display: the application's hidden window.
    WindowHandle ApplicationHandle() override;

    // loop: the message loop and the timers.
    void RunUntil(const std::function<bool()>& done) override;
    void ProcessMessages() override;
    void PostQuitMessage(int exitCode) override { ::PostQuitMessage(exitCode); }
    void StartTimer(TTimer& timer) override;
    void StopTimer(TTimer& timer) override;

    // window: forms as Win32 windows, whether they are seen, and the system's window calls.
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

    // input: system messages to the window procedure (DispatchFormMessage), what the system does
    // with those it leaves alone, and the cursor.
    LRESULT DefaultProc(TForm& form, UINT msg, WPARAM wParam, LPARAM lParam) override;
    int ShowCursor(bool show) override;

    // gl: WGL surfaces.
    DeviceContext GetDC(WindowHandle window) override;
    int ReleaseDC(WindowHandle window, DeviceContext dc) override;
    int ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR* descriptor) override;
    bool SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) override;
    RenderContext CreateContext(DeviceContext dc) override;
    bool MakeCurrent(DeviceContext dc, RenderContext rc) override;
    bool DeleteContext(RenderContext rc) override;
    bool SwapBuffers(DeviceContext dc) override;

    // images: the picture components.
    void PaintImages(TForm& form) override;

    // monitors: the screen, its monitors and their refresh.
    int ScreenWidth() override;
    int ScreenHeight() override;
    std::vector<RECT> Monitors() override;
    RECT DesktopRect() override;
    double RefreshRate(WindowHandle window) override;

    // messagebox: the system's own box.
    int MessageBox(WindowHandle owner, const AnsiString& text, const AnsiString& caption, unsigned flags) override;

private:
    std::unique_ptr<Win32State> state_;
};

inline HWND AsHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
inline WindowHandle AsHandle(HWND window) { return reinterpret_cast<WindowHandle>(window); }
inline FormState* NativeOf(const TForm* form) { return static_cast<FormState*>(form->NativeData()); }
inline LPCWSTR Wide(const std::u16string& text) { return reinterpret_cast<LPCWSTR>(text.c_str()); }

// display: the running module (the program).
HINSTANCE ModuleInstance();

// input: runs the form's window procedure for one system message.
LRESULT DispatchFormMessage(TForm* form, HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// loop: the timer window's procedure (WM_TIMER to the timer's tick).
LRESULT CALLBACK TimerWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// window: tells the form where its window is now, and the colour its background is erased with.
void ReportGeometry(TForm& form);
COLORREF Background(const TForm& form);

// power: asks the system to tell the window of the console's display state (WM_POWERBROADCAST),
// and stops that again.
void WatchDisplayPower(FormState& native, HWND window);
void ForgetDisplayPower(FormState& native);

}  // namespace plat::win32
