// The Wayland backend as the program's plat::Backend: each call goes to the pieces in this folder
// (the connection, windows, GL, input, the message box); the loop and the timers are the shared
// POSIX loop's. Hosting in another program's window is X11's alone: Backend's defaults answer for it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/posix/posix_backend.h"

namespace plat::wayland {

class Connection;
class Gl;
class Input;
class Window;
struct FormState;

class WaylandBackend final : public posix::PosixBackend {
public:
    // Whether WAYLAND_DISPLAY (or its default) names a compositor with a layer shell (connects,
    // asks, disconnects); `why` says why not.
    static bool Usable(std::string& why);

    WaylandBackend();
    ~WaylandBackend() override;

    bool Open(std::string& problem) override;
    WindowHandle ApplicationHandle() override;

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

    DeviceContext GetDC(WindowHandle window) override;
    int ReleaseDC(WindowHandle window, DeviceContext dc) override;
    int ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR* descriptor) override;
    bool SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) override;
    RenderContext CreateContext(DeviceContext dc) override;
    bool MakeCurrent(DeviceContext dc, RenderContext rc) override;
    bool DeleteContext(RenderContext rc) override;
    bool SwapBuffers(DeviceContext dc) override;
    ViewTarget BeginView(DeviceContext dc, const GlViewport& inWindow) override;

    std::vector<RECT> Monitors() override;
    RECT DesktopRect() override;
    double RefreshRate(WindowHandle window) override;

private:
    FormState* StateOf(WindowHandle window) const;

    std::unique_ptr<Connection> connection_;
    std::unique_ptr<Gl> gl_;
    std::unique_ptr<Input> input_;
    std::map<WindowHandle, FormState*> forms_;
    WindowHandle nextHandle_ = 16;  // 1: the application's window, 2: the desktop's
    long applicationStyle_ = 0;
};

}  // namespace plat::wayland
