#include "Resample.h"

#include "TBitmap32.h"
#include "TWorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORVANE_RESAMPLE_AVX2 1
#endif

// Separable resampling in fixed point. Every output row is made in two
// steps: the source rows under it are combined into one intermediate row of
// 16-bit channels (7 fractional bits), then the source columns under each
// output pixel are combined from that row. Weights are 14-bit integers that
// add up to exactly 1 << 14, so a flat colour stays flat. Output rows are
// spread over worker threads for large pictures.

namespace {

constexpr int kWeightBits = 14;
constexpr int kMidBits = 7;  // fractional bits of the intermediate row
constexpr int kMidShift = kWeightBits - kMidBits;
constexpr int kOutShift = kWeightBits + kMidBits;

// The source samples under each output sample: taps First .. First + Count - 1
// with weights Weights[i * Stride ...], padded with zero weights to an even
// count (pairs are combined together).
struct TFilter {
    std::vector<int32_t> First;
    std::vector<int32_t> Count;  // even
    std::vector<int16_t> Weights;
    int Stride = 0;
    // Weights k and k + 1 of sample i packed in one 32-bit value (low half
    // first), at Pairs[i * Stride / 2 + k / 2].
    std::vector<int32_t> Pairs;
};

TFilter MakeFilter(int srcSize, int dstSize) {
    const double scale = double(srcSize) / double(dstSize);
    const double support = scale > 1.0 ? scale * 0.5 : 1.0;  // box when shrinking, tent when enlarging
    std::vector<std::vector<double>> taps(static_cast<size_t>(dstSize));
    TFilter f;
    f.First.resize(size_t(dstSize));
    f.Count.resize(size_t(dstSize));
    int widest = 0;
    for (int i = 0; i < dstSize; ++i) {
        const double centre = (i + 0.5) * scale;
        int first = std::max(0, int(std::floor(centre - support)));
        const int last = std::min(srcSize - 1, int(std::ceil(centre + support)));
        std::vector<double>& w = taps[size_t(i)];
        for (int s = first; s <= last; ++s) {
            double weight;
            if (scale > 1.0) {  // area of source pixel s inside the output pixel's footprint
                const double lo = std::max(double(s), centre - support);
                const double hi = std::min(double(s + 1), centre + support);
                weight = std::max(0.0, hi - lo);
            } else {
                weight = std::max(0.0, 1.0 - std::fabs((s + 0.5) - centre));
            }
            w.push_back(weight);
        }
        // Leading and trailing zero weights cost work and nothing else.
        while (w.size() > 1 && w.front() <= 0) {
            w.erase(w.begin());
            ++first;
        }
        while (w.size() > 1 && w.back() <= 0) w.pop_back();
        f.First[size_t(i)] = first;
        widest = std::max(widest, int(w.size()));
    }
    f.Stride = (widest + 1) & ~1;
    f.Weights.assign(size_t(dstSize) * size_t(f.Stride), 0);
    for (int i = 0; i < dstSize; ++i) {
        const std::vector<double>& w = taps[size_t(i)];
        int16_t* out = f.Weights.data() + size_t(i) * size_t(f.Stride);
        double sum = 0;
        for (double v : w) sum += v;
        if (sum <= 0) {  // degenerate: the nearest sample
            f.First[size_t(i)] = std::clamp(int((i + 0.5) * scale), 0, srcSize - 1);
            out[0] = int16_t(1 << kWeightBits);
            f.Count[size_t(i)] = 2;
            continue;
        }
        int total = 0, heaviest = 0;
        for (size_t k = 0; k < w.size(); ++k) {
            out[k] = int16_t(std::lround(w[k] / sum * (1 << kWeightBits)));
            total += out[k];
            if (out[k] > out[heaviest]) heaviest = int(k);
        }
        // The rounding remainder goes on the heaviest weight: the sum is exact.
        out[heaviest] = int16_t(out[heaviest] + (1 << kWeightBits) - total);
        f.Count[size_t(i)] = int32_t((w.size() + 1) & ~size_t(1));
    }
    f.Pairs.resize(f.Weights.size() / 2);
    for (size_t k = 0; k < f.Pairs.size(); ++k)
        f.Pairs[k] = int32_t(uint32_t(uint16_t(f.Weights[2 * k])) | (uint32_t(uint16_t(f.Weights[2 * k + 1])) << 16));
    return f;
}

// mid[j] = sum of weight k x byte j of row k, for the 4 x width bytes of a row.
void CombineRows(const uint8_t* const* rows, const int16_t* weights, int count, int bytes, int16_t* mid) {
    int j = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi32(1 << (kMidShift - 1));
    for (; j + 16 <= bytes; j += 16) {
        __m128i acc0 = round, acc1 = round, acc2 = round, acc3 = round;
        for (int k = 0; k < count; k += 2) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + j));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k + 1] + j));
            const __m128i w = _mm_set1_epi32(int32_t(uint32_t(uint16_t(weights[k])) | (uint32_t(uint16_t(weights[k + 1])) << 16)));
            const __m128i alo = _mm_unpacklo_epi8(a, zero), ahi = _mm_unpackhi_epi8(a, zero);
            const __m128i blo = _mm_unpacklo_epi8(b, zero), bhi = _mm_unpackhi_epi8(b, zero);
            acc0 = _mm_add_epi32(acc0, _mm_madd_epi16(_mm_unpacklo_epi16(alo, blo), w));
            acc1 = _mm_add_epi32(acc1, _mm_madd_epi16(_mm_unpackhi_epi16(alo, blo), w));
            acc2 = _mm_add_epi32(acc2, _mm_madd_epi16(_mm_unpacklo_epi16(ahi, bhi), w));
            acc3 = _mm_add_epi32(acc3, _mm_madd_epi16(_mm_unpackhi_epi16(ahi, bhi), w));
        }
        acc0 = _mm_srai_epi32(acc0, kMidShift);
        acc1 = _mm_srai_epi32(acc1, kMidShift);
        acc2 = _mm_srai_epi32(acc2, kMidShift);
        acc3 = _mm_srai_epi32(acc3, kMidShift);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mid + j), _mm_packs_epi32(acc0, acc1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mid + j + 8), _mm_packs_epi32(acc2, acc3));
    }
