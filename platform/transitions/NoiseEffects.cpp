// Dissolve (pixels change one by one at random) and the speckles (random
// pixels whose chance grows from one side), plus the shared threshold
// kernels.
#include <algorithm>
#include <cstring>

#include "Effects.h"
#include "SpanReveal.h"
#include "ThresholdReveal.h"

namespace transitions {

const uint8_t* NoiseTile(TEffectCache& cache) {
    if (cache.Bytes.size() != 65536) {
        cache.Bytes.resize(65536);
        for (size_t i = 0; i < 65536; ++i) cache.Bytes[i] = uint8_t(i);
        for (int i = 65535; i > 0; --i) std::swap(cache.Bytes[size_t(i)], cache.Bytes[size_t(cache.Random.Random(i + 1))]);
    }
    return cache.Bytes.data();
}

int ProgressThreshold(double t) { return CentresBelow(256.0 * t, 256); }

void RevealByMap(TEffectStep& s, const uint8_t* map, int threshold) {
    if (threshold <= 0) return;
    const int W = s.W, H = s.H;
    for (int y = 0; y < H; ++y)
        SelectBelow(s.Dst.ScanLine(y), s.Src.ScanLine(y), map + size_t(y) * size_t(W), [threshold](int) { return threshold; }, W);
}

void Dissolve(TEffectStep& s) {
    const int t = ProgressThreshold(s.T);
    RevealNoise(s, NoiseTile(s.Cache), nullptr, [t](int) { return t; });
}

void Speckle(TEffectStep& s, TSide from) {
    // Reveal time = (1 - a) x distance from the starting side + a x noise.
    constexpr double a = 0.5;
    const uint8_t* tile = NoiseTile(s.Cache);
    auto threshold = [&](double distance) {
        return CentresBelow(256.0 * (s.T - (1.0 - a) * distance) / a, 256);
    };
    if (from == TSide::Left || from == TSide::Right) {
        std::vector<int>& columns = s.Cache.Map;
        columns.resize(size_t(s.W));
        for (int x = 0; x < s.W; ++x) {
            const double u = (x + 0.5) / s.W;
            columns[size_t(x)] = threshold(from == TSide::Left ? u : 1.0 - u);
        }
        RevealNoise(s, tile, columns.data(), [](int) { return 0; });
    } else {
        RevealNoise(s, tile, nullptr, [&](int y) {
            const double v = (y + 0.5) / s.H;
            return threshold(from == TSide::Top ? v : 1.0 - v);
        });
    }
}

}  // namespace transitions
