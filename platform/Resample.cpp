#include "Resample.h"

#include "TBitmap32.h"
#include "TWorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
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

// Results at least this large are written past the caches: they would only
// push the source out, and nobody reads them back soon.
constexpr size_t kStreamBytes = size_t(8) << 20;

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

// x rounded to the nearest integer, halves away from zero, for x >= 0: the
// same as std::lround, without a library call.
inline int RoundNonNegative(double x) {
    const int whole = int(x);
    return x - whole >= 0.5 ? whole + 1 : whole;
}

// std::floor and std::ceil to int, for values well inside the int range,
// without library calls.
inline int FloorInt(double x) {
    const int t = int(x);
    return x < t ? t - 1 : t;
}
inline int CeilInt(double x) {
    const int t = int(x);
    return x > t ? t + 1 : t;
}

// A filter while its samples are planned: every sample's weights first go
// into a block of room to a sample; the stride is known once the widest is.
struct TFilterPlan {
    int SrcSize = 0, DstSize = 0, Room = 0;
    double Scale = 0, Support = 0;
    std::vector<int16_t> Block;
    TFilter Filter;
};

void BeginFilter(TFilterPlan& p, int srcSize, int dstSize) {
    p.SrcSize = srcSize;
    p.DstSize = dstSize;
    p.Scale = double(srcSize) / double(dstSize);
    p.Support = p.Scale > 1.0 ? p.Scale * 0.5 : 1.0;  // box when shrinking, tent when enlarging
    p.Room = int(std::ceil(2.0 * p.Support)) + 3;
    p.Block.resize(size_t(dstSize) * size_t(p.Room));
    p.Filter.First.resize(size_t(dstSize));
    p.Filter.Count.resize(size_t(dstSize));
}

// The taps of samples i0 .. i1-1; returns the most taps one of them has.
// Samples are planned each on its own: pieces of them may be planned side
// by side.
int PlanSamples(TFilterPlan& p, int i0, int i1) {
    const int srcSize = p.SrcSize, room = p.Room;
    const double scale = p.Scale, support = p.Support;
    TFilter& f = p.Filter;
    std::vector<double> w(static_cast<size_t>(room));
    int widest = 0;
    for (int i = i0; i < i1; ++i) {
        const double centre = (i + 0.5) * scale;
        int first = std::max(0, FloorInt(centre - support));
        const int last = std::min(srcSize - 1, CeilInt(centre + support));
        int n = 0;
        for (int s = first; s <= last && n < room; ++s) {
            double weight;
            if (scale > 1.0) {  // area of source pixel s inside the output pixel's footprint
                const double lo = std::max(double(s), centre - support);
                const double hi = std::min(double(s + 1), centre + support);
                weight = std::max(0.0, hi - lo);
            } else {
                weight = std::max(0.0, 1.0 - std::fabs((s + 0.5) - centre));
            }
            w[size_t(n++)] = weight;
        }
        // Leading and trailing zero weights cost work and nothing else.
        int lead = 0;
        while (n - lead > 1 && w[size_t(lead)] <= 0) ++lead;
        first += lead;
        while (n - lead > 1 && w[size_t(n) - 1] <= 0) --n;
        n -= lead;
        const double* kept = w.data() + lead;
        int16_t* out = p.Block.data() + size_t(i) * size_t(room);
        double sum = 0;
        for (int k = 0; k < n; ++k) sum += kept[k];
        if (sum <= 0) {  // degenerate: the nearest sample
            f.First[size_t(i)] = std::clamp(int((i + 0.5) * scale), 0, srcSize - 1);
            out[0] = int16_t(1 << kWeightBits);
            f.Count[size_t(i)] = 1;
            widest = std::max(widest, 1);
            continue;
        }
        int total = 0, heaviest = 0;
        for (int k = 0; k < n; ++k) {
            out[k] = int16_t(RoundNonNegative(kept[k] / sum * (1 << kWeightBits)));
            total += out[k];
            if (out[k] > out[heaviest]) heaviest = k;
        }
        // The rounding remainder goes on the heaviest weight: the sum is exact.
        out[heaviest] = int16_t(out[heaviest] + (1 << kWeightBits) - total);
        f.First[size_t(i)] = first;
        f.Count[size_t(i)] = n;
        widest = std::max(widest, n);
    }
    return widest;
}

