// What an effect sees during one step and what it keeps between steps.
// Internal to the transitions module.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Random.h"
#include "TBitmap32.h"
#include "TWorkerPool.h"

namespace transitions {

// A run of pixels [X0, X1) of one row.
struct TSpan {
    int X0 = 0;
    int X1 = 0;
};

// Patterns, scratch buffers and worker threads of one transition. The
// patterns are made at the first step of an effect (Built) from Random,
// which is seeded from the state's seed and the effect number; they are made
// anew when the effect or the size changes.
struct TEffectCache {
    int Effect = 0;
    int Width = 0;
    int Height = 0;
    bool Built = false;
    TRandom Random;
    std::vector<uint8_t> Bytes;          // a noise tile
    std::unique_ptr<uint8_t[]> HalfMap;  // reveal times of blocks of 2 x 2 pixels (RevealByHalfMap)
    std::vector<float> Values;           // one random value per strip or cell
    std::vector<int> Ints;               // uneven edges, visiting orders, shuffled times
    uint64_t HashKey = 0;                // for values hashed from a cell's number, not kept
    // Scratch, reused at every step.
    std::vector<TColor32> Line;
    std::vector<int> Map;
    std::vector<TSpan> Spans;
    std::unique_ptr<TColor32[]> Pixels;  // PixelCount pixels, left unset when made
    size_t PixelCount = 0;
    // The threads that share out the rows of large steps (RowBands.h), made
    // at the first of them and kept, whatever the effect, until the
    // transition ends.
    std::unique_ptr<TWorkerPool> Workers;
};

// One step. W x H is the area worked on (the bitmaps' common part); PW and
// PH the progress size, clamped to it; P the progress 1..99 (0 and 100 never
// reach an effect) and T = P / 100. Old, when the caller has it, is the old
// picture Dst was filled from (at least W x H, not changed by the step): an
// effect that moves the old picture reads it there instead of from Dst.
struct TEffectStep {
    TBitmap32& Dst;
    const TBitmap32& Src;
    int W;
    int H;
    int PW;
    int PH;
    int P;
    double T;
    TEffectCache& Cache;
    const TBitmap32* Old = nullptr;
};

enum class TSide { Left, Right, Top, Bottom };
enum class TCorner { TopLeft, TopRight, BottomLeft, BottomRight };

inline bool IsLeft(TCorner c) { return c == TCorner::TopLeft || c == TCorner::BottomLeft; }
inline bool IsTop(TCorner c) { return c == TCorner::TopLeft || c == TCorner::TopRight; }

inline double Clamp01(double v) { return v < 0.0 ? 0.0 : v > 1.0 ? 1.0 : v; }

// Fisher-Yates shuffle of 0 .. n-1 into out.
void ShuffledOrder(TRandom& random, int n, std::vector<int>& out, size_t offset = 0);

}  // namespace transitions
