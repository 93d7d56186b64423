// The X11 backend as the program's plat::Backend: each call is defined in the file of its topic
// (the connection in x11_display.cpp, forms in x11_form.cpp, the system API in x11_windowing.cpp,
// GLX in x11_gl.cpp, monitors, hosts...); the loop and the timers are the shared POSIX loop's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/contract/WinTypes.h"
#include "platform/posix/posix_backend.h"

namespace plat::x11 {

class X11Backend final : public posix::PosixBackend {
public:
    // A display that opens (the probe's connection is closed again at once).
    static bool Usable(std::string& why);
    // Windows named by their id (a host's, a preview area's) are X windows.
    static constexpr bool kHostsWindows = true;

    // x11_display.cpp: the connection. False with the reason when there is no display.
    bool Open(std::string& problem) override;

    // x11_form.cpp, x11_images.cpp, x11_visibility.cpp: forms as X windows.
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

    // x11_windowing.cpp, x11_messagebox.cpp: the system API.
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

    // x11_gl.cpp: GLX surfaces.
    DeviceContext GetDC(WindowHandle window) override;
    int ReleaseDC(WindowHandle window, DeviceContext dc) override;
    int ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR* descriptor) override;
    bool SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) override;
    RenderContext CreateContext(DeviceContext dc) override;
    bool MakeCurrent(DeviceContext dc, RenderContext rc) override;
    bool DeleteContext(RenderContext rc) override;
    bool SwapBuffers(DeviceContext dc) override;

    // x11_monitors.cpp, x11_refresh.cpp.
    std::vector<RECT> Monitors() override;
    RECT DesktopRect() override;
    double RefreshRate(WindowHandle window) override;

    // x11_host.cpp: drawing inside another program's window.
    WindowHandle RootWindowHandle() override;
    AnsiString HostProblem(WindowHandle window) override;
    bool BeginHosting(WindowHandle host) override;
    bool ShowInHost(TForm& form) override;
};

}  // namespace plat::x11