#endif
    for (; j < bytes; ++j) {
        int32_t acc = 1 << (kMidShift - 1);
        for (int k = 0; k < count; ++k) acc += int32_t(weights[k]) * rows[k][j];
        mid[j] = int16_t(acc >> kMidShift);
    }
}

// Output pixels x0 .. x1-1 of a row from the intermediate row (4 channels
// per pixel, spare zero pixels at the end for padded pairs).
void CombineColumns(const int16_t* mid, const TFilter& f, int x0, int x1, TColor32* out) {
    for (int x = x0; x < x1; ++x) {
        const int16_t* p = mid + size_t(f.First[size_t(x)]) * 4;
        const int count = f.Count[size_t(x)];
#if defined(__SSE2__)
        __m128i acc = _mm_set1_epi32(1 << (kOutShift - 1));
        const int32_t* pairs = f.Pairs.data() + size_t(x) * size_t(f.Stride / 2);
        for (int k = 0; k < count; k += 2, p += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i pair = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
            acc = _mm_add_epi32(acc, _mm_madd_epi16(pair, _mm_set1_epi32(pairs[k / 2])));
        }
        acc = _mm_srai_epi32(acc, kOutShift);
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(acc, acc), _mm_setzero_si128());
        out[x] = TColor32(_mm_cvtsi128_si32(packed));
#else
        const int16_t* w = f.Weights.data() + size_t(x) * size_t(f.Stride);
        int32_t acc[4] = {1 << (kOutShift - 1), 1 << (kOutShift - 1), 1 << (kOutShift - 1), 1 << (kOutShift - 1)};
        for (int k = 0; k < count; ++k, p += 4)
            for (int c = 0; c < 4; ++c) acc[c] += int32_t(w[k]) * p[c];
        TColor32 v = 0;
        for (int c = 0; c < 4; ++c) v |= TColor32(std::clamp(acc[c] >> kOutShift, 0, 255)) << (8 * c);
        out[x] = v;
#endif
    }
}

