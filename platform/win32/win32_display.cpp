// Window classes, our forms' window procedure, the timer window and the message loop on Windows.
#include "platform/win32/win32_loop.h"

#include <map>
#include <memory>
#include <string>

#include "platform/forms/Application.h"
#include "platform/system/ProgramName.h"
#include "platform/system/Text.h"

namespace plat {
namespace win32 {

namespace {

// The window classes carry the program's name ("LumikoForm"), fixed when they are registered.
struct ClassNames {
    std::u16string form, timers, application;
};

const ClassNames& Classes() {
    static const ClassNames names{Cp1250ToUtf16(ProgramName() + "Form"), Cp1250ToUtf16(ProgramName() + "Timers"),
                                  Cp1250ToUtf16(ProgramName() + "Application")};
    return names;
}

LPCWSTR Wide(const std::u16string& text) { return reinterpret_cast<LPCWSTR>(text.c_str()); }

HWND timerWindow = nullptr;
HWND applicationWindow = nullptr;
std::map<UINT_PTR, TTimer*> timers;
UINT_PTR lastTimerId = 0;
int loopDepth = 0;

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
    TForm* form = FormFor(window);
    if (!form) return DefWindowProcW(window, msg, wParam, lParam);
    return DispatchFormMessage(form, window, msg, wParam, lParam);
}

LRESULT CALLBACK TimerWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER) {
        auto timer = timers.find(static_cast<UINT_PTR>(wParam));
        if (timer != timers.end()) timer->second->DispatchTick();  // the tick may stop or free the timer
        return 0;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

bool RegisterClasses() {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    // Own DC: an OpenGL window keeps its pixel format and context on one DC for its lifetime.
    form.style = CS_DBLCLKS | CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    form.lpfnWndProc = FormWindowProc;
    form.hInstance = ModuleInstance();
    form.hIcon = LoadIconW(ModuleInstance(), L"MAINICON");
    form.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    form.hbrBackground = nullptr;  // WM_ERASEBKGND fills with the form's colour (win32_events.cpp)
    form.lpszClassName = Wide(Classes().form);
    form.hIconSm = nullptr;

    WNDCLASSEXW timer{};
    timer.cbSize = sizeof timer;
    timer.lpfnWndProc = TimerWindowProc;
    timer.hInstance = ModuleInstance();
    timer.lpszClassName = Wide(Classes().timers);

    WNDCLASSEXW application{};
    application.cbSize = sizeof application;
    application.lpfnWndProc = DefWindowProcW;
    application.hInstance = ModuleInstance();
    application.hIcon = form.hIcon;
    application.lpszClassName = Wide(Classes().application);

    registered = RegisterClassExW(&form) && RegisterClassExW(&timer) && RegisterClassExW(&application);
    return registered;
}

HWND TimerWindow() {
    if (!timerWindow && RegisterClasses())
        timerWindow = CreateWindowExW(0, Wide(Classes().timers), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ModuleInstance(), nullptr);
    return timerWindow;
}

}  // namespace

HINSTANCE ModuleInstance() { return GetModuleHandleW(nullptr); }

const wchar_t* FormClass() {
    RegisterClasses();
    return Wide(Classes().form);
}

TForm* FormFor(HWND window) {
    if (!window) return nullptr;
    wchar_t name[256] = {};
    if (!GetClassNameW(window, name, 256) || lstrcmpW(name, Wide(Classes().form)) != 0) return nullptr;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId()) return nullptr;  // a form of another process of this program
    return reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Win32Backend::StartTimer(TTimer& timer) {
    if (!timer.NativeData()) timer.SetNativeData(std::make_unique<TimerState>());
    StopTimer(timer);
    HWND window = TimerWindow();
    if (!window) return;
    const UINT_PTR id = ++lastTimerId;
    if (!SetTimer(window, id, timer.Interval(), nullptr)) return;
    timers[id] = &timer;
    static_cast<TimerState*>(timer.NativeData())->id = id;
}

void Win32Backend::StopTimer(TTimer& timer) {
    auto* n = static_cast<TimerState*>(timer.NativeData());
    if (!n || !n->id) return;
    if (timerWindow) KillTimer(timerWindow, n->id);
    timers.erase(n->id);
    n->id = 0;
}

HWND ApplicationWindow() {
    if (!applicationWindow && RegisterClasses()) {
        std::u16string title = Application ? Cp1250ToUtf16(Application->Title) : std::u16string();
        applicationWindow = CreateWindowExW(0, Wide(Classes().application), Wide(title), WS_POPUP, 0, 0, 0, 0, nullptr,
                                            nullptr, ModuleInstance(), nullptr);
    }
    return applicationWindow;
}

bool Win32Backend::Open(std::string& problem) {
    if (RegisterClasses()) return true;
    problem = "cannot register the window classes (error " + std::to_string(GetLastError()) + ")";
    return false;
}

// The system's queue already merges what must not pile up: WM_PAINT, WM_TIMER and WM_MOUSEMOVE
// are made when the queue is otherwise empty, at most one of each.
void Win32Backend::RunUntil(const std::function<bool()>& done) {
    ++loopDepth;
    MSG msg;
    while (!done()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            // A nested loop leaves the quit message to the loop that encloses it.
            if (loopDepth > 1) ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The outermost loop takes a quit message that is still waiting (posted as it ended).
    if (loopDepth == 1) PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    --loopDepth;
}

void Win32Backend::ProcessMessages() {
    // Bounded: a timer whose handler takes longer than its interval is due again at every look,
    // and the caller must get control back.
    const int kMostMessages = 1000;
    MSG msg;
    for (int i = 0; i < kMostMessages && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) {
            // Inside a loop the quit message stays for that loop; outside any, it is taken here.
            if (loopDepth > 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace win32
}  // namespace plat
