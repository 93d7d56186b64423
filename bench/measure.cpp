// Starts one benchmark process fresh and measures it from outside, the same way for every
// program: wall time from just before the start, CPU time (all threads) and peak resident set
// from wait4. Optionally ends it with SIGTERM after a while (for `lumiko /s`, which runs until
// told to stop). The child's own key=value lines are passed on; a first_swap_ns among them
// becomes startup_ms, the time from the start to the first frame at the X server.
//   bench_measure [--stop-after SECONDS] PROGRAM [ARGS...]
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bench_clock.h"

extern char** environ;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: bench_measure [--stop-after SECONDS] PROGRAM [ARGS...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int at = 1;
    double stopAfter = 0;
    if (at < argc && std::strcmp(argv[at], "--stop-after") == 0) {
        if (at + 1 >= argc) return Usage();
        char* end = nullptr;
        stopAfter = std::strtod(argv[at + 1], &end);
        if (!end || *end != '\0' || !(stopAfter > 0) || stopAfter > 3600) return Usage();
        at += 2;
    }
    if (at >= argc) return Usage();

    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        return 1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);

    const std::int64_t start = bench::NowNs();
    pid_t pid = -1;
    int spawnError = posix_spawn(&pid, argv[at], &actions, nullptr, argv + at, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawnError != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[at], std::strerror(spawnError));
        return 1;
    }

    // Read what it prints until it ends (end of file), stopping it when its time is up.
    std::string output;
    const std::int64_t stopAt = start + static_cast<std::int64_t>(stopAfter * 1e9);
    bool stopped = false;
    for (;;) {
        int timeout = -1;
        if (stopAfter > 0 && !stopped) {
            std::int64_t left = stopAt - bench::NowNs();
            if (left <= 0) {
                kill(pid, SIGTERM);
                stopped = true;
                continue;
            }
            timeout = static_cast<int>(left / 1000000) + 1;
        }
        pollfd fd{out[0], POLLIN, 0};
        int ready = poll(&fd, 1, timeout);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buffer[4096];
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);

    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const double wall = bench::Seconds(bench::NowNs() - start);

    std::fputs(output.c_str(), stdout);
    if (!output.empty() && output.back() != '\n') std::putchar('\n');
    std::printf("wall_s=%.4f\ncpu_s=%.4f\nmaxrss_kb=%ld\n", wall,
                bench::TimevalSeconds(usage.ru_utime) + bench::TimevalSeconds(usage.ru_stime), usage.ru_maxrss);
    const char* first = std::strstr(output.c_str(), "first_swap_ns=");
    if (first) {
        long long swapNs = std::atoll(first + std::strlen("first_swap_ns="));
        std::printf("startup_ms=%.3f\n", static_cast<double>(swapNs - start) / 1e6);
    }

    const bool endedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const bool endedByUs = stopped && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
    if (!endedWell && !endedByUs) {
        if (WIFSIGNALED(status)) std::fprintf(stderr, "%s: killed by signal %d\n", argv[at], WTERMSIG(status));
        else std::fprintf(stderr, "%s: exit status %d\n", argv[at], WEXITSTATUS(status));
        return 1;
    }
    return 0;
}
