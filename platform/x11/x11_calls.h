// The X11 backend's answers to the calls down, one function per Backend method, each in the file
// of its topic; x11_backend.cpp gathers them into the backend.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Form.h"
#include "platform/WinTypes.h"

namespace plat::x11 {

// x11_backend.cpp: the backend, made on first use, and whether it can run here (the list of built
// backends names both).
Backend& Instance();
bool Usable();

// x11_display.cpp: the connection. False with the reason when there is no display.
bool Open(std::string& problem);

// x11_form.cpp, x11_images.cpp, x11_visibility.cpp: forms as X windows.
void CreateWindow(TForm& form);
WindowHandle Handle(const TForm& form);
bool HandleAllocated(const TForm& form);
void DestroyWindow(TForm& form);
void ApplyCaption(TForm& form);
void ApplyFrame(TForm& form);
void ApplyVisible(TForm& form);
void Invalidate(TForm& form);
void PaintImages(TForm& form);
bool OutOfSight(const TForm& form);

// x11_windowing.cpp, x11_messagebox.cpp: the system API.
int ShowCursor(bool show);
int MessageBox(WindowHandle owner, const AnsiString& text, const AnsiString& caption, unsigned flags);
long GetWindowLong(WindowHandle window, int index);
long SetWindowLong(WindowHandle window, int index, long value);
WindowHandle SetParent(WindowHandle child, WindowHandle newParent);
WindowHandle GetParent(WindowHandle window);
WindowHandle GetDesktopWindow();
bool GetWindowRect(WindowHandle window, RECT* rect);
bool IsWindow(WindowHandle window);
int ScreenWidth();
int ScreenHeight();
WindowHandle ApplicationHandle();

// x11_gl.cpp: GLX surfaces.
DeviceContext GetDC(WindowHandle window);
int ReleaseDC(WindowHandle window, DeviceContext dc);
int ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR* descriptor);
bool SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
RenderContext CreateContext(DeviceContext dc);
bool MakeCurrent(DeviceContext dc, RenderContext rc);
bool DeleteContext(RenderContext rc);
bool SwapBuffers(DeviceContext dc);

// x11_monitors.cpp, x11_refresh.cpp.
std::vector<RECT> Monitors();
RECT DesktopRect();
double RefreshRate(WindowHandle window);

// x11_host.cpp.
WindowHandle RootWindowHandle();
AnsiString HostProblem(WindowHandle window);
bool BeginHosting(WindowHandle host);
bool ShowInHost(TForm& form);

}  // namespace plat::x11