// Lays the planned samples out at the stride of the widest.
TFilter FinishFilter(TFilterPlan& p, int widest) {
    TFilter& f = p.Filter;
    const int dstSize = p.DstSize;
    f.Stride = (widest + 1) & ~1;
    f.Weights.assign(size_t(dstSize) * size_t(f.Stride), 0);
    for (int i = 0; i < dstSize; ++i) {
        const int n = f.Count[size_t(i)];
        std::copy_n(p.Block.data() + size_t(i) * size_t(p.Room), n, f.Weights.data() + size_t(i) * size_t(f.Stride));
        f.Count[size_t(i)] = (n + 1) & ~1;
    }
    f.Pairs.resize(f.Weights.size() / 2);
    for (size_t k = 0; k < f.Pairs.size(); ++k)
        f.Pairs[k] = int32_t(uint32_t(uint16_t(f.Weights[2 * k])) | (uint32_t(uint16_t(f.Weights[2 * k + 1])) << 16));
    return std::move(f);
}

// The horizontal filter laid out for two output pixels at a time: their
// first taps, the tap pairs the wider of the two needs, and for every tap
// pair both pixels' weight pairs, each repeated over the four channels.
struct TPixelPairs {
    std::vector<int32_t> Offsets;  // 2 per pair of output pixels: first tap x 4 channels
    std::vector<int32_t> TapPairs;
    std::vector<int32_t> Weights;  // 8 per tap pair, Stride / 2 tap pairs per pixel pair
    int Stride = 0;
};

TPixelPairs MakePixelPairs(const TFilter& f, int dstSize) {
    TPixelPairs p;
    p.Stride = f.Stride / 2;
    const int pairs = dstSize / 2;
    p.Offsets.resize(size_t(pairs) * 2);
    p.TapPairs.resize(size_t(pairs));
    p.Weights.assign(size_t(pairs) * size_t(p.Stride) * 8, 0);
    for (int q = 0; q < pairs; ++q) {
        const size_t a = size_t(2 * q), b = a + 1;
        p.Offsets[a] = f.First[a] * 4;
        p.Offsets[b] = f.First[b] * 4;
        p.TapPairs[size_t(q)] = std::max(f.Count[a], f.Count[b]) / 2;
        for (int j = 0; j < p.Stride; ++j) {
            int32_t* w = p.Weights.data() + (size_t(q) * size_t(p.Stride) + size_t(j)) * 8;
            std::fill(w, w + 4, f.Pairs[a * size_t(p.Stride) + size_t(j)]);
            std::fill(w + 4, w + 8, f.Pairs[b * size_t(p.Stride) + size_t(j)]);
        }
    }
    return p;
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

// Two output pixels per pair, one in each 128-bit lane; the one with fewer
// taps gets zero weights for the rest (the row has spare zero pixels at its
// end for that). One shuffle puts each channel of the two source pixels of
// a tap pair side by side. Pairs go out two at a time, four pixels in one
// store; streamed, that store goes past the caches where it is aligned.
struct TColumnPairs {
    const int16_t* Mid;
    const int32_t* Offsets;
    const int32_t* TapPairs;
    const __m256i* Weights;
    int Stride;
};

// The sums of pair q, shifted to 8 bits a channel (not yet packed).
__attribute__((target("avx2"))) inline __m256i PairSums(const TColumnPairs& c, int q) {
    const __m256i interleave = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,  //
                                                0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const int16_t* p0 = c.Mid + c.Offsets[2 * q];
    const int16_t* p1 = c.Mid + c.Offsets[2 * q + 1];
    const __m256i* weights = c.Weights + size_t(q) * size_t(c.Stride);
    const int n = c.TapPairs[q];
    __m256i acc = _mm256_set1_epi32(1 << (kOutShift - 1));
    for (int j = 0; j < n; ++j) {
        const __m256i v = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p0 + 8 * j))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + 8 * j)), 1);
        const __m256i pair = _mm256_shuffle_epi8(v, interleave);
        acc = _mm256_add_epi32(acc, _mm256_madd_epi16(pair, _mm256_loadu_si256(weights + j)));
    }
    return _mm256_srai_epi32(acc, kOutShift);
}

