// A thread that ends the process when its main thread can no longer end it: a termination signal
// not acted on within a second (the main thread blocked in a call that never returns: an
// XOpenDisplay or a GL swap against a server that never answers), or a main thread that has not
// come back to its loop for several seconds (a driver hung in a swap, a server that stopped
// answering, a deadlock), so that a lock screen and the desk under the saver are seen again.
// Time the watchdog itself did not see pass (the process stopped by SIGSTOP, a machine asleep)
// counts for neither.
#pragma once

namespace plat::posix {

// How long the main thread may stay away from its loop, and how long a signal may wait.
constexpr int kStallLimitMs = 5000;
constexpr int kSignalLimitMs = 500;

// Starts the thread (once). The loop's turns are reported with the two calls below.
void StartWatchdog();

// The main thread is at a turn of its loop / about to wait there for input, for at most
// `timeoutMs` (-1: until input comes; a wait for input, however long, is no stall).
void MainThreadTurns();
void MainThreadWaits(int timeoutMs);

// A termination signal came (async-signal-safe).
void NoteTerminationSignal();

}  // namespace plat::posix
