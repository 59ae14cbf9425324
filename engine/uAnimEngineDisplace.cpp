// The engine's frame pass: the water rows displaced into the output, and
// the weather bitmap made from them, output row by output row in bands
// spread over the engine's workers.
#include "uAnimEngine.h"

#include "TWorkerPool.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
// Eight pixels at a time where the processor can (chosen at run time).
#define ORVANE_WIDE_BLEND 1
#endif

namespace {

// Frames at least this large are computed by the worker pool.
constexpr int64_t kParallelPixels = 160 * 1024;
// Output rows per band at least; a frame has a fixed number of bands, so
// that its result does not depend on how many workers share them.
constexpr int kMinBandRows = 16;
constexpr int kMaxBands = 48;
// The time a frame should take per pixel, a little over half of what one
// copy of the frame takes: the frame's work (the time its bands took on one
// processor) is spread over as few threads as keep it there, at most
// kMaxParticipants. More would gain little, the frame's memory traffic being
// shared, and cost processor time waiting on it.
constexpr double kSecondsPerPixel = 0.3e-9;
// Shifts up to this many rows get per-row tables of source rows and take
// the copy without region tests; larger distortions take the tested path.
constexpr int kMaxTableShift = 64;
// Shifts up to this many rows have a bit each in a column's shift bits
// (bit d for shift d), so that a span can be blended by source row.
constexpr int kMaxBitShift = 31;
// Up to this many different source rows a span is gathered by blending,
// four pixels at a time or, where the processor can, eight.
constexpr int kBlendSources = 6;
constexpr int kWideBlendSources = 12;

int ClampInt(int64_t v, int lo, int hi) { return int(std::clamp<int64_t>(v, lo, hi)); }

// The blend of GatherSpan, Bytes / 4 pixels at a time with the vector
// instructions of the function it is made part of; returns the first column
// it left.
template <int Bytes>
[[gnu::always_inline]] inline int64_t BlendSpan(int64_t x, int64_t x1, const uint32_t* bits,
                                                const TColor32* const* source, const uint32_t* members, int sources,
                                                TColor32* out) {
    typedef uint32_t TLanes __attribute__((vector_size(Bytes)));
    constexpr int kLanes = Bytes / 4;
    TLanes member[kWideBlendSources];
    for (int g = 1; g < sources; ++g) member[g] = TLanes{} + members[g];
    for (; x + kLanes <= x1; x += kLanes) {
        TLanes b, pixels;
        __builtin_memcpy(&b, bits + x, Bytes);
        __builtin_memcpy(&pixels, source[0] + x, Bytes);
        for (int g = 1; g < sources; ++g) {
            TLanes pixel;
            __builtin_memcpy(&pixel, source[g] + x, Bytes);
            const TLanes keep = TLanes((b & member[g]) == 0);
            pixels = (keep & pixels) | (~keep & pixel);
        }
        __builtin_memcpy(out + x, &pixels, Bytes);
    }
    return x;
}

#if defined(ORVANE_WIDE_BLEND)
// Eight pixels at a time, on processors that have the instructions for it.
__attribute__((target("avx2"))) int64_t BlendSpanWide(int64_t x, int64_t x1, const uint32_t* bits,
                                                      const TColor32* const* source, const uint32_t* members,
                                                      int sources, TColor32* out) {
    return BlendSpan<32>(x, x1, bits, source, members, sources, out);
}
#endif

// out[x] := from[d][x] with d = shift[x], for x0 <= x < x1: from[d] is the
// source row of shift d moved by its column offset, and every column of the
// span lies inside the source row of every shift 0 .. shiftMost. bits[x]
// is 1 << shift[x] (null when shiftMost > kMaxBitShift); wide: the
// processor has the eight-pixel blend.
void GatherSpan(int64_t x0, int64_t x1, const int32_t* shift, const uint32_t* bits, int shiftMost,
                const TColor32* const* from, bool wide, TColor32* out) {
    // Neighbouring rows often have the same wave offsets, so that several
    // shifts read the same source: the span takes one read per source.
    const int most = wide ? kWideBlendSources : kBlendSources;  // sources blended at most
    const TColor32* source[kWideBlendSources];
    uint32_t members[kWideBlendSources] = {};
    int sources = 0;
    for (int d = 0; d <= shiftMost && sources <= most; ++d) {
        int g = 0;
        while (g < sources && source[g] != from[d]) ++g;
        if (g == most) {
            sources = most + 1;  // too many to blend
            break;
        }
        if (g == sources) source[sources++] = from[d];
        if (d <= kMaxBitShift) members[g] |= 1u << d;
    }
    if (sources == 1) {
        std::memcpy(out + x0, source[0] + x0, size_t(x1 - x0) * sizeof(TColor32));
        return;
    }
    int64_t x = x0;
    // Every source read in order, several pixels at a time, each pixel kept
    // from the source its shift belongs to: no read waits for the shift of
    // its column. With more sources the extra reads cost more than they
    // save.
    if (bits && sources <= most) {
#if defined(ORVANE_WIDE_BLEND)
        if (wide) x = BlendSpanWide(x, x1, bits, source, members, sources, out);
#endif
        if (sources <= kBlendSources) x = BlendSpan<16>(x, x1, bits, source, members, sources, out);
    }
    for (; x < x1; ++x) out[x] = from[shift[x]][x];
}

// n pixels from src to dst, written past the caches where the processor
// allows it (a WriteFence must follow before another thread reads them).
void StreamPixels(TColor32* dst, const TColor32* src, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i < n && (reinterpret_cast<uintptr_t>(dst + i) & 15) != 0; ++i) dst[i] = src[i];
    for (; i + 4 <= n; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
#endif
    for (; i < n; ++i) dst[i] = src[i];
}

// Orders the pixels written past the caches before any later write, such as
// the one that tells another thread that a band is done.
void WriteFence() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

}  // namespace

