// The Windows counterpart of bench_clock.h for the programs measured under Wine: the performance
// counter for wall time and GetProcessTimes for this process's CPU time (all threads, the GL
// driver's included), and the same frame clock, so the figures read as the Linux ones do.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace bench {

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

inline double Seconds(std::int64_t ns) { return static_cast<double>(ns) / 1e9; }

// User plus kernel time of the whole process, in seconds.
inline double CpuSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    auto hundredNs = [](const FILETIME& t) {
        return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(hundredNs(kernel) + hundredNs(user)) / 1e7;
}

// As bench_clock.h: the mean, and the fastest run of kBlock frames in a row.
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
    // Call once everything drawn has been shown (glFinish).
    void Print(long frames) const {
        std::printf("frame_ms=%.4f\n", Seconds(NowNs() - start_) * 1000 / frames);
        if (blocks_ > 0) std::printf("frame_best_ms=%.4f\n", Seconds(best_) * 1000 / kBlock);
    }

private:
    std::int64_t start_ = 0, blockStart_ = 0, best_ = -1;
    long inBlock_ = 0, blocks_ = 0;
};

}  // namespace bench
