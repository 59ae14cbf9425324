#include "uAnimEngine.h"

#include "Rounding.h"
#include "TWorkerPool.h"
#include "uOVProject.h"
#include "uWaveUtil.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Whole degrees whose cosine is kept in a table.
constexpr int kCosRange = 720;
// Frames at least this large are computed by the worker pool.
constexpr int64_t kParallelPixels = 160 * 1024;
// Output rows per band at least; more bands than workers balance the load.
constexpr int kMinBandRows = 16;
constexpr int kBandsPerParticipant = 3;
// Shifts up to this many rows get per-row tables of source rows and take
// the copy without region tests; larger distortions take the tested path.
constexpr int kMaxTableShift = 64;
// Up to this many different shifts a row is gathered by blending.
constexpr int kBlendShifts = 6;

double CosDeg(double a) { return std::cos(a * std::numbers::pi / 180); }

// The phase period: a Ripple of 0 or below (never stored by the studio)
// counts as a full turn.
int32_t RippleOf(const TWaveParam& p) { return p.Ripple > 0 ? p.Ripple : 360; }

int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t WrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

int ClampInt(int64_t v, int lo, int hi) { return int(std::clamp<int64_t>(v, lo, hi)); }

// out[x] := from[d][x] with d = shift[x], for x0 <= x < x1: from[d] is the
// source row of shift d moved by its column offset, and every column of the
// span lies inside the source row of every shift 0 .. most.
void GatherSpan(int64_t x0, int64_t x1, const int32_t* shift, int most, const TColor32* const* from, TColor32* out) {
    int64_t x = x0;
#if defined(__SSE2__)
    // With few shifts, every source row is read in order, four pixels at a
    // time, and the pixels of the right shift are kept: no read waits for
    // the shift of its column. With more, the extra reads cost more than
    // they save.
    if (most < kBlendShifts) {
        for (; x + 4 <= x1; x += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shift + x));
            __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from[0] + x));
            for (int k = 1; k <= most; ++k) {
                const __m128i take = _mm_cmpeq_epi32(d, _mm_set1_epi32(k));
                const __m128i other = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from[k] + x));
                pixels = _mm_or_si128(_mm_and_si128(take, other), _mm_andnot_si128(take, pixels));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), pixels);
        }
    }
#endif
    for (; x < x1; ++x) out[x] = from[shift[x]][x];
}

}  // namespace

TAnimEngine::TAnimEngine(TTickSource tick, TSeedSource seed) : FTick(std::move(tick)), FSeed(std::move(seed)) {
    if (!FTick) FTick = GetTickCount64;
    for (int i = 0; i < 4; ++i) FParams[size_t(i)] = &FUnbound[size_t(i)];
    FCos.resize(2 * kCosRange + 1);
    for (int a = -kCosRange; a <= kCosRange; ++a) FCos[size_t(a + kCosRange)] = CosDeg(double(a));
}

TAnimEngine::~TAnimEngine() = default;

void TAnimEngine::SetProject(TProject& project) {
    FProject = &project;
    FPicture = &project.Picture;
    FMask = &project.Mask;
    for (int i = 0; i < 4; ++i) FParams[size_t(i)] = &project.WaveParams[size_t(i)];
    FSpeedPercent = project.Speed;
}

const TBitmap32& TAnimEngine::GetOutput() const {
    return FWeatherOn && FWeatherBitmap ? *FWeatherBitmap : FOutput;
}

void TAnimEngine::BuildRows() {
    const size_t h = size_t(FHeight);
    FMaskRows.assign(h, nullptr);
    FSourceRows.assign(h, nullptr);
    FOutputRows.assign(h, nullptr);
    FReflectionRows.assign(FHasReflection ? h : 0, nullptr);
    for (int y = 0; y < FHeight; ++y) {
        if (FMask && y < FMask->Height()) FMaskRows[size_t(y)] = FMask->ScanLine(y);
        if (FPicture) FSourceRows[size_t(y)] = FPicture->ScanLine(y);
        FOutputRows[size_t(y)] = FOutput.ScanLine(y);
        if (FHasReflection) FReflectionRows[size_t(y)] = FReflection.ScanLine(y);
    }
    FSourceBase = FPicture ? FPicture->Bits() : nullptr;
    FOffsets.assign(h * 4, TRowOffset{0, 0});
}

