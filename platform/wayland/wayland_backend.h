// The Wayland backend as the program's plat::Backend: each call goes to the pieces in this folder
// (the connection, windows, GL, input, the message box), and everything they hold is the one
// State the backend owns while it is open; the loop and the timers are the shared POSIX loop's.
// Hosting in another program's window is X11's alone: Backend's defaults answer for it. Display
// power is not told on Wayland (no display-power protocol is used): no WM_POWERBROADCAST comes.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/posix/posix_backend.h"
#include "platform/wayland/wayland_display.h"
#include "platform/wayland/wayland_gl.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_window.h"

namespace plat::wayland {

// The backend's state for one form (TForm::NativeData()): its window, its handle and styles; the
// window's reports go to the form's window procedure.
struct FormState final : NativeState, WindowEvents {
    TForm* form = nullptr;
    WindowHandle handle = 0;
    long style = 0, exStyle = 0;
    int askedWidth = -1, askedHeight = -1;  // the form's normal size last handed to the window
    std::unique_ptr<Window> window;

    void Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Geometry(int left, int top, int width, int height) override;
};

class WaylandBackend final : public posix::PosixBackend {
public:
    // Whether WAYLAND_DISPLAY (or its default) names a compositor with a layer shell (connects,
    // asks, disconnects); `why` says why not.
    static bool Usable(std::string& why);

    WaylandBackend();
    ~WaylandBackend() override;

    bool Open(std::string& problem) override;
    void Close() override;
    WindowHandle ApplicationHandle() override;

    // --- Forms as windows
    void CreateWindow(TForm& form) override;
    WindowHandle Handle(const TForm& form) const override;
    bool HandleAllocated(const TForm& form) const override;
    void DestroyWindow(TForm& form) override;
    void ApplyCaption(TForm& form) override;
    void ApplyFrame(TForm& form) override;
    void ApplyVisible(TForm& form) override;
    void Invalidate(TForm& form) override;
    bool OutOfSight(const TForm& form) const override;
    long GetWindowLong(WindowHandle window, int index) override;
    long SetWindowLong(WindowHandle window, int index, long value) override;
    WindowHandle SetParent(WindowHandle child, WindowHandle newParent) override;
    WindowHandle GetParent(WindowHandle window) override;
    WindowHandle GetDesktopWindow() override;
    bool GetWindowRect(WindowHandle window, RECT* rect) override;
    bool IsWindow(WindowHandle window) override;

    // --- Pictures
    void PaintImages(TForm& form) override;

    // --- Input
    int ShowCursor(bool show) override;

    // --- The message box
    int MessageBox(WindowHandle owner, const AnsiString& text, const AnsiString& caption, unsigned flags) override;

    // --- GL
    DeviceContext GetDC(WindowHandle window) override;
    int ReleaseDC(WindowHandle window, DeviceContext dc) override;
    int ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR* descriptor) override;
    bool SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) override;
    RenderContext CreateContext(DeviceContext dc) override;
    bool MakeCurrent(DeviceContext dc, RenderContext rc) override;
    bool DeleteContext(RenderContext rc) override;
    bool SwapBuffers(DeviceContext dc) override;
    ViewTarget BeginView(DeviceContext dc, const GlViewport& inWindow) override;

    // --- Monitors
    std::vector<RECT> Monitors() override;
    RECT DesktopRect() override;
    double RefreshRate(WindowHandle window) override;
    int ScreenWidth() override;
    int ScreenHeight() override;

private:
    // Everything the backend holds from Open to Close, with what each topic keeps.
    struct State {
        // The connection and what lives on it, declared in this order so that they go in reverse:
        // input (the seat's devices, focus, the cursor), GL (the EGL context), then the
        // connection (its globals, the outputs and the desktop, our windows' registry).
        std::unique_ptr<Connection> connection;
        std::unique_ptr<Gl> gl;
        std::unique_ptr<Input> input;
        // The forms' windows, by handle (each form holds its own FormState).
        std::map<WindowHandle, FormState*> forms;
        WindowHandle nextHandle = 16;  // 1: the application's window, 2: the desktop's

        // Lets go of the windows of forms still there, before what they live on goes.
        ~State();
    };

    // The handles every Wayland session has.
    static constexpr WindowHandle kApplicationHandle = 1;
    static constexpr WindowHandle kDesktopHandle = 2;

    // The form's state of `window`'s handle, while the backend is open; else null.
    FormState* StateOf(WindowHandle window) const;

    std::unique_ptr<State> state_;  // null before Open and after Close
};

}  // namespace plat::wayland