// Pixels a0 a1 b0 b1 of the sums of two pairs (b: a again for one pair).
__attribute__((target("avx2"))) inline __m128i PackPairs(__m256i a, __m256i b) {
    const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(a, b), _mm256_setzero_si256());
    return _mm_unpacklo_epi32(_mm256_castsi256_si128(packed), _mm256_extracti128_si256(packed, 1));
}

// Pair q alone into its place.
__attribute__((target("avx2"))) inline void StorePair(const TColumnPairs& c, int q, TColor32* out) {
    const __m256i a = PairSums(c, q);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 2 * q), PackPairs(a, a));
}

template <bool Stream>
__attribute__((target("avx2"))) void CombineColumnsAvx2(const int16_t* mid, const TFilter& f, const TPixelPairs& pp,
                                                          int width, TColor32* out) {
    const TColumnPairs c{mid, pp.Offsets.data(), pp.TapPairs.data(), reinterpret_cast<const __m256i*>(pp.Weights.data()),
                         pp.Stride};
    const int pairs = width / 2;
    int q = 0;
    // Streamed stores want 16-byte places: single pairs up to the first.
    if constexpr (Stream)
        for (; q < pairs && (reinterpret_cast<uintptr_t>(out + 2 * q) & 15) != 0; ++q) StorePair(c, q, out);
    for (; q + 2 <= pairs; q += 2) {
        const __m128i four = PackPairs(PairSums(c, q), PairSums(c, q + 1));
        if constexpr (Stream)
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + 2 * q), four);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * q), four);
    }
    for (; q < pairs; ++q) StorePair(c, q, out);
    CombineColumns(mid, f, 2 * pairs, width, out);
}
#endif

// Copies a finished row to its place in the result past the caches.
void StreamRow(TColor32* dst, const TColor32* src, int n) {
#if defined(__SSE2__)
    int x = 0;
    for (; x < n && (reinterpret_cast<uintptr_t>(dst + x) & 15) != 0; ++x) dst[x] = src[x];
    for (; x + 16 <= n; x += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 4));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 8));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 12));
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x + 4), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x + 8), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x + 12), d);
    }
    for (; x + 4 <= n; x += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x), a);
    }
    for (; x < n; ++x) dst[x] = src[x];
#else
    std::memcpy(dst, src, size_t(n) * sizeof(TColor32));
#endif
}

// Working memory of one thread, kept from row to row and call to call.
struct TScratch {
    std::vector<int16_t> Mid;  // the intermediate row
    std::vector<const uint8_t*> Taps;
    std::vector<TColor32> Row;  // a row on its way to a streamed target
};

TScratch& ThreadScratch() {
    thread_local TScratch scratch;
    return scratch;
}

template <class T>
T* AtLeast(std::vector<T>& v, size_t n) {
    if (v.size() < n) v.resize(n);
    return v.data();
}

// Samples of a filter planned in one piece on a worker (a few microseconds).
constexpr int kSamplesPerPiece = 128;

// Resampling estimated to take this many nanoseconds on one thread is
// worth starting worker threads for.
constexpr double kParallelWork = 3e6;

}  // namespace

struct TSmoothResampler::TPlan {
    int SrcWidth = 0, SrcHeight = 0, DstWidth = 0, DstHeight = 0;
    TFilter Horizontal, Vertical;
    std::vector<int32_t> FirstFrom;  // the lowest source row read by each row and the rows after it
    std::vector<int32_t> LastTo;     // the highest source row read by each row and the rows before it
    bool Avx2 = false;
    TPixelPairs Pairs;  // with Avx2
    bool Stream = false;
};

