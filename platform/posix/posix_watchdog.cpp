// The watchdog thread: it looks every tenth of a second at whether the main thread moved.
#include "platform/posix/posix_watchdog.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>

#include "platform/system/ProgramName.h"

namespace plat::posix {

namespace {

constexpr auto kTick = std::chrono::milliseconds(100);
// A gap between two of the watchdog's own ticks longer than this is time the process did not
// run (stopped by SIGSTOP, as screen lockers stop their savers while they ask for a password, or
// the machine asleep): it is not counted as a stall of the main thread.
constexpr long kLongestSeenGapMs = 1000;

using Clock = std::chrono::steady_clock;
constexpr std::int64_t kNotWaiting = 0, kWaitingForInput = std::numeric_limits<std::int64_t>::max();

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

std::atomic<unsigned> turns{0};
// Until when the main thread waits in its loop's poll(): a wait that ends with a timer is due back
// then (a thread stopped inside it is as stuck as one stopped anywhere else), one without a timer
// may last as long as no input comes.
std::atomic<std::int64_t> waitEnd{kNotWaiting};
std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "NoteTerminationSignal runs in a signal handler");

// The watchdog cannot hand the end to the main thread, which is the one that does not move: the
// program otherwise ends through TApplication::End, closing its forms on the main thread, but here
// that thread sits in a call that may never return. So the watchdog ends the process itself, with
// _exit: no destructors or atexit handlers run on this thread beside a main thread in mid-call
// (they would touch the same connection and GL state); the system closes the connection, and the
// window goes with it.
[[noreturn]] void EndProcess(int status, const std::string& line) {
    if (!line.empty()) {
        const ssize_t written = write(STDERR_FILENO, line.data(), line.size());  // not stdio: its lock may be held
        (void)written;
    }
    _exit(status);
}

void Watch(std::string stallLine) {
    pthread_setname_np(pthread_self(), "watchdog");  // seen in /proc/PID/task/*/comm
    auto last = Clock::now();
    unsigned lastTurns = turns.load();
    long stuckMs = 0, sinceSignalMs = 0;
    while (true) {
        std::this_thread::sleep_for(kTick);
        const auto now = Clock::now();
        const long gapMs = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
        last = now;
        const bool seen = gapMs <= kLongestSeenGapMs;
        const unsigned nowTurns = turns.load();
        if (nowTurns != lastTurns || waitEnd.load() > NowMs()) stuckMs = 0;
        else if (seen) stuckMs += gapMs;
        lastTurns = nowTurns;
        if (signalled.load() && seen) sinceSignalMs += gapMs;
        // A signal asked for the end: it is what the user wanted, so the status is that of an end
        // on a signal acted on in the loop.
        if (sinceSignalMs >= kSignalLimitMs) EndProcess(0, "");
        if (stuckMs >= kStallLimitMs) EndProcess(1, stallLine);
    }
}

}  // namespace

void StartWatchdog() {
    static bool started = false;
    if (started) return;
    started = true;
    const std::string line = ProgramInstanceName() + ": the program has not moved for " +
                             std::to_string(kStallLimitMs / 1000) +
                             " s (a server or the graphics driver stopped answering): ending\n";
    // The thread takes no signals: they go to the main thread, whose blocking calls they interrupt.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    std::thread(Watch, line).detach();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void MainThreadTurns() {
    waitEnd.store(kNotWaiting);
    turns.fetch_add(1);
}

void MainThreadWaits(int timeoutMs) { waitEnd.store(timeoutMs < 0 ? kWaitingForInput : NowMs() + timeoutMs); }

void NoteTerminationSignal() { signalled.store(true); }

}  // namespace plat::posix