void TAnimEngine::CopyRegionRuns(int y, int r, int32_t voff, int32_t hoff, bool horizontal) {
    const int w = FWidth, h = FHeight;
    const int s = ClampInt(int64_t(y) + voff, 0, h - 1);
    const TRun* ya = FRuns[size_t(r)].data() + FRunStart[size_t(r)][size_t(y)];
    const TRun* ye = FRuns[size_t(r)].data() + FRunStart[size_t(r)][size_t(y) + 1];
    const TRun* sa = FRuns[size_t(r)].data() + FRunStart[size_t(r)][size_t(s)];
    const TRun* se = FRuns[size_t(r)].data() + FRunStart[size_t(r)][size_t(s) + 1];
    TColor32* out = FOutputRows[size_t(y)];
    const TColor32* src = FSourceRows[size_t(s)];
    if (!horizontal || hoff == 0) {
        // Written where the column is in the region in both the row and its
        // source row.
        while (ya < ye && sa < se) {
            const int lo = std::max(ya->X0, sa->X0), hi = std::min(ya->X1, sa->X1);
            if (lo < hi) std::memcpy(out + lo, src + lo, size_t(hi - lo) * sizeof(TColor32));
            if (ya->X1 < sa->X1)
                ++ya;
            else
                ++sa;
        }
        return;
    }
    // Shifted columns: x reads column x + hoff, clamped to the picture. Both
    // region tests look at the shifted column.
    const int64_t hs = hoff;
    const int16_t* mapY = FRegionMap.data() + size_t(y) * size_t(w);
    const int16_t* mapS = FRegionMap.data() + size_t(s) * size_t(w);
    // Columns whose shifted column lies inside the picture: [lo, hi).
    const int64_t lo = std::max<int64_t>(0, -hs), hi = std::min<int64_t>(w, int64_t(w) - hs);
    if (lo < hi) {
        // Shifted columns in the region in both rows, walked in order, then
        // kept where the unshifted column is in the region too.
        const TRun* a = ya;  // runs of row y in unshifted columns
        const TRun* b = ya;  // runs of row y in shifted columns
        const TRun* c = sa;  // runs of the source row in shifted columns
        while (b < ye && c < se) {
            const int64_t p0 = std::max<int64_t>(b->X0, c->X0) - hs, p1 = std::min<int64_t>(b->X1, c->X1) - hs;
            const int64_t q0 = std::max(p0, lo), q1 = std::min(p1, hi);
            while (q0 < q1 && a < ye && a->X1 <= q0) ++a;
            for (const TRun* k = a; q0 < q1 && k < ye && k->X0 < q1; ++k) {
                const int64_t x0 = std::max<int64_t>(q0, k->X0), x1 = std::min<int64_t>(q1, k->X1);
                if (x0 < x1) std::memcpy(out + x0, src + x0 + hs, size_t(x1 - x0) * sizeof(TColor32));
            }
            if (b->X1 < c->X1)
                ++b;
            else
                ++c;
        }
    }
    // Columns clamped to the picture's first or last column.
    const auto fill = [&](int64_t from, int64_t to, int sx) {
        if (from >= to || mapY[sx] != r || mapS[sx] != r) return;
        const TColor32 v = src[sx];
        for (const TRun* k = ya; k < ye; ++k) {
            const int64_t x0 = std::max<int64_t>(from, k->X0), x1 = std::min<int64_t>(to, k->X1);
            for (int64_t x = x0; x < x1; ++x) out[x] = v;
        }
    };
    if (hs < 0) fill(0, std::min<int64_t>(w, -hs), 0);
    if (hs > 0) fill(std::max<int64_t>(0, int64_t(w) - hs), w, w - 1);
}

