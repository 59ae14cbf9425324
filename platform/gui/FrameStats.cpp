/*
 * Counts painted frames in one slot per second since the program began, and prints a second's
 * total to stderr once a frame falls in a later one. CountAt grows FPerSecond to the current
 * second, and WriteUpTo moves FWritten forward so that no second is printed twice.
 */
#include "FrameStats.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Taken while the program initialises, before main runs.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

}  // namespace

std::unique_ptr<TFrameStats> TFrameStats::FromEnvironment() {
    const char* value = std::getenv("ORVANE_FRAME_STATS");
    if (!value || !*value || std::strcmp(value, "0") == 0) return nullptr;
    return std::make_unique<TFrameStats>();
}

void TFrameStats::Count() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                          kProgramStart);
    CountAt(ms.count());
}

void TFrameStats::CountAt(int64_t msSinceStart) {
    if (msSinceStart < 0) return;
    const size_t second = size_t(msSinceStart / 1000);
    // A program measured for hours still keeps only a few kilobytes.
    if (second >= 24 * 3600) return;
    // Seconds without a frame get a zero and are printed too: a frame at 2500 ms after one at 400
    // ms makes three slots and prints seconds 0 and 1.
    if (FPerSecond.size() <= second) FPerSecond.resize(second + 1, 0);
    ++FPerSecond[second];
    WriteUpTo(second);
}

void TFrameStats::WriteUpTo(size_t second) {
    if (FWritten >= second) return;
    for (; FWritten < second; ++FWritten)
        std::fprintf(stderr, "frames shown in second %zu: %d\n", FWritten, int(FPerSecond[FWritten]));
    std::fflush(stderr);
}

TFrameStats::~TFrameStats() { WriteUpTo(FPerSecond.size()); }