#ifdef ORVANE_RESAMPLE_AVX2
// The same two steps, 32 bytes or two output pixels at a time, for
// processors that have AVX2; the arithmetic is exactly that of the SSE2
// and plain versions.
__attribute__((target("avx2"))) void CombineRowsAvx2(const uint8_t* const* rows, const int16_t* weights, int count,
                                                       int bytes, int16_t* mid) {
    int j = 0;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i round = _mm256_set1_epi32(1 << (kMidShift - 1));
    for (; j + 32 <= bytes; j += 32) {
        __m256i acc0 = round, acc1 = round, acc2 = round, acc3 = round;
        for (int k = 0; k < count; k += 2) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k] + j));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k + 1] + j));
            const __m256i w =
                _mm256_set1_epi32(int32_t(uint32_t(uint16_t(weights[k])) | (uint32_t(uint16_t(weights[k + 1])) << 16)));
            const __m256i alo = _mm256_unpacklo_epi8(a, zero), ahi = _mm256_unpackhi_epi8(a, zero);
            const __m256i blo = _mm256_unpacklo_epi8(b, zero), bhi = _mm256_unpackhi_epi8(b, zero);
            acc0 = _mm256_add_epi32(acc0, _mm256_madd_epi16(_mm256_unpacklo_epi16(alo, blo), w));
            acc1 = _mm256_add_epi32(acc1, _mm256_madd_epi16(_mm256_unpackhi_epi16(alo, blo), w));
            acc2 = _mm256_add_epi32(acc2, _mm256_madd_epi16(_mm256_unpacklo_epi16(ahi, bhi), w));
            acc3 = _mm256_add_epi32(acc3, _mm256_madd_epi16(_mm256_unpackhi_epi16(ahi, bhi), w));
        }
        // Each 128-bit lane holds its own 16 bytes: put the lanes back in order.
        const __m256i p01 = _mm256_packs_epi32(_mm256_srai_epi32(acc0, kMidShift), _mm256_srai_epi32(acc1, kMidShift));
        const __m256i p23 = _mm256_packs_epi32(_mm256_srai_epi32(acc2, kMidShift), _mm256_srai_epi32(acc3, kMidShift));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(mid + j), _mm256_permute2x128_si256(p01, p23, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(mid + j + 16), _mm256_permute2x128_si256(p01, p23, 0x31));
    }
    for (; j < bytes; ++j) {
        int32_t acc = 1 << (kMidShift - 1);
        for (int k = 0; k < count; ++k) acc += int32_t(weights[k]) * rows[k][j];
        mid[j] = int16_t(acc >> kMidShift);
    }
}

// Two output pixels per step, one in each 128-bit lane; the shorter tap
// list of the two is padded by its zero weights (the row has spare zero
// pixels at its end for that).
__attribute__((target("avx2"))) void CombineColumnsAvx2(const int16_t* mid, const TFilter& f, int width,
                                                          TColor32* out) {
    int x = 0;
    for (; x + 2 <= width; x += 2) {
        const int32_t* w0 = f.Pairs.data() + size_t(x) * size_t(f.Stride / 2);
        const int32_t* w1 = w0 + f.Stride / 2;
        const int16_t* p0 = mid + size_t(f.First[size_t(x)]) * 4;
        const int16_t* p1 = mid + size_t(f.First[size_t(x) + 1]) * 4;
        const int count = std::max(f.Count[size_t(x)], f.Count[size_t(x) + 1]);
        __m256i acc = _mm256_set1_epi32(1 << (kOutShift - 1));
        for (int k = 0; k < count; k += 2) {
            const __m256i v = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p0 + 4 * k))),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + 4 * k)), 1);
            const __m256i pair = _mm256_unpacklo_epi16(v, _mm256_srli_si256(v, 8));
            const __m256i weights = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi32(w0[k / 2])),
                                                            _mm_set1_epi32(w1[k / 2]), 1);
            acc = _mm256_add_epi32(acc, _mm256_madd_epi16(pair, weights));
        }
        acc = _mm256_srai_epi32(acc, kOutShift);
        const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(acc, acc), _mm256_setzero_si256());
        out[x] = TColor32(_mm_cvtsi128_si32(_mm256_castsi256_si128(packed)));
        out[x + 1] = TColor32(_mm_cvtsi128_si32(_mm256_extracti128_si256(packed, 1)));
    }
    CombineColumns(mid, f, x, width, out);
}
#endif