void TAnimEngine::DisplaceTopRow(const TShiftedRegions& regions) {
    // Row 0 takes every row y whose shift d >= y lifts above the picture;
    // the later row wins, and in one row the later region.
    const int w = FWidth, h = FHeight;
    TColor32* out = FOutputRows[0];
    const int16_t* mapTop = FRegionMap.data();
    const int yEnd = int(std::min<int64_t>(h - 1, regions.ShiftAll));
    for (int y = 0; y <= yEnd; ++y)
        for (int i = 0; i < regions.Count; ++i) {
            const int r = regions.Index[i];
            if (y > FMaxShift[size_t(r)] || y < FFirstRow[size_t(r)] || y > FLastRow[size_t(r)]) continue;
            const TRowOffset& o = FOffsets[size_t(y) * 4 + size_t(r)];
            const int64_t v = regions.Vertical[i] ? o.V : 0, hs = regions.Horizontal[i] ? o.H : 0;
            const int32_t* shift = FDistortion[size_t(r)].data();
            const int16_t* mapY = FRegionMap.data() + size_t(y) * size_t(w);
            const TRun* k = FRuns[size_t(r)].data() + FRunStart[size_t(r)][size_t(y)];
            const TRun* kEnd = FRuns[size_t(r)].data() + FRunStart[size_t(r)][size_t(y) + 1];
            for (; k < kEnd; ++k)
                for (int x = k->X0; x < k->X1; ++x) {
                    const int64_t t = int64_t(y) - shift[x];
                    if (t > 0 || mapY[x] != r) continue;
                    const int src = ClampInt(t + v, 0, h - 1);
                    const int sx = ClampInt(int64_t(x) + hs, 0, w - 1);
                    if (mapTop[sx] == r && FRegionMap[size_t(src) * size_t(w) + size_t(sx)] == r)
                        out[x] = FSourceRows[size_t(src)][sx];
                }
        }
}

void TAnimEngine::KeepShifted(std::vector<TRun>& kept, std::vector<TRun>& next, const TRun* a, const TRun* e,
                              int64_t shift) {
    next.clear();
    const TRun* k = a;
    for (const TRun& c : kept) {
        while (k < e && k->X1 - shift <= c.X0) ++k;
        for (const TRun* j = k; j < e && j->X0 - shift < c.X1; ++j) {
            const int64_t lo = std::max<int64_t>(c.X0, j->X0 - shift), hi = std::min<int64_t>(c.X1, j->X1 - shift);
            if (lo >= hi) continue;
            if (next.size() == size_t(TRowScratch::kPieces)) {
                kept.clear();
                return;
            }
            next.push_back({int32_t(lo), int32_t(hi)});
        }
    }
    kept.swap(next);
}

