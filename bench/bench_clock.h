// Clocks the benchmark programs share, so every program measures the same way: the monotonic
// clock (comparable across processes) and this process's CPU time, all threads included.
#pragma once

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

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
    // Call once everything drawn has been shown (glFinish, XSync).
    void Print(long frames) const {
        std::printf("frame_ms=%.4f\n", Seconds(NowNs() - start_) * 1000 / frames);
        if (blocks_ > 0) std::printf("frame_best_ms=%.4f\n", Seconds(best_) * 1000 / kBlock);
    }

private:
    std::int64_t start_ = 0, blockStart_ = 0, best_ = -1;
    long inBlock_ = 0, blocks_ = 0;
};

}  // namespace bench
