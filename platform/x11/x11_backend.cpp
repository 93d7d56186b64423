// The X11 backend: each call down answered by the file of its topic (x11_calls.h), the loop and
// the timers by the shared POSIX loop.
#include <X11/Xlib.h>

#include "platform/Backend.h"
#include "platform/posix/posix_loop.h"
#include "platform/x11/x11_calls.h"

namespace plat::x11 {

class X11Backend final : public Backend {
public:
    const char* Name() const override { return "x11"; }

    bool Open(std::string& problem) override { return x11::Open(problem); }
    void RunUntil(const std::function<bool()>& done) override { posix::RunUntil(done); }
    void ProcessMessages() override { posix::ProcessMessages(); }
    void PostQuitMessage(int) override { posix::PostQuit(); }
    WindowHandle ApplicationHandle() override { return x11::ApplicationHandle(); }

    void CreateWindow(TForm& form) override { x11::CreateWindow(form); }
    WindowHandle Handle(const TForm& form) const override { return x11::Handle(form); }
    bool HandleAllocated(const TForm& form) const override { return x11::HandleAllocated(form); }
    void DestroyWindow(TForm& form) override { x11::DestroyWindow(form); }
    void ApplyCaption(TForm& form) override { x11::ApplyCaption(form); }
    void ApplyFrame(TForm& form) override { x11::ApplyFrame(form); }
    void ApplyVisible(TForm& form) override { x11::ApplyVisible(form); }
    void Invalidate(TForm& form) override { x11::Invalidate(form); }
    void PaintImages(TForm& form) override { x11::PaintImages(form); }
    bool OutOfSight(const TForm& form) const override { return x11::OutOfSight(form); }
    // X has no default window procedure: what the shared window procedure leaves alone has no
    // effect, where Windows' DefWindowProc would act.
    LRESULT DefaultProc(TForm&, UINT, WPARAM, LPARAM) override { return 0; }

    void StartTimer(TTimer& timer) override { posix::StartTimer(timer); }
    void StopTimer(TTimer& timer) override { posix::StopTimer(timer); }

    int ShowCursor(bool show) override { return x11::ShowCursor(show); }
    int MessageBox(WindowHandle owner, const AnsiString& text, const AnsiString& caption, unsigned flags) override {
        return x11::MessageBox(owner, text, caption, flags);
    }
    long GetWindowLong(WindowHandle window, int index) override { return x11::GetWindowLong(window, index); }
    long SetWindowLong(WindowHandle window, int index, long value) override {
        return x11::SetWindowLong(window, index, value);
    }
    WindowHandle SetParent(WindowHandle child, WindowHandle newParent) override { return x11::SetParent(child, newParent); }
    WindowHandle GetParent(WindowHandle window) override { return x11::GetParent(window); }
    WindowHandle GetDesktopWindow() override { return x11::GetDesktopWindow(); }
    bool GetWindowRect(WindowHandle window, RECT* rect) override { return x11::GetWindowRect(window, rect); }
    bool IsWindow(WindowHandle window) override { return x11::IsWindow(window); }
    int ScreenWidth() override { return x11::ScreenWidth(); }
    int ScreenHeight() override { return x11::ScreenHeight(); }

    DeviceContext GetDC(WindowHandle window) override { return x11::GetDC(window); }
    int ReleaseDC(WindowHandle window, DeviceContext dc) override { return x11::ReleaseDC(window, dc); }
    int ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR* descriptor) override {
        return x11::ChoosePixelFormat(dc, descriptor);
    }
    bool SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) override {
        return x11::SetPixelFormat(dc, format, descriptor);
    }
    RenderContext CreateContext(DeviceContext dc) override { return x11::CreateContext(dc); }
    bool MakeCurrent(DeviceContext dc, RenderContext rc) override { return x11::MakeCurrent(dc, rc); }
    bool DeleteContext(RenderContext rc) override { return x11::DeleteContext(rc); }
    bool SwapBuffers(DeviceContext dc) override { return x11::SwapBuffers(dc); }

    std::vector<RECT> Monitors() override { return x11::Monitors(); }
    RECT DesktopRect() override { return x11::DesktopRect(); }
    double RefreshRate(WindowHandle window) override { return x11::RefreshRate(window); }

    WindowHandle RootWindowHandle() override { return x11::RootWindowHandle(); }
    AnsiString HostProblem(WindowHandle window) override { return x11::HostProblem(window); }
    bool BeginHosting(WindowHandle host) override { return x11::BeginHosting(host); }
    bool ShowInHost(TForm& form) override { return x11::ShowInHost(form); }
};

// Never destroyed: forms and timers freed at exit still reach it.
Backend& Instance() {
    static X11Backend* backend = new X11Backend;
    return *backend;
}

// A display that opens; the probe's connection is closed again at once.
bool Usable() {
    Display* probe = XOpenDisplay(nullptr);
    if (!probe) return false;
    XCloseDisplay(probe);
    return true;
}

}  // namespace plat::x11
