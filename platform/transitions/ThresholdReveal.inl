// Template part of ThresholdReveal.h.
#include <algorithm>
#include <cstring>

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
    const int W = s.W, H = s.H;
    for (int y = 0; y < H; ++y) {
        TColor32* d = s.Dst.ScanLine(y);
        const TColor32* n = s.Src.ScanLine(y);
        const uint8_t* noiseRow = tile + (size_t(y & 255) << 8);
        // Each band of 256 rows reads the tile from another column, so the
        // tile does not repeat straight down.
        const int shift = int((uint32_t(y >> 8) * 157u) & 255u);
        if (!columnThresholds) {
            const int t = rowThreshold(y);
            if (t <= 0) continue;
            if (t >= 256) {
                std::memcpy(d, n, size_t(W) * sizeof(TColor32));
                continue;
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
    }
}

template <class Time>
void BuildHalfResolutionMap(TEffectStep& s, Time time, bool scaleToLatest) {
    const int W = s.W, H = s.H, hw = (W + 1) / 2, hh = (H + 1) / 2;
    std::vector<float>& times = s.Cache.Values;
    times.resize(size_t(hw) * size_t(hh));
    float latest = 0;
    for (int j = 0; j < hh; ++j) {
        float* t = times.data() + size_t(j) * size_t(hw);
        const double y = std::min(2.0 * j + 1.0, H - 0.5);
        for (int i = 0; i < hw; ++i) {
            t[i] = float(time(std::min(2.0 * i + 1.0, W - 0.5), y));
            latest = std::max(latest, t[i]);
        }
    }
    const float scale = !scaleToLatest ? 256.0f : latest > 0 ? 256.0f / latest : 0.0f;
    std::vector<uint8_t>& map = s.Cache.Bytes;
    map.resize(size_t(W) * size_t(H));
    // Quantised once per block, then every byte doubled across and down.
    std::vector<uint8_t> half(static_cast<size_t>(hw));
    for (int j = 0; j < hh; ++j) {
        const float* t = times.data() + size_t(j) * size_t(hw);
        for (int i = 0; i < hw; ++i) half[size_t(i)] = uint8_t(std::clamp(t[i] * scale, 0.0f, 255.0f));
        uint8_t* m = map.data() + size_t(2 * j) * size_t(W);
        for (int x = 0; x < W; ++x) m[x] = half[size_t(x >> 1)];
        if (2 * j + 1 < H) std::memcpy(m + W, m, size_t(W));
    }
    times.clear();
}

}  // namespace transitions
