// The process's start: streams, signals, watchdog, in that order.
#include "platform/posix/posix_process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/posix_signals.h"
#include "platform/posix/posix_watchdog.h"

namespace plat::posix {

void ReopenClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free number: this one, as every lower one is open by now.
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd && opened >= 0) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

void GuardProcess() {
    ReopenClosedStandardStreams();
    QuitOnTerminationSignals();
    StartWatchdog();
}

}  // namespace plat::posix
