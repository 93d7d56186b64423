// The signal self-pipe.
#include "platform/posix/posix_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/contract/Backend.h"
#include "platform/posix/posix_loop.h"
#include "platform/posix/posix_watchdog.h"

namespace plat::posix {

namespace {

int signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const int saved = errno;
    NoteTerminationSignal();  // the bound on the end, should the main thread be blocked
    const char byte = 1;
    const ssize_t written = write(signalPipe[1], &byte, 1);  // a full pipe already holds a wake-up
    (void)written;
    errno = saved;
}

void OnSignalPipe() {
    char bytes[16];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) continue;
    EndProgram(TEndCause::Signal);
}

}  // namespace

void QuitOnTerminationSignals() {
    if (signalPipe[0] >= 0) return;
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    WatchReadable(signalPipe[0], OnSignalPipe);
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace plat::posix