TSmoothResampler::TSmoothResampler(int srcWidth, int srcHeight, int dstWidth, int dstHeight, TResampleKernel kernel,
                                   TWorkerPool* pool)
    : FPlan(std::make_unique<TPlan>()) {
    TPlan& p = *FPlan;
    if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return;  // nothing to make
    p.SrcWidth = srcWidth;
    p.SrcHeight = srcHeight;
    p.DstWidth = dstWidth;
    p.DstHeight = dstHeight;
    (void)kernel;
#ifdef ORVANE_RESAMPLE_AVX2
    p.Avx2 = kernel == TResampleKernel::Widest && __builtin_cpu_supports("avx2");
#endif
    p.Stream = size_t(dstWidth) * size_t(dstHeight) * sizeof(TColor32) >= kStreamBytes;
    // The samples of both directions are planned in pieces, side by side on
    // the workers; then each filter is laid out.
    TFilterPlan plans[2];
    BeginFilter(plans[0], srcWidth, dstWidth);
    BeginFilter(plans[1], srcHeight, dstHeight);
    struct TPiece {
        int Direction, From, To;
    };
    std::vector<TPiece> pieces;
    for (int d = 0; d < 2; ++d) {
        const int samples = plans[d].DstSize;
        const int n = pool ? std::clamp(samples / kSamplesPerPiece, 1, pool->Participants()) : 1;
        for (int k = 0; k < n; ++k)
            pieces.push_back({d, int(int64_t(samples) * k / n), int(int64_t(samples) * (k + 1) / n)});
    }
    std::vector<int> widest(pieces.size());
    std::vector<std::exception_ptr> failed(pieces.size());
    auto plan = [&](int k) {
        const TPiece& piece = pieces[size_t(k)];
        try {
            widest[size_t(k)] = PlanSamples(plans[piece.Direction], piece.From, piece.To);
        } catch (...) {
            failed[size_t(k)] = std::current_exception();  // handed to the caller
        }
    };
    if (pool) {
        pool->Run(int(pieces.size()), plan);
    } else {
        for (int k = 0; k < int(pieces.size()); ++k) plan(k);
    }
    for (const std::exception_ptr& e : failed)
        if (e) std::rethrow_exception(e);
    int widestOf[2] = {0, 0};
    for (size_t k = 0; k < pieces.size(); ++k)
        widestOf[pieces[k].Direction] = std::max(widestOf[pieces[k].Direction], widest[k]);

    p.Horizontal = FinishFilter(plans[0], widestOf[0]);
    if (p.Avx2) p.Pairs = MakePixelPairs(p.Horizontal, dstWidth);
    p.Vertical = FinishFilter(plans[1], widestOf[1]);
    const TFilter& v = p.Vertical;
    p.FirstFrom = v.First;
    for (int y = dstHeight - 1; y > 0; --y)
        p.FirstFrom[size_t(y) - 1] = std::min(p.FirstFrom[size_t(y) - 1], p.FirstFrom[size_t(y)]);
    // Row() reads the rows of the taps with weights other than 0 (and the
    // first).
    p.LastTo.resize(size_t(dstHeight));
    for (int y = 0, highest = 0; y < dstHeight; ++y) {
        const int16_t* w = v.Weights.data() + size_t(y) * size_t(v.Stride);
        int last = v.Count[size_t(y)] - 1;
        while (last > 0 && w[last] == 0) --last;
        highest = std::max(highest, std::min(v.First[size_t(y)] + last, srcHeight - 1));
        p.LastTo[size_t(y)] = highest;
    }
}

TSmoothResampler::~TSmoothResampler() = default;

int TSmoothResampler::FirstSourceRow(int y) const {
    const TPlan& p = *FPlan;
    if (p.DstHeight <= 0) return 0;
    return p.FirstFrom[size_t(std::clamp(y, 0, p.DstHeight - 1))];
}

int TSmoothResampler::LastSourceRow(int y) const {
    const TPlan& p = *FPlan;
    if (p.DstHeight <= 0) return 0;
    return p.LastTo[size_t(std::clamp(y, 0, p.DstHeight - 1))];
}

