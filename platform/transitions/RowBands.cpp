#include "RowBands.h"

#include <algorithm>

#include "EffectContext.h"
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

// Set while a thread runs a band: a band that shares out work of its own
// does it alone (its cache's threads may be the ones running it).
thread_local bool tInBand = false;

}  // namespace

void RunRowBands(TEffectCache& cache, int64_t pixels, int height, TRowBandFn fn, void* context) {
    if (height <= 0) return;
    if (pixels < kParallelPixels || height < 2 || tInBand) {
        fn(context, 0, height);
        return;
    }
    if (!cache.Workers) cache.Workers = std::make_unique<TWorkerPool>(TWorkerPool::DefaultParticipants(kMaxParticipants));
    TWorkerPool& pool = *cache.Workers;
    if (pool.Participants() == 1) {
        fn(context, 0, height);
        return;
    }
    const int bands = std::min(height, pool.Participants() * kBandsPerParticipant);
    auto task = [&](int i) {
        tInBand = true;
        fn(context, int(int64_t(height) * i / bands), int(int64_t(height) * (i + 1) / bands));
        tInBand = false;
    };
    pool.Run(bands, task);
}

}  // namespace transitions
