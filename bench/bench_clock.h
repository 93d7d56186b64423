// Clocks the benchmark programs share, so every program measures the same way: a monotonic clock
// and this process's CPU time, all threads (the GL driver's included). On Linux CLOCK_MONOTONIC
// (comparable across processes) and getrusage; on Windows, under Wine, the performance counter and
// GetProcessTimes.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <time.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace bench {

#ifdef _WIN32
inline std::int64_t NowNs() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<std::int64_t>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Whole seconds and the rest apart: counts times 1e9 would overflow after a few hours.
    const std::int64_t count = now.QuadPart;
    return count / frequency * 1000000000 + count % frequency * 1000000000 / frequency;
}
#else
inline std::int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
#endif

inline double Seconds(std::int64_t ns) { return static_cast<double>(ns) / 1e9; }

#ifdef _WIN32
// User plus kernel time of the whole process, in seconds.
inline double CpuSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    auto hundredNs = [](const FILETIME& t) {
        return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(hundredNs(kernel) + hundredNs(user)) / 1e7;
}
#else
inline double TimevalSeconds(const timeval& tv) { return tv.tv_sec + tv.tv_usec / 1e6; }

// User plus system time of the whole process (llvmpipe's rendering threads included).
inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return TimevalSeconds(usage.ru_utime) + TimevalSeconds(usage.ru_stime);
}
#endif

// Times frames drawn back to back. Besides the mean it keeps the fastest run of kBlock frames in
// a row: on a busy machine that is the closest to what a frame costs when nothing else gets in
// the way, so ratios of it scatter less than ratios of means.
class FrameClock {
public:
    static constexpr long kBlock = 10;

    void Start() { start_ = blockStart_ = NowNs(); }
    void FrameDone() {
        if (++inBlock_ < kBlock) return;
        const std::int64_t now = NowNs();
        best_ = best_ < 0 ? now - blockStart_ : std::min(best_, now - blockStart_);
        blockStart_ = now;
        inBlock_ = 0;
        ++blocks_;
    }
    // Call once everything drawn has been shown (glFinish; on X11 also XSync).
    void Print(long frames) const {
        std::printf("frame_ms=%.4f\n", Seconds(NowNs() - start_) * 1000 / frames);
        if (blocks_ > 0) std::printf("frame_best_ms=%.4f\n", Seconds(best_) * 1000 / kBlock);
    }

private:
    std::int64_t start_ = 0, blockStart_ = 0, best_ = -1;
    long inBlock_ = 0, blocks_ = 0;
};

}  // namespace bench
