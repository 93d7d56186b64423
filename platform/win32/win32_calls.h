// The Windows backend's answers to the calls down, one function per Backend method, each in the
// file of its topic; win32_backend.cpp gathers them into the backend. Names the system also uses
// (GetDC, SwapBuffers...) are this namespace's here: the system's own are called as ::Name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "platform/WinTypes.h"

namespace plat::win32 {

// win32_backend.cpp: the backend, made on first use, and whether it can run here (the list of built
// backends names both).
Backend& Instance();
bool Usable();

// win32_display.cpp: the window classes, the loop and the timers.
bool Open(std::string& problem);
void RunUntil(const std::function<bool()>& done);
void ProcessMessages();
void StartTimer(TTimer& timer);
void StopTimer(TTimer& timer);

// win32_form.cpp, win32_images.cpp, win32_events.cpp, win32_power.cpp: forms as windows.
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
LRESULT DefaultProc(TForm& form, UINT msg, WPARAM wParam, LPARAM lParam);

// win32_windowing.cpp, win32_messagebox.cpp: the system API.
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

// win32_gl.cpp: WGL surfaces.
DeviceContext GetDC(WindowHandle window);
int ReleaseDC(WindowHandle window, DeviceContext dc);
int ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR* descriptor);
bool SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
RenderContext CreateContext(DeviceContext dc);
bool MakeCurrent(DeviceContext dc, RenderContext rc);
bool DeleteContext(RenderContext rc);
bool SwapBuffers(DeviceContext dc);

// win32_monitors.cpp, win32_refresh.cpp.
std::vector<RECT> Monitors();
RECT DesktopRect();
double RefreshRate(WindowHandle window);

}  // namespace plat::win32