void TAnimEngine::BuildCoreRuns(int64_t shiftAll) {
    const int h = FHeight;
    std::vector<TRun> kept, next;
    kept.reserve(size_t(TRowScratch::kPieces));
    next.reserve(size_t(TRowScratch::kPieces));
    for (int r = 0; r < 4; ++r) {
        std::vector<TRun>& core = FCoreRuns[size_t(r)];
        std::vector<int32_t>& start = FCoreStart[size_t(r)];
        core.clear();
        start.assign(size_t(h) + 1, 0);
        // Larger distortions take the tested path only.
        const bool shifted =
            FFirstRow[size_t(r)] <= FLastRow[size_t(r)] && FMaxShift[size_t(r)] > 0 && shiftAll <= kMaxTableShift;
        for (int y = 0; y < h; ++y) {
            start[size_t(y)] = int32_t(core.size());
            if (!shifted || int64_t(y) + shiftAll > h - 1) continue;
            const TRun* a = FRuns[size_t(r)].data() + FRunStart[size_t(r)][size_t(y)];
            const TRun* e = FRuns[size_t(r)].data() + FRunStart[size_t(r)][size_t(y) + 1];
            if (e - a > TRowScratch::kPieces) continue;
            kept.assign(a, e);
            for (int64_t below = y + 1; below <= y + shiftAll && !kept.empty(); ++below)
                KeepShifted(kept, next, FRuns[size_t(r)].data() + FRunStart[size_t(r)][size_t(below)],
                            FRuns[size_t(r)].data() + FRunStart[size_t(r)][size_t(below) + 1], 0);
            core.insert(core.end(), kept.begin(), kept.end());
        }
        start[size_t(h)] = int32_t(core.size());
    }
    FCoreShift = shiftAll;
}

TAnimEngine::TShiftedRegions TAnimEngine::ShiftedRegions() const {
    TShiftedRegions shifted;
    for (int r = 0; r < 4; ++r) {
        if (FFirstRow[size_t(r)] > FLastRow[size_t(r)] || FMaxShift[size_t(r)] <= 0) continue;
        shifted.ShiftAll = std::max<int64_t>(shifted.ShiftAll, FMaxShift[size_t(r)]);
        shifted.Index[shifted.Count] = r;
        shifted.Vertical[shifted.Count] = FParams[size_t(r)]->Vertical != 0;
        shifted.Horizontal[shifted.Count] = FParams[size_t(r)]->Horizontal != 0;
        ++shifted.Count;
    }
    return shifted;
}

