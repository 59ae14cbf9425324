// Sharing the rows of a step out over worker threads. Internal to the
// transitions module.
#pragma once

#include <cstdint>
#include <type_traits>

namespace transitions {

struct TEffectCache;

using TRowBandFn = void (*)(void* context, int y0, int y1);

// See ForEachRowBand.
void RunRowBands(TEffectCache& cache, int64_t pixels, int height, TRowBandFn fn, void* context);

// Calls rows(y0, y1) for bands of rows [y0, y1) that together cover
// 0 .. height-1, each row in exactly one band. A large frame (pixels is the
// size of the work in pixels) is shared out over the transition's worker
// threads, which the cache makes at its first large frame and keeps: the
// bands then run side by side in no fixed order, so a band may only write
// its own rows and read nothing another band writes. A small frame, or a
// call made from inside a band, is one call rows(0, height) on the caller's
// thread. One thread at a time may use a cache.
template <class Rows>
void ForEachRowBand(TEffectCache& cache, int64_t pixels, int height, Rows&& rows) {
    using TRows = std::remove_reference_t<Rows>;
    RunRowBands(cache, pixels, height, [](void* c, int y0, int y1) { (*static_cast<TRows*>(c))(y0, y1); },
                const_cast<void*>(static_cast<const void*>(&rows)));
}

}  // namespace transitions
