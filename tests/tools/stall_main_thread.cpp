// Stalls one process's main thread while its other threads run on, as a driver call that never
// returns would: the thread is stopped through ptrace (PTRACE_SEIZE and PTRACE_INTERRUPT act on
// the one thread they name, unlike SIGSTOP, which stops the whole process). Says "stalled" on
// stderr once the thread is stopped, then waits until the process ends, and ends with it; killed
// before, it lets the thread go on.
//   lumiko_stall_main_thread PID
#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PID\n", argv[0]);
        return 2;
    }
    const pid_t thread = static_cast<pid_t>(std::atoi(argv[1]));  // the main thread's id is the process's
    if (ptrace(PTRACE_SEIZE, thread, nullptr, nullptr) != 0 || ptrace(PTRACE_INTERRUPT, thread, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "cannot stop thread %d: %s\n", thread, std::strerror(errno));
        return 1;
    }
    int status = 0;
    if (waitpid(thread, &status, __WALL) != thread) return 1;
    std::fprintf(stderr, "stalled\n");
    // Held in its stop: every further stop (a signal for it) is left as it is, until it ends.
    while (waitpid(thread, &status, __WALL) == thread)
        if (WIFEXITED(status) || WIFSIGNALED(status)) return 0;
    return 0;
}
