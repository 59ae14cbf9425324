// Template part of ThresholdReveal.h.
#include <algorithm>
#include <cstring>

#include "RowBands.h"

namespace transitions {

// d[i] := n[i] where value[i] < threshold(i), without branches so that the
// loop vectorises.
template <class Value, class Threshold>
inline void SelectBelow(TColor32* __restrict d, const TColor32* __restrict n, const Value* __restrict value,
                        Threshold threshold, int count) {
    for (int i = 0; i < count; ++i) {
        const uint32_t mask = 0u - uint32_t(int(value[i]) < threshold(i));
        d[i] = (n[i] & mask) | (d[i] & ~mask);
    }
}

template <class RowThreshold>
void RevealNoise(TEffectStep& s, const uint8_t* tile, const int* columnThresholds, RowThreshold rowThreshold) {
    const int W = s.W;
    auto row = [&](int y) {
        TColor32* d = s.Dst.ScanLine(y);
        const TColor32* n = s.Src.ScanLine(y);
        const uint8_t* noiseRow = tile + (size_t(y & 255) << 8);
        // Each band of 256 rows reads the tile from another column, so the
        // tile does not repeat straight down.
        const int shift = int((uint32_t(y >> 8) * 157u) & 255u);
        if (!columnThresholds) {
            const int t = rowThreshold(y);
            if (t <= 0) return;
            if (t >= 256) {
                std::memcpy(d, n, size_t(W) * sizeof(TColor32));
                return;
            }
            for (int x = 0; x < W;) {
                const int tx = (x + shift) & 255;
                const int len = std::min(W - x, 256 - tx);
                SelectBelow(d + x, n + x, noiseRow + tx, [t](int) { return t; }, len);
                x += len;
            }
        } else {
            for (int x = 0; x < W;) {
                const int tx = (x + shift) & 255;
                const int len = std::min(W - x, 256 - tx);
                const int* __restrict th = columnThresholds + x;
                SelectBelow(d + x, n + x, noiseRow + tx, [th](int i) { return th[i]; }, len);
                x += len;
            }
        }
    };
    ForEachRowBand(s.Cache, int64_t(W) * s.H, s.H, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) row(y);
    });
}

}  // namespace transitions
