// Windows backend internals: the window classes, our forms' window procedure, the hidden window
// that carries the timers, and the message loop. Single-threaded, as the whole program.
//
// Supports: top-level and child windows (a form may become the child of a foreign window, as the
// preview does), the system's own message loop and modal boxes, WGL surfaces, Unicode texts
// converted from Windows-1250, several monitors (full screen covers the virtual screen; the
// monitors come from EnumDisplayMonitors). Does not support: per-monitor DPI changes at run time
// (the manifest declares the program DPI-aware and nothing it draws depends on DPI).
#pragma once


#include "platform/contract/Sight.h"
#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"
#include "platform/contract/WinTypes.h"
#include "platform/win32/win32_backend.h"

namespace plat {
namespace win32 {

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

inline HWND AsHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
inline WindowHandle AsHandle(HWND window) { return reinterpret_cast<WindowHandle>(window); }
inline FormState* NativeOf(const TForm* form) { return static_cast<FormState*>(form->NativeData()); }

HINSTANCE ModuleInstance();  // the running module (the program)

// The class of every form's window; registered on first use.
const wchar_t* FormClass();
// The form a window of ours belongs to (nullptr for any other window).
TForm* FormFor(HWND window);

// Runs the form's window procedure for one system message (win32_events.cpp).
LRESULT DispatchFormMessage(TForm* form, HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// Tells the form where its window is now (win32_form.cpp), and the colour its background is
// erased with.
void ReportGeometry(TForm& form);
COLORREF Background(const TForm& form);

// Asks the system to tell the window of the console's display state (WM_POWERBROADCAST), and
// stops that again (win32_power.cpp).
void WatchDisplayPower(FormState& native, HWND window);
void ForgetDisplayPower(FormState& native);

// The application's hidden top-level window (TApplication::Handle).
HWND ApplicationWindow();

}  // namespace win32
}  // namespace plat
