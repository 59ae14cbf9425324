#include "RowBands.h"

#include <algorithm>
#include <mutex>

#include "TWorkerPool.h"

namespace transitions {
namespace {

// Below this many pixels a step is over before the threads would be woken.
constexpr int64_t kParallelPixels = int64_t(1) << 18;
// Steps are mostly bound by memory: more threads than this gain little.
constexpr int kMaxParticipants = 8;
// Bands per participant, so that a thread held up elsewhere holds up only
// a small part of the step.
constexpr int kBandsPerParticipant = 4;

// The threads, made at the first large step and kept for the life of the
// program. One step uses them at a time.
struct TSharedPool {
    std::mutex Busy;
    TWorkerPool Pool{TWorkerPool::DefaultParticipants(kMaxParticipants)};
};

TSharedPool& Shared() {
    static TSharedPool shared;
    return shared;
}

// Set while a thread runs a band: a band that shares out work of its own
// does it alone.
thread_local bool tInBand = false;

}  // namespace

void RunRowBands(int64_t pixels, int height, TRowBandFn fn, void* context) {
    if (height <= 0) return;
    if (pixels < kParallelPixels || height < 2 || tInBand) {
        fn(context, 0, height);
        return;
    }
    TSharedPool& shared = Shared();
    std::unique_lock<std::mutex> lock(shared.Busy, std::try_to_lock);
    if (!lock.owns_lock() || shared.Pool.Participants() == 1) {
        fn(context, 0, height);
        return;
    }
    const int bands = std::min(height, shared.Pool.Participants() * kBandsPerParticipant);
    auto task = [&](int i) {
        tInBand = true;
        fn(context, int(int64_t(height) * i / bands), int(int64_t(height) * (i + 1) / bands));
        tInBand = false;
    };
    shared.Pool.Run(bands, task);
}

}  // namespace transitions
