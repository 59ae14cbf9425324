// Maps of reveal times for shapes around the centre of the picture (turning
// shapes, rings), worked out a row of blocks at a time from each block's
// distance and direction from the centre. Internal to the transitions module.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "RowBands.h"
#include "ThresholdReveal.h"

namespace transitions {

// Whether the processor has AVX2.
bool HasAvx2();

#if defined(__x86_64__) || defined(__i386__)
template <auto Body, class... Args>
[[gnu::target("avx2")]] void RunBuiltForAvx2(Args... args) {
    Body(args...);
}
#endif

// Calls Body(args...), built for AVX2 when the processor has it, which
// vectorises plain arithmetic twice as wide; the results are the same (no
// fused multiply-adds either way). Body must be always_inline.
template <auto Body, class... Args>
void RunFastest(Args... args) {
#if defined(__x86_64__) || defined(__i386__)
    if (HasAvx2()) {
        RunBuiltForAvx2<Body>(args...);
        return;
    }
#endif
    Body(args...);
}

// atan2(y, x) to within about 1e-5 radians, without branches.
inline float FastAtan2(float y, float x) {
    constexpr float pi = 3.14159265358979f;
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float big = std::max(ax, ay), small = std::min(ax, ay);
    const float a = small / std::max(big, 1e-30f), q = a * a;
    float r = ((-0.0464964749f * q + 0.15931422f) * q - 0.327622764f) * q * a + a;
    r = ay > ax ? pi / 2 - r : r;
    r = x < 0 ? pi - r : r;
    return y < 0 ? -r : r;
}

// Cosine and sine of angles up to about 1.2 radians either way, to within
// about 1e-6, in plain arithmetic (so that loops over them vectorise).
inline float CosSmall(float a) {
    const float q = a * a;
    return 1.0f + q * (-1.0f / 2 + q * (1.0f / 24 + q * (-1.0f / 720 + q * (1.0f / 40320))));
}
inline float SinSmall(float a) {
    const float q = a * a;
    return a * (1.0f + q * (-1.0f / 6 + q * (1.0f / 120 + q * (-1.0f / 5040 + q * (1.0f / 362880)))));
}

// The direction of the offset (dx, dy) (y pointing down) in turns 0 .. 1
// clockwise from straight up.
inline float TurnsFromUp(float dx, float dy) {
    const float t = FastAtan2(dx, -dy) * (0.5f / 3.14159265358979f);
    return t < 0 ? t + 1.0f : t;
}

// Distances r[i] of the centres of the blocks of a map row (see
// RevealByHalfMap) from the picture's centre column cx, and, unless turns is
// null, their directions turns[i] (TurnsFromUp); dy is the row's offset from
// the centre. Each as std::sqrt and TurnsFromUp give, many at a time.
void PolarRow(int width, float cx, float dy, float* r, float* turns);

// Centre of block i of a map over `size` pixels, kept inside the picture.
inline float BlockCentre(int i, int size) { return std::min(2.0f * float(i) + 1.0f, float(size) - 0.5f); }

// values[i] := times[i] x scale, within 0..255.
inline void QuantiseTimes(const float* times, float scale, uint8_t* values, size_t count) {
    for (size_t i = 0; i < count; ++i) values[i] = uint8_t(int(std::clamp(times[i] * scale, 0.0f, 255.0f)));
}

// One row of blocks seen from the centre of the picture.
struct TPolarRow {
    int Index;           // of the row in the map
    int Count;           // blocks
    const float* R;      // distances
    const float* Turns;  // directions, when asked for
    const float* Dx;     // offsets across
    float Dy;            // the row's offset down
};

// Fills cache.HalfMap with the map of the step's size, a row of blocks at
// a time: rowValues(row, values) gives the values of a row of blocks
// (directions worked out when directions is set). The rows are worked out
// side by side on the worker threads: rowValues must only read what it
// shares.
template <class RowValues>
void BuildPolarMap(TEffectStep& s, bool directions, RowValues rowValues) {
    const int W = s.W, H = s.H, hw = HalfWidth(W), hh = HalfWidth(H);
    const float cx = float(W) / 2.0f, cy = float(H) / 2.0f;
    // Left unset: every block is written below, each row by the thread
    // that works it out.
    s.Cache.HalfMap.reset(new uint8_t[size_t(hw) * size_t(hh)]);
    uint8_t* const map = s.Cache.HalfMap.get();
    ForEachRowBand(s.Cache, int64_t(W) * H, hh, [&](int j0, int j1) {
        std::vector<float> scratch(3 * size_t(hw));
        float *r = scratch.data(), *turns = r + hw, *dx = turns + hw;
        for (int i = 0; i < hw; ++i) dx[i] = BlockCentre(i, W) - cx;
        for (int j = j0; j < j1; ++j) {
            const float dy = BlockCentre(j, H) - cy;
            PolarRow(W, cx, dy, r, directions ? turns : nullptr);
            rowValues(TPolarRow{j, hw, r, turns, dx, dy}, map + size_t(j) * size_t(hw));
        }
    });
}

// The same from reveal times (any scale) given by rowTimes(row, times): they
// are scaled so that the latest comes at the end.
template <class RowTimes>
void BuildScaledPolarMap(TEffectStep& s, bool directions, RowTimes rowTimes) {
    const int hw = HalfWidth(s.W), hh = HalfWidth(s.H);
    // The times are kept until the latest is known.
    const std::unique_ptr<float[]> times(new float[size_t(hw) * size_t(hh)]);
    std::vector<float> rowLatest(size_t(hh), 0.0f);
    BuildPolarMap(s, directions, [&](const TPolarRow& row, uint8_t*) {
        float* t = times.get() + size_t(row.Index) * size_t(hw);
        rowTimes(row, t);
        rowLatest[size_t(row.Index)] = *std::max_element(t, t + hw);
    });
    const float latest = *std::max_element(rowLatest.begin(), rowLatest.end());
    const float scale = latest > 0 ? 256.0f / latest : 0.0f;
    uint8_t* const map = s.Cache.HalfMap.get();
    ForEachRowBand(s.Cache, int64_t(s.W) * s.H / 4, hh, [&](int j0, int j1) {
        const size_t at = size_t(j0) * size_t(hw);
        QuantiseTimes(times.get() + at, scale, map + at, size_t(j1 - j0) * size_t(hw));
    });
}

}  // namespace transitions