void TAnimEngine::Start() {
    FLastTick = FTick();
    FWidth = FPicture ? FPicture->Width() : 0;
    FHeight = FPicture ? FPicture->Height() : 0;
    FOutput.SetSize(FWidth, FHeight);
    if (FSeed)
        FRandom.Seed(FSeed());
    else
        FRandom.SeedFromClock();
    FPhases.fill(0);
    FHasReflection = false;
    for (const TWaveParam* p : FParams) FHasReflection = FHasReflection || p->Reflection != 0;
    if (FHasReflection) {
        FReflection.SetSize(FWidth, FHeight);
        if (FPicture) FPicture->DrawTo(FReflection, 0, 0);
    }
    BuildRows();
    if (FHasReflection) BuildReflection();
    BuildRegionMap();
    UpdateDistortion();
    NextFrame();
    if (FPicture) FPicture->DrawTo(FOutput, 0, 0);
    FOutputReplaced = true;
}

void TAnimEngine::ResetOutput() {
    FOutputReplaced = true;
    if (!FPicture) {
        FOutput.SetSize(0, 0);
        return;
    }
    if (FOutput.Width() == FPicture->Width() && FOutput.Height() == FPicture->Height())
        FPicture->DrawTo(FOutput, 0, 0);
    else
        FOutput.Assign(*FPicture);
    if (FHasReflection) BuildReflection();
}

void TAnimEngine::MaskChanged() {
    ResetOutput();
    BuildRegionMap();
}

void TAnimEngine::WaveChanged() {
    bool reflects = false;
    for (const TWaveParam* p : FParams) reflects = reflects || p->Reflection != 0;
    // The rows are rebuilt only while the picture keeps the size Start saw;
    // otherwise the next Start does it.
    const bool sameSize = FPicture && FPicture->Width() == FWidth && FPicture->Height() == FHeight;
    if (sameSize && reflects != FHasReflection) {
        FHasReflection = reflects;
        if (FHasReflection) FReflection.SetSize(FWidth, FHeight);
        BuildRows();  // the source rows are the picture's again
        if (FHasReflection) BuildReflection();
    } else if (sameSize && FHasReflection) {
        BuildReflection();  // one region of several changed its flag
    }
    UpdateDistortion();
}

void TAnimEngine::BuildRegionMap() {
    const int w = FWidth, h = FHeight;
    FRegionMap.assign(size_t(w) * size_t(h), int16_t(-1));
    FFirstRow.fill(50000);
    FLastRow.fill(0);
    FOutputReplaced = true;
    for (int y = 0; y < h; ++y) {
        int16_t* map = FRegionMap.data() + size_t(y) * size_t(w);
        const bool maskRow = FMask && y < FMask->Height();
        const int mw = maskRow ? std::min(w, FMask->Width()) : 0;
        const TColor32* mask = maskRow ? FMask->ScanLine(y) : nullptr;
        for (int x = 0; x < mw; ++x) {
            const int r = ColorToRegion(mask[x]);
            if (r > 0) {
                if (y <= FFirstRow[size_t(r - 1)]) FFirstRow[size_t(r - 1)] = y;
                if (y >= FLastRow[size_t(r - 1)]) FLastRow[size_t(r - 1)] = y;
            }
            map[x] = int16_t(r - 1);
        }
    }
    BuildRuns();
}

