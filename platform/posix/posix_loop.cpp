// The shared POSIX loop: events, merged paints, due timers, then poll() until the next timer.
#include "platform/posix/posix_loop.h"

#include <poll.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "platform/posix/posix_watchdog.h"

namespace plat {
namespace posix {

namespace {

EventSource* source = nullptr;
bool quitPosted = false;
int loopDepth = 0;
std::vector<TTimer*> timers;  // the running ones
std::vector<std::pair<int, std::function<void()>>> watched;

TimerState& StateOf(TTimer* timer) { return *static_cast<TimerState*>(timer->NativeData()); }

// Each due timer ticks once; a late timer does not catch up, as WM_TIMER never piles up.
void TickDueTimers() {
    double now = NowMs();
    std::vector<TTimer*> due;
    for (TTimer* timer : timers)
        if (StateOf(timer).due <= now) due.push_back(timer);
    for (TTimer* timer : due) {
        // Stopped (or freed) by an earlier tick: looked up, not touched.
        if (std::find(timers.begin(), timers.end(), timer) == timers.end()) continue;
        TimerState& n = StateOf(timer);
        double next = n.due + n.interval;
        n.due = next > now ? next : now + n.interval;
        timer->DispatchTick();
        if (quitPosted) return;
    }
}

int MillisecondsToNextTimer() {
    if (timers.empty()) return -1;
    double first = StateOf(timers.front()).due;
    for (TTimer* timer : timers) first = std::min(first, StateOf(timer).due);
    double wait = first - NowMs();
    return wait <= 0 ? 0 : static_cast<int>(wait) + 1;
}

void Pump(bool block, const std::function<bool()>& done) {
    MainThreadTurns();
    source->HandleEvents();
    if (quitPosted || (done && done())) return;
    source->PaintPending();
    if (quitPosted || (done && done())) return;
    TickDueTimers();
    if (!block || quitPosted || (done && done())) return;
    source->Flush();
    std::vector<pollfd> fds{{source->Fd(), POLLIN, 0}};
    for (auto& [fd, onReadable] : watched) fds.push_back({fd, POLLIN, 0});
    const int timeout = source->EventsQueued() ? 0 : MillisecondsToNextTimer();
    MainThreadWaits(timeout);
    poll(fds.data(), fds.size(), timeout);
    MainThreadTurns();
    const auto watching = watched;  // a call may stop a watch
    for (std::size_t i = 1; i < fds.size(); ++i)
        if (fds[i].revents & POLLIN) watching[i - 1].second();
}

}  // namespace

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

void SetEventSource(EventSource* eventSource) { source = eventSource; }
EventSource* CurrentEventSource() { return source; }

void StartTimer(TTimer& timer) {
    if (!timer.NativeData()) timer.SetNativeData(std::make_unique<TimerState>());
    StopTimer(timer);
    timers.push_back(&timer);
    StateOf(&timer).interval = timer.Interval();
    StateOf(&timer).due = NowMs() + timer.Interval();
}

void StopTimer(TTimer& timer) { timers.erase(std::remove(timers.begin(), timers.end(), &timer), timers.end()); }

void WatchReadable(int fd, std::function<void()> onReadable) { watched.emplace_back(fd, std::move(onReadable)); }

void UnwatchReadable(int fd) {
    watched.erase(std::remove_if(watched.begin(), watched.end(), [fd](const auto& w) { return w.first == fd; }),
                  watched.end());
}

void PostQuit() { quitPosted = true; }
bool QuitPosted() { return quitPosted; }

void RunUntil(const std::function<bool()>& done) {
    if (!source) return;
    ++loopDepth;
    while (!quitPosted && !done()) Pump(true, done);
    if (loopDepth == 1) quitPosted = false;
    --loopDepth;
}

void ProcessMessages() {
    if (source) Pump(false, nullptr);
    // Outside any loop the quit message is taken here, as a peek would take it.
    if (loopDepth == 0) quitPosted = false;
}

}  // namespace posix
}  // namespace plat
