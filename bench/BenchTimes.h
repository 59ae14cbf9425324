// What the frame benchmarks measure besides wall time: the CPU time of all
// the process's threads (the engine's workers included), and the time of
// one memcpy of a frame, taken in the same run as the frames it is compared
// with.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

using TBenchClock = std::chrono::steady_clock;

// CPU seconds of every thread of the process so far.
inline double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

inline double SecondsSince(TBenchClock::time_point t0) {
    return std::chrono::duration<double>(TBenchClock::now() - t0).count();
}

// The median time of reps memcpys of a frame of pixels pixels.
inline double MedianMemcpySeconds(size_t pixels, int reps) {
    std::vector<uint32_t> a(pixels, 0x01020304u), b(pixels);
    std::vector<double> t;
    for (int i = 0; i < reps; ++i) {
        const auto t0 = TBenchClock::now();
        std::memcpy(b.data(), a.data(), pixels * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
        t.push_back(SecondsSince(t0));
    }
    std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
    return t[t.size() / 2];
}

// The memcpy time around a measurement: the mean of the medians taken just
// before and just after it.
inline double MemcpyAround(double before, double after) { return (before + after) / 2; }