void TAnimEngine::BuildRuns() {
    const int w = FWidth, h = FHeight;
    for (int r = 0; r < 4; ++r) {
        FRuns[size_t(r)].clear();
        FRunStart[size_t(r)].assign(size_t(h) + 1, 0);
    }
    for (int y = 0; y < h; ++y) {
        for (int r = 0; r < 4; ++r) FRunStart[size_t(r)][size_t(y)] = int32_t(FRuns[size_t(r)].size());
        const int16_t* map = FRegionMap.data() + size_t(y) * size_t(w);
        int x = 0;
        while (x < w) {
            const int r = map[x];
            int e = x + 1;
            while (e < w && map[e] == r) ++e;
            if (r >= 0) FRuns[size_t(r)].push_back({x, e});
            x = e;
        }
    }
    for (int r = 0; r < 4; ++r) {
        // The rectangle around the region's runs: the only pixels a frame
        // writes for it.
        TRect& bounds = FRegionBounds[size_t(r)];
        bounds = TRect{};
        bool any = false;
        for (int y = 0; y < h; ++y) {
            const int32_t a = FRunStart[size_t(r)][size_t(y)];
            const int32_t e = y + 1 < h ? FRunStart[size_t(r)][size_t(y) + 1] : int32_t(FRuns[size_t(r)].size());
            if (a == e) continue;
            const TRect row{FRuns[size_t(r)][size_t(a)].X0, y, FRuns[size_t(r)][size_t(e) - 1].X1, y + 1};
            bounds = any ? TRect{std::min(bounds.Left, row.Left), bounds.Top, std::max(bounds.Right, row.Right), y + 1}
                         : row;
            any = true;
        }
    }
    for (int r = 0; r < 4; ++r) FRunStart[size_t(r)][size_t(h)] = int32_t(FRuns[size_t(r)].size());
}

TRect TAnimEngine::WaterRect() const {
    TRect water;
    for (const TRect& r : FRegionBounds) {
        if (r.Width() <= 0 || r.Height() <= 0) continue;
        water = water.Width() <= 0 ? r
                                   : TRect{std::min(water.Left, r.Left), std::min(water.Top, r.Top),
                                           std::max(water.Right, r.Right), std::max(water.Bottom, r.Bottom)};
    }
    return water;
}

void TAnimEngine::UpdateDistortion() {
    for (int i = 0; i < 4; ++i) BuildDistortion(i, FParams[size_t(i)]->Distortion);
}

void TAnimEngine::BuildDistortion(int region, int32_t range) {
    if (region < 0 || region > 3) return;
    std::vector<int32_t>& d = FDistortion[size_t(region)];
    d.resize(size_t(FWidth));
    int32_t most = 0;
    for (int32_t& v : d) {
        v = FRandom.Random(range);
        most = std::max(most, v);
    }
    FMaxShift[size_t(region)] = most;
}

void TAnimEngine::BuildReflection() {
    if (!FPicture || FPicture->Width() != FWidth || FPicture->Height() != FHeight) return;
    // Pixels whose mirror source lies above the picture keep the picture, also
    // when the reflection is built again after the mask changed.
    if (FReflection.Width() != FWidth || FReflection.Height() != FHeight) FReflection.SetSize(FWidth, FHeight);
    FPicture->DrawTo(FReflection, 0, 0);
    FSourceRows.resize(size_t(FHeight));
    FReflectionRows.resize(size_t(FHeight));
    for (int y = 0; y < FHeight; ++y) FSourceRows[size_t(y)] = FPicture->ScanLine(y);
    int top[4] = {-1, -1, -1, -1};
    for (int y = 0; y < FHeight; ++y) {
        const bool maskRow = FMask && y < FMask->Height();
        const int mw = maskRow ? std::min(FWidth, FMask->Width()) : 0;
        const TColor32* mask = maskRow ? FMask->ScanLine(y) : nullptr;
        TColor32* out = FReflection.ScanLine(y);
        for (int x = 0; x < mw; ++x) {
            const int r = ColorToRegion(mask[x]);
            if (r == 0 || FParams[size_t(r - 1)]->Reflection == 0) continue;
            if (top[r - 1] == -1) top[r - 1] = y;
            const int s = 2 * top[r - 1] - y - 1;
            if (s >= 0) out[x] = FPicture->Pixel(x, s);
        }
    }
    for (int y = 0; y < FHeight; ++y) {
        FReflectionRows[size_t(y)] = FReflection.ScanLine(y);
        FSourceRows[size_t(y)] = FReflection.ScanLine(y);
    }
}

