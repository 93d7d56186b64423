// Clocks the benchmark programs share, so every program measures the same way: the monotonic
// clock (comparable across processes) and this process's CPU time, all threads included.
#pragma once

#include <sys/resource.h>
#include <time.h>

#include <cstdint>

namespace bench {

inline std::int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

inline double Seconds(std::int64_t ns) { return static_cast<double>(ns) / 1e9; }

inline double TimevalSeconds(const timeval& tv) { return tv.tv_sec + tv.tv_usec / 1e6; }

// User plus system time of the whole process (llvmpipe's rendering threads included).
inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return TimevalSeconds(usage.ru_utime) + TimevalSeconds(usage.ru_stime);
}

}  // namespace bench
