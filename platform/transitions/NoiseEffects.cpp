// Dissolve (pixels change one by one at random) and the speckles (random
// pixels whose chance grows from one side), plus the shared threshold
// kernels.
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// d[x] := n[x] for the pixels of a row whose block's value m[x / 2] is
// below threshold (1 .. 255).
void SelectHalfRow(TColor32* __restrict d, const TColor32* __restrict n, const uint8_t* __restrict m, int threshold,
                   int width) {
    int x = 0;
#if defined(__SSE2__)
    // 16 pixels from 8 values at a time; runs of them all revealed or all
    // not (most of the picture at any step) are copied or left alone.
    const __m128i bias = _mm_set1_epi8(char(0x80));
    const __m128i limit = _mm_set1_epi8(char(threshold ^ 0x80));
    for (; x + 16 <= width; x += 16) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m + x / 2));
        const __m128i below = _mm_cmpgt_epi8(limit, _mm_xor_si128(_mm_unpacklo_epi8(v, v), bias));
        const int bits = _mm_movemask_epi8(below);
        if (bits == 0) continue;
        __m128i* dv = reinterpret_cast<__m128i*>(d + x);
        const __m128i* nv = reinterpret_cast<const __m128i*>(n + x);
        if (bits == 0xFFFF) {
            for (int k = 0; k < 4; ++k) _mm_storeu_si128(dv + k, _mm_loadu_si128(nv + k));
            continue;
        }
        const __m128i lo = _mm_unpacklo_epi8(below, below), hi = _mm_unpackhi_epi8(below, below);
        const __m128i masks[4] = {_mm_unpacklo_epi16(lo, lo), _mm_unpackhi_epi16(lo, lo), _mm_unpacklo_epi16(hi, hi),
                                  _mm_unpackhi_epi16(hi, hi)};
        for (int k = 0; k < 4; ++k) {
            const __m128i a = _mm_and_si128(masks[k], _mm_loadu_si128(nv + k));
            _mm_storeu_si128(dv + k, _mm_or_si128(a, _mm_andnot_si128(masks[k], _mm_loadu_si128(dv + k))));
        }
    }
#endif
    for (; x < width; ++x)
        if (m[x >> 1] < threshold) d[x] = n[x];
}

}  // namespace

void RevealByHalfMap(TEffectStep& s, const uint8_t* map, int threshold) {
    if (threshold <= 0) return;
    const int W = s.W, hw = HalfWidth(W);
    ForEachRowBand(s.Cache, int64_t(W) * s.H, s.H, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            TColor32* d = s.Dst.ScanLine(y);
            const TColor32* n = s.Src.ScanLine(y);
            if (threshold >= 256) std::memcpy(d, n, size_t(W) * sizeof(TColor32));
            else SelectHalfRow(d, n, map + size_t(y >> 1) * size_t(hw), threshold, W);
        }
    });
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