void TAnimEngine::DisplaceShiftedRow(int dst, const TShiftedRegions& regions, TRowScratch& scratch) {
    // Output row dst >= 1 of the distorted regions. Column x of region r is
    // written by row y = dst + d only, d its shift, and only when row y holds
    // r at x; of several regions whose tests pass the later row wins. Where
    // every row dst .. dst + the largest shift holds a region at x, and for
    // each shift the shifted column lies in the region in row dst and in the
    // source row, every test passes and no other region can write: there
    // each pixel is taken from the source row of its shift without tests.
    const int w = FWidth, h = FHeight;
    TColor32* out = FOutputRows[size_t(dst)];
    const int16_t* mapDst = FRegionMap.data() + size_t(dst) * size_t(w);

    int active[4];
    int activeCount = 0;
    int64_t left = w, right = 0;  // the columns of the active regions
    for (int i = 0; i < regions.Count; ++i) {
        const int r = regions.Index[i];
        // A written pixel lies in its region in the output row too.
        if (dst < FFirstRow[size_t(r)] || dst > FLastRow[size_t(r)]) continue;
        active[activeCount++] = i;
        left = std::min<int64_t>(left, FRegionBounds[size_t(r)].Left);
        right = std::max<int64_t>(right, FRegionBounds[size_t(r)].Right);
    }
    if (activeCount == 0) return;

    // Per active region the source row of each shift, moved by its column
    // offset; the spans copied without tests, in column order: the columns
    // the region holds in every row that writes row dst, kept where for each
    // shift the shifted column lies in the region in row dst and in the
    // source row. A shift with the offsets of the one before needs no test
    // of its own.
    struct TTable {
        const TColor32* From[kMaxTableShift + 1];
    };
    TTable tables[4];
    std::vector<TSpan>& spans = scratch.Spans;
    std::vector<TRun>& kept = scratch.Kept;
    std::vector<TRun>& next = scratch.Next;
    spans.clear();
    const auto runsOf = [this](int r, int64_t y) {
        return std::pair{FRuns[size_t(r)].data() + FRunStart[size_t(r)][size_t(y)],
                         FRuns[size_t(r)].data() + FRunStart[size_t(r)][size_t(y) + 1]};
    };
    if (regions.ShiftAll <= kMaxTableShift && int64_t(dst) + regions.ShiftAll <= h - 1) {
        for (int a = 0; a < activeCount; ++a) {
            const int i = active[a], r = regions.Index[i];
            const auto here = runsOf(r, dst);
            kept.assign(FCoreRuns[size_t(r)].data() + FCoreStart[size_t(r)][size_t(dst)],
                        FCoreRuns[size_t(r)].data() + FCoreStart[size_t(r)][size_t(dst) + 1]);
            int64_t lastSrc = -1, lastShift = 0;
            for (int d = 0; d <= FMaxShift[size_t(r)] && !kept.empty(); ++d) {
                const TRowOffset& o = FOffsets[size_t(dst + d) * 4 + size_t(r)];
                const int64_t v = regions.Vertical[i] ? o.V : 0, hs = regions.Horizontal[i] ? o.H : 0;
                const int src = ClampInt(int64_t(dst) + v, 0, h - 1);
                tables[a].From[d] = FSourceRows[size_t(src)] + hs;
                if (src == lastSrc && hs == lastShift) continue;  // kept already fits these offsets
                lastSrc = src;
                lastShift = hs;
                KeepShifted(kept, next, here.first, here.second, hs);
                const auto from = runsOf(r, src);
                KeepShifted(kept, next, from.first, from.second, hs);
            }
            for (const TRun& k : kept) spans.push_back({k.X0, k.X1, a});
        }
        // Spans of different regions lie in different runs of row dst.
        std::sort(spans.begin(), spans.end(), [](const TSpan& p, const TSpan& q) { return p.X0 < q.X0; });
    }

    // Columns x0 .. x1-1 with every test made.
    struct TTested {
        int R;
        const int32_t* Shift;
        bool Vertical, Horizontal;
    } regionsOf[4];
    for (int a = 0; a < activeCount; ++a) {
        const int i = active[a], r = regions.Index[i];
        regionsOf[a] = {r, FDistortion[size_t(r)].data(), regions.Vertical[i], regions.Horizontal[i]};
    }
    const int16_t* const map = FRegionMap.data();
    const TRowOffset* const offsets = FOffsets.data();
    const TColor32* const* const sources = FSourceRows.data();
    const auto tested = [&](int64_t x0, int64_t x1) {
        for (int64_t x = x0; x < x1; ++x) {
            int64_t best = -1;
            TColor32 pixel = 0;
            for (int a = 0; a < activeCount; ++a) {
                const TTested& t = regionsOf[a];
                const int64_t y = int64_t(dst) + t.Shift[x];
                if (y > h - 1 || y <= best || map[size_t(y) * size_t(w) + size_t(x)] != t.R) continue;
                const TRowOffset& o = offsets[size_t(y) * 4 + size_t(t.R)];
                const int64_t v = t.Vertical ? o.V : 0, hs = t.Horizontal ? o.H : 0;
                const int src = ClampInt(int64_t(dst) + v, 0, h - 1);
                const int sx = ClampInt(x + hs, 0, w - 1);
                if (mapDst[sx] != t.R || map[size_t(src) * size_t(w) + size_t(sx)] != t.R) continue;
                best = y;
                pixel = sources[src][sx];
            }
            if (best >= 0) out[x] = pixel;
        }
    };
    for (const TSpan& f : spans) {
        const int r = regions.Index[active[f.Slot]];
        const uint32_t* bits = FMaxShift[size_t(r)] <= kMaxBitShift ? FShiftBits[size_t(r)].data() : nullptr;
        GatherSpan(f.X0, f.X1, FDistortion[size_t(r)].data(), bits, FMaxShift[size_t(r)], tables[f.Slot].From, FWideBlend,
                   out);
    }
    // The other columns a region can write: those it holds in one of the
    // rows that write into row dst.
    std::vector<TRun>& candidates = scratch.Candidates;
    candidates.clear();
    for (int a = 0; a < activeCount; ++a) {
        const int r = regions.Index[active[a]];
        const int64_t yEnd = std::min<int64_t>(h - 1, int64_t(dst) + FMaxShift[size_t(r)]);
        if (FRunStart[size_t(r)][size_t(yEnd) + 1] - FRunStart[size_t(r)][size_t(dst)] > TRowScratch::kPieces) {
            candidates.assign(1, TRun{int32_t(left), int32_t(right)});
            break;
        }
        for (int64_t y = dst; y <= yEnd; ++y) {
            const auto runs = runsOf(r, y);
            candidates.insert(candidates.end(), runs.first, runs.second);
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const TRun& p, const TRun& q) { return p.X0 < q.X0; });
    size_t k = 0;  // the first span that may reach x
    int64_t x = 0;
    for (const TRun& c : candidates) {
        x = std::max<int64_t>(x, c.X0);
        while (x < c.X1) {
            while (k < spans.size() && spans[k].X1 <= x) ++k;
            if (k < spans.size() && spans[k].X0 <= x) {
                x = spans[k].X1;
                continue;
            }
            const int64_t e = k < spans.size() ? std::min<int64_t>(c.X1, spans[k].X0) : c.X1;
            tested(x, e);
            x = e;
        }
    }
}

