// The calls down that shared code makes by their shared names, each handed to the backend chosen
// at start (platform/Backend.h).
#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/Form.h"
#include "platform/GlSurface.h"
#include "platform/Host.h"
#include "platform/Monitors.h"
#include "platform/Timer.h"
#include "platform/Windowing.h"

namespace plat {

namespace {
Backend& B() { return CurrentBackend(); }
}  // namespace

// The application.
void TApplication::NativeRunUntil(const std::function<bool()>& done) { B().RunUntil(done); }
void TApplication::NativeProcessMessages() { B().ProcessMessages(); }
WindowHandle TApplication::NativeHandle() { return B().ApplicationHandle(); }
void PostQuitMessage(int exitCode) { B().PostQuitMessage(exitCode); }

// Forms.
void TForm::NativeCreate() { B().CreateWindow(*this); }
WindowHandle TForm::NativeHandle() const { return B().Handle(*this); }
bool TForm::HandleAllocated() const { return B().HandleAllocated(*this); }
void TForm::NativeDestroy() { B().DestroyWindow(*this); }
void TForm::NativeApplyCaption() { B().ApplyCaption(*this); }
void TForm::NativeApplyFrame() { B().ApplyFrame(*this); }
void TForm::NativeApplyVisible() { B().ApplyVisible(*this); }
void TForm::NativeInvalidate() { B().Invalidate(*this); }
void TForm::NativePaintImages() { B().PaintImages(*this); }
bool TForm::NativeOutOfSight() const { return B().OutOfSight(*this); }
LRESULT TForm::NativeDefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) { return B().DefaultProc(*this, msg, wParam, lParam); }

// Timers.
void TTimer::NativeStart() { B().StartTimer(*this); }
void TTimer::NativeStop() { B().StopTimer(*this); }

// The system API (Windowing.h).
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

// Monitors (Monitors.h).
std::vector<RECT> Monitors() { return B().Monitors(); }
RECT DesktopRect() { return B().DesktopRect(); }
double RefreshRate(WindowHandle window) { return B().RefreshRate(window); }

// Hosts (Host.h).
WindowHandle RootWindowHandle() { return B().RootWindowHandle(); }
AnsiString HostProblem(WindowHandle window) { return B().HostProblem(window); }
bool BeginHosting(WindowHandle host) { return B().BeginHosting(host); }
bool ShowInHost(TForm* form) { return form && B().ShowInHost(*form); }

}  // namespace plat