void TSmoothResampler::Row(const TColor32* src, int y, TColor32* out, bool stream) const {
    const TPlan& p = *FPlan;
    if (y < 0 || y >= p.DstHeight) return;
    const int sw = p.SrcWidth, sh = p.SrcHeight, dw = p.DstWidth;
    const TFilter& horizontal = p.Horizontal;
    const TFilter& vertical = p.Vertical;
    TScratch& scratch = ThreadScratch();
    // The intermediate row, with spare pixels for padded tap pairs (their
    // weights are 0, so whatever the spare pixels hold adds nothing).
    int16_t* mid = AtLeast(scratch.Mid, (size_t(sw) + 2 * size_t(horizontal.Stride) + 4) * 4);
    const uint8_t** taps = AtLeast(scratch.Taps, size_t(vertical.Stride));
    // Streamed rows are made aside and then copied past the caches, except
    // where the pairs of pixels go there at once.
    const bool direct = p.Avx2 || !stream;
    TColor32* row = direct ? out : AtLeast(scratch.Row, size_t(dw));

    const int first = vertical.First[size_t(y)], count = vertical.Count[size_t(y)];
    const int16_t* weights = vertical.Weights.data() + size_t(y) * size_t(vertical.Stride);
    for (int k = 0; k < count; ++k) {
        // A tap of weight 0 reads the row before it again: nothing outside
        // the rows the output row is made of is read.
        taps[k] = k > 0 && weights[k] == 0
                      ? taps[k - 1]
                      : reinterpret_cast<const uint8_t*>(src + size_t(std::min(first + k, sh - 1)) * size_t(sw));
    }
#ifdef ORVANE_RESAMPLE_AVX2
    if (p.Avx2) {
        CombineRowsAvx2(taps, weights, count, sw * 4, mid);
        if (stream)
            CombineColumnsAvx2<true>(mid, horizontal, p.Pairs, dw, row);
        else
            CombineColumnsAvx2<false>(mid, horizontal, p.Pairs, dw, row);
    } else
#endif
    {
        CombineRows(taps, weights, count, sw * 4, mid);
        CombineColumns(mid, horizontal, 0, dw, row);
    }
    if (!direct) StreamRow(out, row, dw);
}

void TSmoothResampler::Rows(const TColor32* src, TColor32* dst, int y0, int y1) const {
    const TPlan& p = *FPlan;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, p.DstHeight);
    for (int y = y0; y < y1; ++y) Row(src, y, dst + size_t(y) * size_t(p.DstWidth), p.Stream);
    if (p.Stream) FinishStreamedRows();
}

struct TNearestResampler::TPlan {
    int SrcWidth = 0, SrcHeight = 0, DstWidth = 0, DstHeight = 0;
    std::vector<int32_t> Columns;  // the source column of each target column
    // Runs of target columns that take consecutive source columns, copied
    // whole; used where runs are long (shrinking, or enlarging little).
    struct TRun {
        int32_t Dst, Src, Count;
    };
    std::vector<TRun> Runs;
    bool UseRuns = false;
    bool Stream = false;
};

TNearestResampler::TNearestResampler(int srcWidth, int srcHeight, int dstWidth, int dstHeight)
    : FPlan(std::make_unique<TPlan>()) {
    TPlan& p = *FPlan;
    if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return;  // nothing to make
    p.SrcWidth = srcWidth;
    p.SrcHeight = srcHeight;
    p.DstWidth = dstWidth;
    p.DstHeight = dstHeight;
    p.Columns.resize(size_t(dstWidth));
    for (int x = 0; x < dstWidth; ++x)
        p.Columns[size_t(x)] =
            std::clamp(int((int64_t(x) * srcWidth * 2 + srcWidth) / (int64_t(dstWidth) * 2)), 0, srcWidth - 1);
    for (int x = 0; x < dstWidth; ++x) {
        if (!p.Runs.empty()) {
            TPlan::TRun& last = p.Runs.back();
            if (p.Columns[size_t(x)] == last.Src + last.Count) {
                ++last.Count;
                continue;
            }
        }
        p.Runs.push_back({x, p.Columns[size_t(x)], 1});
    }
    p.UseRuns = p.Runs.size() * 4 <= size_t(dstWidth);
    if (!p.UseRuns) p.Runs.clear();
    p.Stream = size_t(dstWidth) * size_t(dstHeight) * sizeof(TColor32) >= kStreamBytes;
}

