// The program on Windows: the running module, the window classes (registered by Open, named after
// the program: "LumikoForm"), the procedure of every form's window, and the application's hidden
// top-level window.
#include <string>

#include "platform/forms/Application.h"
#include "platform/system/ProgramName.h"
#include "platform/system/Text.h"
#include "platform/win32/win32_backend.h"

namespace plat::win32 {

namespace {

// The one window procedure of every form: the form travels in the creation parameters and is
// kept in GWLP_USERDATA; every message then goes through DispatchFormMessage.
LRESULT CALLBACK FormWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* form = static_cast<TForm*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
        // Known at once, so nothing the window procedure calls during creation makes a second window.
        if (form && form->NativeData()) NativeOf(form)->window = window;
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form) return DefWindowProcW(window, msg, wParam, lParam);
    return DispatchFormMessage(form, window, msg, wParam, lParam);
}

// Registers `wanted` unless a class of its name is registered already (one a window kept when
// the backend was last closed).
bool Register(const WNDCLASSEXW& wanted) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    return GetClassInfoExW(wanted.hInstance, wanted.lpszClassName, &existing) || RegisterClassExW(&wanted);
}

}  // namespace

HINSTANCE ModuleInstance() { return GetModuleHandleW(nullptr); }

bool Win32State::RegisterClasses() {
    formClass = Cp1250ToUtf16(ProgramName() + "Form");
    timerClass = Cp1250ToUtf16(ProgramName() + "Timers");
    applicationClass = Cp1250ToUtf16(ProgramName() + "Application");

    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    // Own DC: an OpenGL window keeps its pixel format and context on one DC for its lifetime.
    form.style = CS_DBLCLKS | CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    form.lpfnWndProc = FormWindowProc;
    form.hInstance = ModuleInstance();
    form.hIcon = LoadIconW(ModuleInstance(), L"MAINICON");
    form.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    form.hbrBackground = nullptr;  // WM_ERASEBKGND fills with the form's colour (Win32Backend::DefaultProc)
    form.lpszClassName = Wide(formClass);
    form.hIconSm = nullptr;

    WNDCLASSEXW timer{};
    timer.cbSize = sizeof timer;
    timer.lpfnWndProc = TimerWindowProc;
    timer.hInstance = ModuleInstance();
    timer.lpszClassName = Wide(timerClass);

    WNDCLASSEXW application{};
    application.cbSize = sizeof application;
    application.lpfnWndProc = DefWindowProcW;
    application.hInstance = ModuleInstance();
    application.hIcon = form.hIcon;
    application.lpszClassName = Wide(applicationClass);

    return Register(form) && Register(timer) && Register(application);
}

TForm* Win32State::FormFor(HWND window) const {
    if (!window) return nullptr;
    wchar_t name[256] = {};
    if (!GetClassNameW(window, name, 256) || lstrcmpW(name, Wide(formClass)) != 0) return nullptr;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId()) return nullptr;  // a form of another process of this program
    return reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

WindowHandle Win32Backend::ApplicationHandle() {
    if (!state_) return 0;
    if (!state_->applicationWindow) {
        std::u16string title = Application ? Cp1250ToUtf16(Application->Title) : std::u16string();
        state_->applicationWindow = CreateWindowExW(0, Wide(state_->applicationClass), Wide(title), WS_POPUP, 0, 0, 0,
                                                    0, nullptr, nullptr, ModuleInstance(), nullptr);
    }
    return AsHandle(state_->applicationWindow);
}

}  // namespace plat::win32
