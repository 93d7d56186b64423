// The message loop and the timers on Windows: the system's own queue, and system timers on a
// message-only window of ours, each timer by an id of its own.
#include <memory>

#include "platform/win32/win32_backend.h"

namespace plat::win32 {

HWND Win32State::TimerWindow() {
    if (!timerWindow) {
        // The state travels in the creation parameters and is kept in GWLP_USERDATA.
        timerWindow = CreateWindowExW(0, Wide(timerClass), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ModuleInstance(),
                                      this);
    }
    return timerWindow;
}

LRESULT CALLBACK TimerWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* state = reinterpret_cast<Win32State*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (msg == WM_TIMER && state) {
        auto timer = state->timers.find(static_cast<UINT_PTR>(wParam));
        if (timer != state->timers.end()) timer->second->DispatchTick();  // the tick may stop or free the timer
        return 0;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

void Win32Backend::StartTimer(TTimer& timer) {
    if (!timer.NativeData()) timer.SetNativeData(std::make_unique<TimerState>());
    StopTimer(timer);
    HWND window = state_ ? state_->TimerWindow() : nullptr;
    if (!window) return;
    const UINT_PTR id = ++state_->lastTimerId;
    if (!SetTimer(window, id, timer.Interval(), nullptr)) return;
    state_->timers[id] = &timer;
    static_cast<TimerState*>(timer.NativeData())->id = id;
}

void Win32Backend::StopTimer(TTimer& timer) {
    auto* n = static_cast<TimerState*>(timer.NativeData());
    if (!n || !n->id) return;
    // A timer started before the backend was last closed has no system timer any more.
    if (state_) {
        auto running = state_->timers.find(n->id);
        if (running != state_->timers.end() && running->second == &timer) {
            KillTimer(state_->timerWindow, n->id);
            state_->timers.erase(running);
        }
    }
    n->id = 0;
}

// The system's queue already merges what must not pile up: WM_PAINT, WM_TIMER and WM_MOUSEMOVE
// are made when the queue is otherwise empty, at most one of each.
void Win32Backend::RunUntil(const std::function<bool()>& done) {
    if (!state_) return;
    ++state_->loopDepth;
    MSG msg;
    while (!done()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            // A nested loop leaves the quit message to the loop that encloses it.
            if (state_->loopDepth > 1) ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (!state_) return;  // closed by what the message ran
    }
    // The outermost loop takes a quit message that is still waiting (posted as it ended).
    if (state_->loopDepth == 1) PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    --state_->loopDepth;
}

void Win32Backend::ProcessMessages() {
    if (!state_) return;
    // Bounded: a timer whose handler takes longer than its interval is due again at every look,
    // and the caller must get control back.
    const int kMostMessages = 1000;
    MSG msg;
    for (int i = 0; i < kMostMessages && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) {
            // Inside a loop the quit message stays for that loop; outside any, it is taken here.
            if (state_->loopDepth > 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace plat::win32