void TAnimEngine::DisplaceBand(int b0, int b1, const TShiftedRegions& shifted, bool copyWeather, bool stream,
                               TRowScratch& scratch) {
    // Output rows b0 .. b1-1, one after another. Of two source rows that
    // write the same pixel the later one must win: a region without
    // distortion writes only its own row, so every other writer of that
    // pixel is a later row of a distorted region; in each output row these
    // regions go first. The distorted regions then write the row, each
    // pixel taking its last writer.
    bool vertical[4], horizontal[4], present[4];
    for (int r = 0; r < 4; ++r) {
        present[r] = FFirstRow[size_t(r)] <= FLastRow[size_t(r)];
        vertical[r] = FParams[size_t(r)]->Vertical != 0;
        horizontal[r] = FParams[size_t(r)]->Horizontal != 0;
    }
    const size_t w = size_t(FWidth);
    for (int y = b0; y < b1; ++y) {
        for (int r = 0; r < 4; ++r)
            if (present[r] && FMaxShift[size_t(r)] <= 0 && y >= FFirstRow[size_t(r)] && y <= FLastRow[size_t(r)] &&
                FRunStart[size_t(r)][size_t(y)] != FRunStart[size_t(r)][size_t(y) + 1]) {
                const TRowOffset& o = FOffsets[size_t(y) * 4 + size_t(r)];
                CopyRegionRuns(y, r, vertical[r] ? o.V : 0, o.H, horizontal[r]);
            }
        if (shifted.Count > 0 && y == 0)
            DisplaceTopRow(shifted);
        else if (shifted.Count > 0)
            DisplaceShiftedRow(y, shifted, scratch);
        // The weather takes the row while it is in the cache.
        if (!copyWeather) continue;
        TColor32* const weather = FWeatherBitmap->ScanLine(y);
        if (stream)
            StreamPixels(weather, FOutputRows[size_t(y)], w);
        else
            std::memcpy(weather, FOutputRows[size_t(y)], w * sizeof(TColor32));
    }
    if (stream) WriteFence();
    if (copyWeather) {
        while (!FWeatherMoved.load(std::memory_order_acquire)) FWeatherMoved.wait(false, std::memory_order_acquire);
        DrawWeather(b0, b1);
    }
}

