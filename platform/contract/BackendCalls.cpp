// The Win32-named calls down that shared code makes (Windowing.h, GlSurface.h, Host.h), each
// handed to the backend chosen at start (CurrentBackend). The form library's own calls down (the
// Native* calls of TForm, TTimer and TApplication) and the monitors' (plat::Monitors...) are
// handed on the same way beside their classes.
#include "platform/contract/Backend.h"
#include "platform/contract/GlSurface.h"
#include "platform/contract/Host.h"
#include "platform/contract/Windowing.h"

namespace plat {

namespace {
Backend& B() { return CurrentBackend(); }
}  // namespace

// The system API (Windowing.h).
void PostQuitMessage(int exitCode) { B().PostQuitMessage(exitCode); }
int ShowCursor(bool show) { return B().ShowCursor(show); }
int MessageBox(WindowHandle owner, const AnsiString& text, const AnsiString& caption, unsigned flags) {
    return B().MessageBox(owner, text, caption, flags);
}
long GetWindowLong(WindowHandle window, int index) { return B().GetWindowLong(window, index); }
long SetWindowLong(WindowHandle window, int index, long value) { return B().SetWindowLong(window, index, value); }
WindowHandle SetParent(WindowHandle child, WindowHandle newParent) { return B().SetParent(child, newParent); }
WindowHandle GetParent(WindowHandle window) { return B().GetParent(window); }
WindowHandle GetDesktopWindow() { return B().GetDesktopWindow(); }
bool GetWindowRect(WindowHandle window, RECT* rect) { return B().GetWindowRect(window, rect); }
bool IsWindow(WindowHandle window) { return B().IsWindow(window); }
int ScreenWidth() { return B().ScreenWidth(); }
int ScreenHeight() { return B().ScreenHeight(); }

// The GL drawing surface (GlSurface.h).
DeviceContext GetDC(WindowHandle window) { return B().GetDC(window); }
int ReleaseDC(WindowHandle window, DeviceContext dc) { return B().ReleaseDC(window, dc); }
int ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR* descriptor) {
    return B().ChoosePixelFormat(dc, descriptor);
}
bool SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) {
    return B().SetPixelFormat(dc, format, descriptor);
}
RenderContext wglCreateContext(DeviceContext dc) { return B().CreateContext(dc); }
bool wglMakeCurrent(DeviceContext dc, RenderContext rc) { return B().MakeCurrent(dc, rc); }
bool wglDeleteContext(RenderContext rc) { return B().DeleteContext(rc); }
bool SwapBuffers(DeviceContext dc) { return B().SwapBuffers(dc); }
ViewTarget BeginView(DeviceContext dc, const GlViewport& inWindow) { return B().BeginView(dc, inWindow); }

// Hosts (Host.h).
WindowHandle RootWindowHandle() { return B().RootWindowHandle(); }
AnsiString HostProblem(WindowHandle window) { return B().HostProblem(window); }
bool BeginHosting(WindowHandle host) { return B().BeginHosting(host); }
bool ShowInHost(TForm* form) { return form && B().ShowInHost(*form); }

}  // namespace plat
