// The message loop every POSIX backend shares: one event source (a display connection), a timer
// queue and other readable descriptors (the signal self-pipe), waited on with poll(). It keeps the
// system's queue rules: events first, then the merged paints, then the due timers, each ticking
// once however late; a quit message ends the outermost loop and passes through nested ones (the
// loops of message boxes). Single-threaded.
#pragma once

#include <functional>

#include "platform/forms/Timer.h"

namespace plat {
namespace posix {

// The loop's state of one timer (TTimer::NativeData()).
struct TimerState : NativeState {
    unsigned interval = 0;
    double due = 0;  // when it ticks next, in posix::NowMs() time
};

// Milliseconds on the monotonic clock.
double NowMs();

// What a backend gives the loop: its connection and what to do with its events.
class EventSource {
public:
    virtual ~EventSource() = default;
    // The descriptor to wait on.
    virtual int Fd() = 0;
    // Handles the events waiting now (stopping early once QuitPosted()).
    virtual void HandleEvents() = 0;
    // Paints every window with a paint pending, once each.
    virtual void PaintPending() = 0;
    // Events already read from the descriptor and queued: the loop then does not wait.
    virtual bool EventsQueued() = 0;
    // Sends what is buffered before the loop waits.
    virtual void Flush() = 0;
};

// The backend's source, set once its connection is open; until then the loops return at once.
void SetEventSource(EventSource* source);
EventSource* CurrentEventSource();

// The timer queue, at the timer's interval.
void StartTimer(TTimer& timer);
void StopTimer(TTimer& timer);

// The loop also waits on `fd` and calls `onReadable` when there is something to read.
void WatchReadable(int fd, std::function<void()> onReadable);
// Stops waiting on `fd` (before it is closed).
void UnwatchReadable(int fd);

// The quit message.
void PostQuit();
bool QuitPosted();

// Runs until `done` or a quit message; only the outermost loop takes the quit message.
void RunUntil(const std::function<bool()>& done);
// Handles what is waiting now, without blocking; outside a loop it also takes a pending quit message.
void ProcessMessages();

}  // namespace posix
}  // namespace plat
