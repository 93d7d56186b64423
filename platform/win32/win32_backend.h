// The Windows backend as the program's plat::Backend: each call is defined in the file of its topic
// (the window classes, the loop and the timers in win32_loop.cpp, forms in win32_form.cpp, the
// system API in win32_windowing.cpp, WGL in win32_gl.cpp, monitors...). Names the system also uses
// (GetDC, SwapBuffers...) are the class's here: the system's own are called as ::Name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/contract/Backend.h"
#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"
#include "platform/contract/WinTypes.h"

namespace plat::win32 {

// No hosts: the Windows build has its own /p (Backend's answers). The only windowing system there
// is: always usable (Backend's answer).
class Win32Backend final : public Backend {
public:
    // win32_loop.cpp: the window classes, the loop and the timers.
    bool Open(std::string& problem) override;
    void RunUntil(const std::function<bool()>& done) override;
    void ProcessMessages() override;
    void PostQuitMessage(int exitCode) override { ::PostQuitMessage(exitCode); }
    void StartTimer(TTimer& timer) override;
    void StopTimer(TTimer& timer) override;

    // win32_form.cpp, win32_images.cpp, win32_events.cpp, win32_power.cpp: forms as windows.
    void CreateWindow(TForm& form) override;
    WindowHandle Handle(const TForm& form) const override;
    bool HandleAllocated(const TForm& form) const override;
    void DestroyWindow(TForm& form) override;
    void ApplyCaption(TForm& form) override;
    void ApplyFrame(TForm& form) override;
    void ApplyVisible(TForm& form) override;
    void Invalidate(TForm& form) override;
    void PaintImages(TForm& form) override;
    bool OutOfSight(const TForm& form) const override;
    LRESULT DefaultProc(TForm& form, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // win32_windowing.cpp, win32_messagebox.cpp: the system API.
    WindowHandle ApplicationHandle() override;
    int ShowCursor(bool show) override;
    int MessageBox(WindowHandle owner, const AnsiString& text, const AnsiString& caption, unsigned flags) override;
    long GetWindowLong(WindowHandle window, int index) override;
    long SetWindowLong(WindowHandle window, int index, long value) override;
    WindowHandle SetParent(WindowHandle child, WindowHandle newParent) override;
    WindowHandle GetParent(WindowHandle window) override;
    WindowHandle GetDesktopWindow() override;
    bool GetWindowRect(WindowHandle window, RECT* rect) override;
    bool IsWindow(WindowHandle window) override;
    int ScreenWidth() override;
    int ScreenHeight() override;

    // win32_gl.cpp: WGL surfaces.
    DeviceContext GetDC(WindowHandle window) override;
    int ReleaseDC(WindowHandle window, DeviceContext dc) override;
    int ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR* descriptor) override;
    bool SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) override;
    RenderContext CreateContext(DeviceContext dc) override;
    bool MakeCurrent(DeviceContext dc, RenderContext rc) override;
    bool DeleteContext(RenderContext rc) override;
    bool SwapBuffers(DeviceContext dc) override;

    // win32_monitors.cpp, win32_refresh.cpp.
    std::vector<RECT> Monitors() override;
    RECT DesktopRect() override;
    double RefreshRate(WindowHandle window) override;
};

}  // namespace plat::win32
