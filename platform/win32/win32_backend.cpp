// The Windows backend: each call down answered by the file of its topic (win32_calls.h).
#include "platform/Backend.h"
#include "platform/win32/win32_calls.h"

namespace plat::win32 {

class Win32Backend final : public Backend {
public:
    const char* Name() const override { return "win32"; }

    bool Open(std::string& problem) override { return win32::Open(problem); }
    void RunUntil(const std::function<bool()>& done) override { win32::RunUntil(done); }
    void ProcessMessages() override { win32::ProcessMessages(); }
    void PostQuitMessage(int exitCode) override { ::PostQuitMessage(exitCode); }
    WindowHandle ApplicationHandle() override { return win32::ApplicationHandle(); }

    void CreateWindow(TForm& form) override { win32::CreateWindow(form); }
    WindowHandle Handle(const TForm& form) const override { return win32::Handle(form); }
    bool HandleAllocated(const TForm& form) const override { return win32::HandleAllocated(form); }
    void DestroyWindow(TForm& form) override { win32::DestroyWindow(form); }
    void ApplyCaption(TForm& form) override { win32::ApplyCaption(form); }
    void ApplyFrame(TForm& form) override { win32::ApplyFrame(form); }
    void ApplyVisible(TForm& form) override { win32::ApplyVisible(form); }
    void Invalidate(TForm& form) override { win32::Invalidate(form); }
    void PaintImages(TForm& form) override { win32::PaintImages(form); }
    bool OutOfSight(const TForm& form) const override { return win32::OutOfSight(form); }
    LRESULT DefaultProc(TForm& form, UINT msg, WPARAM wParam, LPARAM lParam) override {
        return win32::DefaultProc(form, msg, wParam, lParam);
    }

    void StartTimer(TTimer& timer) override { win32::StartTimer(timer); }
    void StopTimer(TTimer& timer) override { win32::StopTimer(timer); }

    int ShowCursor(bool show) override { return win32::ShowCursor(show); }
    int MessageBox(WindowHandle owner, const AnsiString& text, const AnsiString& caption, unsigned flags) override {
        return win32::MessageBox(owner, text, caption, flags);
    }
    long GetWindowLong(WindowHandle window, int index) override { return win32::GetWindowLong(window, index); }
    long SetWindowLong(WindowHandle window, int index, long value) override {
        return win32::SetWindowLong(window, index, value);
    }
    WindowHandle SetParent(WindowHandle child, WindowHandle newParent) override {
        return win32::SetParent(child, newParent);
    }
    WindowHandle GetParent(WindowHandle window) override { return win32::GetParent(window); }
    WindowHandle GetDesktopWindow() override { return win32::GetDesktopWindow(); }
    bool GetWindowRect(WindowHandle window, RECT* rect) override { return win32::GetWindowRect(window, rect); }
    bool IsWindow(WindowHandle window) override { return win32::IsWindow(window); }
    int ScreenWidth() override { return win32::ScreenWidth(); }
    int ScreenHeight() override { return win32::ScreenHeight(); }

    DeviceContext GetDC(WindowHandle window) override { return win32::GetDC(window); }
    int ReleaseDC(WindowHandle window, DeviceContext dc) override { return win32::ReleaseDC(window, dc); }
    int ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR* descriptor) override {
        return win32::ChoosePixelFormat(dc, descriptor);
    }
    bool SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) override {
        return win32::SetPixelFormat(dc, format, descriptor);
    }
    RenderContext CreateContext(DeviceContext dc) override { return win32::CreateContext(dc); }
    bool MakeCurrent(DeviceContext dc, RenderContext rc) override { return win32::MakeCurrent(dc, rc); }
    bool DeleteContext(RenderContext rc) override { return win32::DeleteContext(rc); }
    bool SwapBuffers(DeviceContext dc) override { return win32::SwapBuffers(dc); }

    std::vector<RECT> Monitors() override { return win32::Monitors(); }
    RECT DesktopRect() override { return win32::DesktopRect(); }
    double RefreshRate(WindowHandle window) override { return win32::RefreshRate(window); }
    // No hosts: the Windows build has its own /p (Backend's answers).
};

// Never destroyed: forms and timers freed at exit still reach it.
Backend& Instance() {
    static Win32Backend* backend = new Win32Backend;
    return *backend;
}

// The only windowing system there is.
bool Usable() { return true; }

}  // namespace plat::win32