// Resampling estimated to take this many nanoseconds on one thread is
// worth starting worker threads for.
constexpr double kParallelWork = 3e6;

}  // namespace

void SmoothResample(const TBitmap32& src, TBitmap32& dst, TWorkerPool& pool, TResampleKernel kernel) {
    const int sw = src.Width(), sh = src.Height(), dw = dst.Width(), dh = dst.Height();
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    const TFilter horizontal = MakeFilter(sw, dw);
    const TFilter vertical = MakeFilter(sh, dh);
    (void)kernel;
#ifdef ORVANE_RESAMPLE_AVX2
    const bool avx2 = kernel == TResampleKernel::Widest && __builtin_cpu_supports("avx2");
#endif
    // Rows dy0 .. dy1-1 of the output, with their own intermediate row.
    const auto rows = [&](int dy0, int dy1) {
        std::vector<int16_t> mid((size_t(sw) + 2 * size_t(horizontal.Stride) + 4) * 4, 0);
        std::vector<const uint8_t*> taps(size_t(vertical.Stride));
        for (int y = dy0; y < dy1; ++y) {
            const int first = vertical.First[size_t(y)], count = vertical.Count[size_t(y)];
            for (int k = 0; k < count; ++k)  // the padding tap (weight 0) reads a valid row
                taps[size_t(k)] = reinterpret_cast<const uint8_t*>(src.ScanLine(std::min(first + k, sh - 1)));
            const int16_t* weights = vertical.Weights.data() + size_t(y) * size_t(vertical.Stride);
#ifdef ORVANE_RESAMPLE_AVX2
            if (avx2) {
                CombineRowsAvx2(taps.data(), weights, count, sw * 4, mid.data());
                CombineColumnsAvx2(mid.data(), horizontal, dw, dst.ScanLine(y));
                continue;
            }
#endif
            CombineRows(taps.data(), weights, count, sw * 4, mid.data());
            CombineColumns(mid.data(), horizontal, 0, dw, dst.ScanLine(y));
        }
    };
    const int bands = std::min(dh, pool.Participants() * 4);
    auto task = [&](int i) { rows(int(int64_t(dh) * i / bands), int(int64_t(dh) * (i + 1) / bands)); };
    pool.Run(bands, task);
}

void SmoothResample(const TBitmap32& src, TBitmap32& dst) {
    // A rough time on one thread, in nanoseconds: each output row combines
    // about sh / dh + 1 source rows of sw pixels (a fraction of a nanosecond
    // each), then makes dw pixels (a few each). Threads are started only
    // where that is well above their start-up cost.
    const double sw = src.Width(), sh = src.Height(), dw = dst.Width(), dh = dst.Height();
    const double work = 0.4 * dh * sw * (sh / std::max(dh, 1.0) + 1) + 3.0 * dw * dh;
    TWorkerPool pool(work >= kParallelWork ? TWorkerPool::DefaultParticipants() : 1);
    SmoothResample(src, dst, pool);
}

void NearestResample(const TBitmap32& src, TBitmap32& dst, TWorkerPool& pool) {
    const int sw = src.Width(), sh = src.Height(), dw = dst.Width(), dh = dst.Height();
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    std::vector<int32_t> columns(size_t(dw), 0);
    for (int x = 0; x < dw; ++x)
        columns[size_t(x)] = std::clamp(int((int64_t(x) * sw * 2 + sw) / (int64_t(dw) * 2)), 0, sw - 1);
    const auto rows = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const int sy = std::clamp(int((int64_t(y) * sh * 2 + sh) / (int64_t(dh) * 2)), 0, sh - 1);
            const TColor32* in = src.ScanLine(sy);
            TColor32* out = dst.ScanLine(y);
            for (int x = 0; x < dw; ++x) out[x] = in[columns[size_t(x)]];
        }
    };
    const int bands = std::min(dh, pool.Participants() * 4);
    auto task = [&](int i) { rows(int(int64_t(dh) * i / bands), int(int64_t(dh) * (i + 1) / bands)); };
    pool.Run(bands, task);
}