TNearestResampler::~TNearestResampler() = default;

int TNearestResampler::SourceRow(int y) const {
    const TPlan& p = *FPlan;
    if (p.DstHeight <= 0) return 0;
    return std::clamp(int((int64_t(y) * p.SrcHeight * 2 + p.SrcHeight) / (int64_t(p.DstHeight) * 2)), 0,
                      p.SrcHeight - 1);
}

void TNearestResampler::Row(const TColor32* src, int y, TColor32* out, bool stream) const {
    const TPlan& p = *FPlan;
    if (y < 0 || y >= p.DstHeight) return;
    const int dw = p.DstWidth;
    const TColor32* in = src + size_t(SourceRow(y)) * size_t(p.SrcWidth);
    // A row written over its own source row (resampling in place) is made
    // aside first.
    const uintptr_t from = reinterpret_cast<uintptr_t>(in), to = reinterpret_cast<uintptr_t>(out);
    const size_t inBytes = size_t(p.SrcWidth) * sizeof(TColor32), outBytes = size_t(dw) * sizeof(TColor32);
    const bool aside = stream || (to < from + inBytes && from < to + outBytes);
    TColor32* row = aside ? AtLeast(ThreadScratch().Row, size_t(dw)) : out;
    if (p.UseRuns) {
        for (const TPlan::TRun& r : p.Runs) std::memcpy(row + r.Dst, in + r.Src, size_t(r.Count) * sizeof(TColor32));
    } else {
        const int32_t* columns = p.Columns.data();
        for (int x = 0; x < dw; ++x) row[x] = in[columns[x]];
    }
    if (stream)
        StreamRow(out, row, dw);
    else if (aside)
        std::memcpy(out, row, outBytes);
}

void TNearestResampler::Rows(const TColor32* src, TColor32* dst, int y0, int y1) const {
    const TPlan& p = *FPlan;
    const int dw = p.DstWidth;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, p.DstHeight);
    for (int y = y0; y < y1; ++y) {
        TColor32* target = dst + size_t(y) * size_t(dw);
        if (!p.Stream && y > y0 && SourceRow(y) == SourceRow(y - 1))  // a repeated row: the one just made again
            std::memcpy(target, target - dw, size_t(dw) * sizeof(TColor32));
        else
            Row(src, y, target, p.Stream);
    }
    if (p.Stream) FinishStreamedRows();
}

void FinishStreamedRows() {
    // Streaming stores are not ordered with the others.
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

namespace {

// Rows of dst in bands over the workers, a few bands to a worker so that
// an uneven start evens out.
template <class R>
void RunBands(const R& resampler, const TBitmap32& src, TBitmap32& dst, TWorkerPool& pool) {
    const int dh = dst.Height();
    const int bands = std::min(dh, pool.Participants() * 4);
    const TColor32* in = src.Bits();
    TColor32* out = dst.Bits();
    auto task = [&](int i) {
        resampler.Rows(in, out, int(int64_t(dh) * i / bands), int(int64_t(dh) * (i + 1) / bands));
    };
    pool.Run(bands, task);
}

}  // namespace

void SmoothResample(const TBitmap32& src, TBitmap32& dst, TWorkerPool& pool, TResampleKernel kernel) {
    if (src.Empty() || dst.Empty()) return;
    const TSmoothResampler resampler(src.Width(), src.Height(), dst.Width(), dst.Height(), kernel);
    RunBands(resampler, src, dst, pool);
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
    if (src.Empty() || dst.Empty()) return;
    const TNearestResampler resampler(src.Width(), src.Height(), dst.Width(), dst.Height());
    RunBands(resampler, src, dst, pool);
}