bool TAnimEngine::Displace(int32_t elapsed) {
    if (!FrameGeometryValid() || FWidth == 0 || FHeight == 0) {
        MoveWeather(elapsed);
        return false;
    }
    // The picture may have been given a new buffer of the same size.
    if (!FHasReflection && FPicture->Bits() != FSourceBase) {
        for (int y = 0; y < FHeight; ++y) FSourceRows[size_t(y)] = FPicture->ScanLine(y);
        FSourceBase = FPicture->Bits();
    }
    if (FOutputRows[0] != FOutput.Bits())
        for (int y = 0; y < FHeight; ++y) FOutputRows[size_t(y)] = FOutput.ScanLine(y);
    ComputeOffsets();
    const bool copyWeather =
        FWeatherOn && FWeatherBitmap && FWeatherBitmap->Width() == FWidth && FWeatherBitmap->Height() == FHeight;
    const int64_t pixels = int64_t(FWidth) * FHeight;
    const bool stream = pixels >= FPass.StreamPixels;
    if (pixels >= kParallelPixels && !FPool)
        FPool = std::make_unique<TWorkerPool>(TWorkerPool::DefaultParticipants(kMaxParticipants));
    const int bands = pixels < kParallelPixels ? 1 : std::clamp(FHeight / kMinBandRows, 1, kMaxBands);
    PrepareScratch(bands);
    const TShiftedRegions shifted = ShiftedRegions();
    if (shifted.Count > 0 && FCoreShift != shifted.ShiftAll) BuildCoreRuns(shifted.ShiftAll);
    if (bands == 1) {
        MoveWeather(elapsed);
        DisplaceBand(0, FHeight, shifted, copyWeather, stream, FScratch[0]);
        return copyWeather;
    }
    // Each band notes the time it took; together they are the frame's work,
    // from which the next frame's number of participants follows.
    auto task = [this, bands, &shifted, copyWeather, stream](int i) {
        const auto t0 = std::chrono::steady_clock::now();
        const int b0 = int(int64_t(FHeight) * i / bands), b1 = int(int64_t(FHeight) * (i + 1) / bands);
        DisplaceBand(b0, b1, shifted, copyWeather, stream, FScratch[size_t(i)]);
        FScratch[size_t(i)].Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    // The caller moves the particles while the workers start on the water;
    // a band waits for them only when it is ready to draw them.
    FWeatherMoved.store(false, std::memory_order_relaxed);
    auto move = [this, elapsed] {
        MoveWeather(elapsed);
        FWeatherMoved.store(true, std::memory_order_release);
        FWeatherMoved.notify_all();
    };
    FPool->Run(bands, task, move, Participants());
    double work = 0;
    for (int i = 0; i < bands; ++i) work += FScratch[size_t(i)].Seconds;
    FParticipants = std::clamp(int(std::ceil(work / (double(pixels) * kSecondsPerPixel))), 1, FPool->Participants());
    return copyWeather;
}

void TAnimEngine::PrepareScratch(int bands) {
    // Made once for each band, with room for every list a row can need.
    while (FScratch.size() < size_t(bands)) {
        TRowScratch& s = FScratch.emplace_back();
        s.Spans.reserve(size_t(4 * TRowScratch::kPieces));
        s.Kept.reserve(size_t(TRowScratch::kPieces));
        s.Next.reserve(size_t(TRowScratch::kPieces));
        s.Candidates.reserve(size_t(4 * TRowScratch::kPieces));
    }
}