bool TAnimEngine::FrameGeometryValid() const {
    if (!FPicture || FPicture->Width() != FWidth || FPicture->Height() != FHeight) return false;
    if (FOutput.Width() != FWidth || FOutput.Height() != FHeight) return false;
    if (FRegionMap.size() != size_t(FWidth) * size_t(FHeight)) return false;
    if (FSourceRows.size() != size_t(FHeight) || FOutputRows.size() != size_t(FHeight)) return false;
    if (FOffsets.size() != size_t(FHeight) * 4) return false;
    for (int r = 0; r < 4; ++r)
        if (FDistortion[size_t(r)].size() != size_t(FWidth) || FRunStart[size_t(r)].size() != size_t(FHeight) + 1)
            return false;
    return true;
}

void TAnimEngine::ComputeOffsets() {
    const int h = FHeight;
    for (int i = 0; i < 4; ++i) {
        const TWaveParam& p = *FParams[size_t(i)];
        FAmp[size_t(i)] = p.Amplitude;
        FFreq[size_t(i)] = p.Frequency / (360.0 / RippleOf(p));
        if (p.Perspective) {
            FAmp[size_t(i)] = 0;
            const int32_t n = FLastRow[size_t(i)] - FFirstRow[size_t(i)];
            if (n != 0) {
                FAmpStep[size_t(i)] = p.Amplitude / double(n);
                FFreqStep[size_t(i)] = FFreq[size_t(i)] / n;
            } else {
                FAmpStep[size_t(i)] = p.Amplitude;
                FFreqStep[size_t(i)] = FFreq[size_t(i)];
            }
        }
    }
    const auto cosOf = [this](int32_t a) {
        return a >= -kCosRange && a <= kCosRange ? FCos[size_t(a + kCosRange)] : CosDeg(double(a));
    };
    for (int i = 0; i < 4; ++i) {
        const TWaveParam& p = *FParams[size_t(i)];
        const int32_t ripple = RippleOf(p);
        const bool perspective = p.Perspective != 0;
        const int first = std::max(FFirstRow[size_t(i)], 0), last = std::min(FLastRow[size_t(i)], h - 1);
        double amp = FAmp[size_t(i)], freq = FFreq[size_t(i)];
        const double ampStep = FAmpStep[size_t(i)], freqStep = FFreqStep[size_t(i)];
        const double phase = FPhases[size_t(i)];
        for (int y = first; y <= last; ++y) {
            if (perspective) {
                amp = amp + ampStep;
                freq = freq - 0.8 * freqStep;
            }
            const int32_t theta = Round32Sat(double(h - y) * freq * 360 / h + phase);
            TRowOffset& o = FOffsets[size_t(y) * 4 + size_t(i)];
            o.V = Round32Sat(cosOf(theta % ripple) * amp);
            o.H = Round32Sat(cosOf(theta % 360) * amp);
        }
    }
}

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
    // offset; the spans copied without tests, in column order.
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
    // kept := the columns of kept whose column + shift lies in one of runs.
    // More pieces than the lists hold leave the region to the tested path.
    const auto keep = [&](std::pair<const TRun*, const TRun*> runs, int64_t shift) {
        next.clear();
        const TRun* k = runs.first;
        for (const TRun& c : kept) {
            while (k < runs.second && k->X1 - shift <= c.X0) ++k;
            for (const TRun* j = k; j < runs.second && j->X0 - shift < c.X1; ++j) {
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
    };
    if (regions.ShiftAll <= kMaxTableShift && int64_t(dst) + regions.ShiftAll <= h - 1) {
        for (int a = 0; a < activeCount; ++a) {
            const int i = active[a], r = regions.Index[i];
            const auto here = runsOf(r, dst);
            if (here.second - here.first > TRowScratch::kPieces) continue;
            kept.assign(here.first, here.second);
            for (int64_t y = dst + 1; y <= dst + regions.ShiftAll && !kept.empty(); ++y) keep(runsOf(r, y), 0);
            for (int d = 0; d <= FMaxShift[size_t(r)] && !kept.empty(); ++d) {
                const TRowOffset& o = FOffsets[size_t(dst + d) * 4 + size_t(r)];
                const int64_t v = regions.Vertical[i] ? o.V : 0, hs = regions.Horizontal[i] ? o.H : 0;
                const int src = ClampInt(int64_t(dst) + v, 0, h - 1);
                keep(here, hs);
                keep(runsOf(r, src), hs);
                tables[a].From[d] = FSourceRows[size_t(src)] + hs;
            }
            for (const TRun& k : kept) spans.push_back({k.X0, k.X1, a});
        }
        // Spans of different regions lie in different runs of row dst.
        std::sort(spans.begin(), spans.end(), [](const TSpan& p, const TSpan& q) { return p.X0 < q.X0; });
    }

    // Columns x0 .. x1-1 with every test made.
    const auto tested = [&](int64_t x0, int64_t x1) {
        for (int64_t x = x0; x < x1; ++x) {
            int64_t best = -1;
            TColor32 pixel = 0;
            for (int a = 0; a < activeCount; ++a) {
                const int i = active[a], r = regions.Index[i];
                const int64_t y = int64_t(dst) + FDistortion[size_t(r)][size_t(x)];
                if (y > h - 1 || y <= best || FRegionMap[size_t(y) * size_t(w) + size_t(x)] != r) continue;
                const TRowOffset& o = FOffsets[size_t(y) * 4 + size_t(r)];
                const int64_t v = regions.Vertical[i] ? o.V : 0, hs = regions.Horizontal[i] ? o.H : 0;
                const int src = ClampInt(int64_t(dst) + v, 0, h - 1);
                const int sx = ClampInt(x + hs, 0, w - 1);
                if (mapDst[sx] != r || FRegionMap[size_t(src) * size_t(w) + size_t(sx)] != r) continue;
                best = y;
                pixel = FSourceRows[size_t(src)][sx];
            }
            if (best >= 0) out[x] = pixel;
        }
    };
    for (const TSpan& f : spans) {
        const int r = regions.Index[active[f.Slot]];
        GatherSpan(f.X0, f.X1, FDistortion[size_t(r)].data(), FMaxShift[size_t(r)], tables[f.Slot].From, out);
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

void TAnimEngine::DisplaceBand(int b0, int b1, bool copyWeather, TRowScratch& scratch) {
    // Output rows b0 .. b1-1. Of two source rows that write the same pixel
    // the later one must win: a region without distortion writes only its
    // own row, so every other writer of that pixel is a later row of a
    // distorted region; these regions go first. The distorted regions then
    // go output row by output row, each pixel taking its last writer.
    TShiftedRegions shifted;
    bool vertical[4], horizontal[4], present[4];
    for (int r = 0; r < 4; ++r) {
        present[r] = FFirstRow[size_t(r)] <= FLastRow[size_t(r)];
        vertical[r] = FParams[size_t(r)]->Vertical != 0;
        horizontal[r] = FParams[size_t(r)]->Horizontal != 0;
        if (!present[r] || FMaxShift[size_t(r)] <= 0) continue;
        shifted.ShiftAll = std::max<int64_t>(shifted.ShiftAll, FMaxShift[size_t(r)]);
        shifted.Index[shifted.Count] = r;
        shifted.Vertical[shifted.Count] = vertical[r];
        shifted.Horizontal[shifted.Count] = horizontal[r];
        ++shifted.Count;
    }
    const auto hasRuns = [this](int r, int y) {
        return y >= FFirstRow[size_t(r)] && y <= FLastRow[size_t(r)] &&
               FRunStart[size_t(r)][size_t(y)] != FRunStart[size_t(r)][size_t(y) + 1];
    };
    for (int y = b0; y < b1; ++y)
        for (int r = 0; r < 4; ++r)
            if (present[r] && FMaxShift[size_t(r)] <= 0 && hasRuns(r, y)) {
                const TRowOffset& o = FOffsets[size_t(y) * 4 + size_t(r)];
                CopyRegionRuns(y, r, vertical[r] ? o.V : 0, o.H, horizontal[r]);
            }
    if (shifted.Count > 0) {
        for (int y = b0; y < b1; ++y) {
            if (y == 0)
                DisplaceTopRow(shifted);
            else
                DisplaceShiftedRow(y, shifted, scratch);
        }
    }
    if (copyWeather) {
        const size_t rowBytes = size_t(FWidth) * sizeof(TColor32);
        for (int y = b0; y < b1; ++y) std::memcpy(FWeatherBitmap->ScanLine(y), FOutputRows[size_t(y)], rowBytes);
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
    if (pixels >= kParallelPixels && !FPool) FPool = std::make_unique<TWorkerPool>(TWorkerPool::DefaultParticipants());
    if (pixels < kParallelPixels || FPool->Participants() == 1) {
        MoveWeather(elapsed);
        DisplaceBand(0, FHeight, copyWeather, Scratch(0));
        return copyWeather;
    }
    const int bands =
        std::clamp(FHeight / kMinBandRows, 1, FPool->Participants() * kBandsPerParticipant);
    Scratch(bands - 1);
    auto task = [this, bands, copyWeather](int i) {
        const int b0 = int(int64_t(FHeight) * i / bands), b1 = int(int64_t(FHeight) * (i + 1) / bands);
        DisplaceBand(b0, b1, copyWeather, FScratch[size_t(i)]);
    };
    // The caller moves the particles while the workers start on the water;
    // a band waits for them only when it is ready to draw them.
    FWeatherMoved.store(false, std::memory_order_relaxed);
    auto move = [this, elapsed] {
        MoveWeather(elapsed);
        FWeatherMoved.store(true, std::memory_order_release);
        FWeatherMoved.notify_all();
    };
    FPool->Run(bands, task, move);
    return copyWeather;
}

TAnimEngine::TRowScratch& TAnimEngine::Scratch(int band) {
    // Made once for each band, with room for every list a row can need.
    while (FScratch.size() <= size_t(band)) {
        TRowScratch& s = FScratch.emplace_back();
        s.Spans.reserve(size_t(4 * TRowScratch::kPieces));
        s.Kept.reserve(size_t(TRowScratch::kPieces));
        s.Next.reserve(size_t(TRowScratch::kPieces));
        s.Candidates.reserve(size_t(4 * TRowScratch::kPieces));
    }
    return FScratch[size_t(band)];
}

void TAnimEngine::NextFrame() {
    const int64_t elapsed64 = FTick() - FLastTick;
    FLastTick = FTick();
    const int32_t elapsed = int32_t(std::clamp<int64_t>(elapsed64, INT32_MIN, INT32_MAX));

    // Every row of the picture ends with the fourth region's phase here.
    FCyclePhase = FHeight > 0 ? std::abs(FPhases[3] % 360) : 0;
    // The particles move with the water, before its phase advance: nothing
    // else draws on the random generator, and their drawing can then go
    // with the rows.
    const bool weatherDrawn = Displace(elapsed);

    for (int i = 0; i < 4; ++i) {
        const TWaveParam& p = *FParams[size_t(i)];
        const double step = FTimeBased ? double(int64_t(p.Speed) * elapsed) / 50 * FSpeedPercent / 100
                                       : double(int64_t(p.Speed) * FSpeedPercent) / 100;
        const int32_t s = Round32Sat(step);
        FPhases[size_t(i)] = p.Direction != 0 ? WrapAdd(FPhases[size_t(i)], s) : WrapSub(FPhases[size_t(i)], s);
    }
    if (FWeatherOn && FWeatherBitmap && !weatherDrawn) {
        FOutput.DrawTo(*FWeatherBitmap, 0, 0);
        DrawWeather(0, FWeatherBitmap->Height());
    }

    // What this frame changed: the water alone, unless the particles move
    // over the whole frame or the output was replaced since the last frame.
    const TBitmap32& shown = GetOutput();
    if ((FWeatherOn && FWeatherBitmap) || FOutputReplaced)
        FChanged = shown.BoundsRect();
    else if (FrameGeometryValid())
        FChanged = WaterRect();
    else
        FChanged = TRect{};
    FOutputReplaced = false;
}

void TAnimEngine::MoveWeather(int32_t elapsed) {
    FMovedSnow = FMovedRain = false;
    if (!FWeatherOn || !FWeatherBitmap || !FProject) return;
    const TWeatherParam& w = FProject->WeatherParam;
    if (w.WeatherType == 1 && FSnow) {
        FSnow->FElapsed = elapsed;
        FSnow->FSpeedPercent = FSpeedPercent;
        FSnow->FSpeedIndex = w.Speed;
        FSnow->FOpacity = w.Opacity;
        FSnow->FTimeBased = FTimeBased;
        FSnow->Move();
        FMovedSnow = true;
    } else if (w.WeatherType == 2 && FRain) {
        FRain->FElapsed = elapsed;
        FRain->FSpeedPercent = FSpeedPercent;
        FRain->FSpeedIndex = w.Speed;
        FRain->FLengthFactor = w.Length;
        FRain->FOpacity = w.Opacity;
        FRain->FAngle = WrapSub(180, w.Wind);
        FRain->FTimeBased = FTimeBased;
        FRain->Move();
        FMovedRain = true;
    }
}

void TAnimEngine::DrawWeather(int rowFrom, int rowTo) const {
    if (FMovedSnow) FSnow->Draw(rowFrom, rowTo);
    if (FMovedRain) FRain->Draw(rowFrom, rowTo);
}

void TAnimEngine::SetWeather(bool on) {
    FOutputReplaced = true;
    FWeatherBitmap.reset();
    FSnow.reset();
    FRain.reset();
    FWeatherOn = on;
    if (!on) return;
    FWeatherBitmap = std::make_unique<TBitmap32>(FOutput.Width(), FOutput.Height());
    const int32_t type = FProject ? FProject->WeatherParam.WeatherType : 0;
    const int32_t count = FProject ? FProject->WeatherParam.ParticleCount : 0;
    if (type == 1) {
        FSnow = std::make_unique<TSnow>(FRandom);
        FSnow->FTarget = FWeatherBitmap.get();
        FSnow->SetCount(count);
        FSnow->CreateFlakes();
    } else if (type == 2) {
        FRain = std::make_unique<TRain>(FRandom);
        FRain->FLengthFactor = 10;
        FRain->SetCount(100);
        FRain->FTarget = FWeatherBitmap.get();
        FRain->SetCount(count);
        FRain->CreateDrops();
    }
}

void TAnimEngine::SetSpeed(int32_t percent) {
    FSpeedPercent = percent;
    if (!FWeatherOn) return;
    if (FSnow) FSnow->FSpeedPercent = percent;
    if (FRain) FRain->FSpeedPercent = percent;
}

void TAnimEngine::ReseedWeather() {
    const int32_t count = FProject ? FProject->WeatherParam.ParticleCount : 0;
    if (FSnow) {
        FSnow->SetCount(count);
        FSnow->CreateFlakes();
    } else if (FRain) {
        FRain->SetCount(count);
        FRain->CreateDrops();
    }
}
