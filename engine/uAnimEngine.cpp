#include "uAnimEngine.h"

#include "Rounding.h"
#include "TWorkerPool.h"
#include "uOVProject.h"
#include "uWaveUtil.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Whole degrees whose cosine is kept in a table.
constexpr int kCosRange = 720;
// Frames at least this large are computed by the worker pool.
constexpr int64_t kParallelPixels = 160 * 1024;
// Output rows per band at least; more bands than workers balance the load.
constexpr int kMinBandRows = 16;
constexpr int kBandsPerParticipant = 3;
// Distorted regions are walked in tiles of this many columns, so that the
// rows a tile reads and writes stay in the nearest cache.
constexpr int kTileWidth = 512;

double CosDeg(double a) { return std::cos(a * std::numbers::pi / 180); }

// The phase period: a Ripple of 0 or below (never stored by the studio)
// counts as a full turn.
int32_t RippleOf(const TWaveParam& p) { return p.Ripple > 0 ? p.Ripple : 360; }

int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t WrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

int ClampInt(int64_t v, int lo, int hi) { return int(std::clamp<int64_t>(v, lo, hi)); }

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
    for (int r = 0; r < 4; ++r) {
        FRunStart[size_t(r)][size_t(h)] = int32_t(FRuns[size_t(r)].size());
        // A row held by one run is remembered whole; others get an empty span.
        FRowSpan[size_t(r)].assign(size_t(h), TRun{0, 0});
        for (int y = 0; y < h; ++y)
            if (FRunStart[size_t(r)][size_t(y) + 1] - FRunStart[size_t(r)][size_t(y)] == 1)
                FRowSpan[size_t(r)][size_t(y)] = FRuns[size_t(r)][size_t(FRunStart[size_t(r)][size_t(y)])];
    }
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
    // Per column tile, the columns grouped by their shift, each group in
    // column order.
    std::vector<int32_t>& columns = FShiftColumns[size_t(region)];
    std::vector<TShiftGroup>& groups = FShiftGroups[size_t(region)];
    std::vector<int32_t>& tileStart = FTileGroupStart[size_t(region)];
    columns.resize(d.size());
    groups.clear();
    const int tiles = (FWidth + kTileWidth - 1) / kTileWidth;
    tileStart.assign(size_t(tiles) + 1, 0);
    for (int t = 0; t < tiles; ++t) {
        tileStart[size_t(t)] = int32_t(groups.size());
        const int c0 = t * kTileWidth, c1 = std::min(FWidth, c0 + kTileWidth);
        for (int x = c0; x < c1; ++x) columns[size_t(x)] = x;
        std::stable_sort(columns.begin() + c0, columns.begin() + c1,
                         [&d](int32_t a, int32_t b) { return d[size_t(a)] < d[size_t(b)]; });
        for (int i = c0; i < c1;) {
            int e = i + 1;
            const int32_t shiftOf = d[size_t(columns[size_t(i)])];
            while (e < c1 && d[size_t(columns[size_t(e)])] == shiftOf) ++e;
            groups.push_back({shiftOf, i, e});
            i = e;
        }
    }
    tileStart[size_t(tiles)] = int32_t(groups.size());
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
    const size_t tiles = (size_t(FWidth) + kTileWidth - 1) / kTileWidth;
    for (int r = 0; r < 4; ++r)
        if (FDistortion[size_t(r)].size() != size_t(FWidth) || FShiftColumns[size_t(r)].size() != size_t(FWidth) ||
            FTileGroupStart[size_t(r)].size() != tiles + 1 || FRunStart[size_t(r)].size() != size_t(FHeight) + 1 ||
            FRowSpan[size_t(r)].size() != size_t(FHeight))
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

void TAnimEngine::DisplaceTile(int tile, int y, int r, int b0, int b1, int32_t voff, int32_t hoff, bool vertical,
                               bool horizontal) {
    const int w = FWidth, h = FHeight;
    const int c0 = tile * kTileWidth, c1 = std::min(w, c0 + kTileWidth);
    // The runs of the row that reach into the tile.
    const TRun* runs = FRuns[size_t(r)].data() + FRunStart[size_t(r)][size_t(y)];
    const TRun* runsEnd = FRuns[size_t(r)].data() + FRunStart[size_t(r)][size_t(y) + 1];
    runs = std::lower_bound(runs, runsEnd, c0, [](const TRun& k, int c) { return k.X1 <= c; });
    if (runs == runsEnd || runs->X0 >= c1) return;
    const bool wholeTile = runs->X0 <= c0 && runs->X1 >= c1;

    const int16_t region = int16_t(r);
    const int64_t v = vertical ? voff : 0;
    const int64_t hs = horizontal ? hoff : 0;
    const int32_t* columns = FShiftColumns[size_t(r)].data();
    const TShiftGroup* g = FShiftGroups[size_t(r)].data() + FTileGroupStart[size_t(r)][size_t(tile)];
    const TShiftGroup* gEnd = FShiftGroups[size_t(r)].data() + FTileGroupStart[size_t(r)][size_t(tile) + 1];
    for (; g < gEnd; ++g) {
        const int64_t t = int64_t(y) - g->Shift;
        const int dst = t < 0 ? 0 : int(t);
        if (dst < b0 || dst >= b1) continue;
        const int src = ClampInt(t + v, 0, h - 1);
        TColor32* out = FOutputRows[size_t(dst)];
        const TColor32* in = FSourceRows[size_t(src)];
        const TRun& spanDst = FRowSpan[size_t(r)][size_t(dst)];
        const TRun& spanSrc = FRowSpan[size_t(r)][size_t(src)];
        const int16_t* mapDst = FRegionMap.data() + size_t(dst) * size_t(w);
        const int16_t* mapSrc = FRegionMap.data() + size_t(src) * size_t(w);
        // Where the target and the source row hold the region in one run
        // each, both region tests pass for every column whose shifted column
        // lies in both runs: those columns are copied without tests.
        const int64_t shared0 = std::max(spanDst.X0, spanSrc.X0), shared1 = std::min(spanDst.X1, spanSrc.X1);
        // Columns xa .. xb-1 of one run inside the tile, listed from c to e.
        const auto copy = [&](const int32_t* c, const int32_t* e, int xa, int xb) {
            const int64_t fa = std::max<int64_t>(xa, shared0 - hs), fb = std::min<int64_t>(xb, shared1 - hs);
            const int32_t* m1 = e;
            const int32_t* m2 = e;
            if (c < e && fa <= *c && *(e - 1) < fb) {  // the usual case: all of them
                m1 = c;
            } else if (fa < fb) {
                m1 = std::lower_bound(c, e, fa);
                m2 = std::lower_bound(m1, e, fb);
            }
            const auto tested = [&](const int32_t* from, const int32_t* to) {
                for (; from < to; ++from) {
                    const int x = *from;
                    const int sx = ClampInt(int64_t(x) + hs, 0, w - 1);
                    if (mapDst[sx] == region && mapSrc[sx] == region) out[x] = in[sx];
                }
            };
            tested(c, m1);
            const TColor32* shifted = in + hs;
            const int32_t* k = m1;
            for (; k + 4 <= m2; k += 4) {
                const int32_t x0 = k[0], x1 = k[1], x2 = k[2], x3 = k[3];
                const TColor32 v0 = shifted[x0], v1 = shifted[x1], v2 = shifted[x2], v3 = shifted[x3];
                out[x0] = v0;
                out[x1] = v1;
                out[x2] = v2;
                out[x3] = v3;
            }
            for (; k < m2; ++k) out[*k] = shifted[*k];
            tested(m2, e);
        };
        const int32_t* first = columns + g->Begin;
        const int32_t* last = columns + g->End;
        if (wholeTile) {
            copy(first, last, c0, c1);
            continue;
        }
        for (const TRun* k = runs; k < runsEnd && k->X0 < c1 && first < last; ++k) {
            const int xa = std::max(k->X0, c0), xb = std::min(k->X1, c1);
            const int32_t* c = std::lower_bound(first, last, xa);
            const int32_t* e = std::lower_bound(c, last, xb);
            copy(c, e, xa, xb);
            first = e;
        }
    }
}

void TAnimEngine::DisplaceBand(int b0, int b1, bool copyWeather) {
    // Output rows b0 .. b1-1 are written by source rows b0 .. b1-1 and, with
    // distortion, by the rows up to the largest shift below them. Of two
    // source rows that write the same pixel the later one must win:
    // - a region without distortion writes only its own row, so every other
    //   writer of that pixel is a later row of a distorted region; these
    //   regions go first;
    // - the distorted regions go tile by tile (a pixel keeps its column), and
    //   inside a tile row by row in order.
    int64_t shiftAll = 0;
    bool vertical[4], horizontal[4], present[4];
    for (int r = 0; r < 4; ++r) {
        present[r] = FFirstRow[size_t(r)] <= FLastRow[size_t(r)];
        if (present[r] && FMaxShift[size_t(r)] > 0) shiftAll = std::max<int64_t>(shiftAll, FMaxShift[size_t(r)]);
        vertical[r] = FParams[size_t(r)]->Vertical != 0;
        horizontal[r] = FParams[size_t(r)]->Horizontal != 0;
    }
    const auto hasRuns = [this](int r, int y) {
        return y >= FFirstRow[size_t(r)] && y <= FLastRow[size_t(r)] &&
               FRunStart[size_t(r)][size_t(y)] != FRunStart[size_t(r)][size_t(y) + 1];
    };
    for (int y = b0; y < b1; ++y)
        for (int r = 0; r < 4; ++r)
            if (present[r] && FMaxShift[size_t(r)] == 0 && hasRuns(r, y)) {
                const TRowOffset& o = FOffsets[size_t(y) * 4 + size_t(r)];
                CopyRegionRuns(y, r, vertical[r] ? o.V : 0, o.H, horizontal[r]);
            }
    if (shiftAll > 0) {
        const int yEnd = int(std::min<int64_t>(FHeight - 1, int64_t(b1) - 1 + shiftAll));
        const int tiles = (FWidth + kTileWidth - 1) / kTileWidth;
        for (int tile = 0; tile < tiles; ++tile)
            for (int y = b0; y <= yEnd; ++y)
                for (int r = 0; r < 4; ++r) {
                    if (!present[r] || FMaxShift[size_t(r)] == 0 || int64_t(y) > int64_t(b1) - 1 + FMaxShift[size_t(r)] ||
                        !hasRuns(r, y))
                        continue;
                    const TRowOffset& o = FOffsets[size_t(y) * 4 + size_t(r)];
                    DisplaceTile(tile, y, r, b0, b1, o.V, o.H, vertical[r], horizontal[r]);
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
        DisplaceBand(0, FHeight, copyWeather);
        return copyWeather;
    }
    int64_t shiftAll = 0;
    for (int r = 0; r < 4; ++r)
        if (FFirstRow[size_t(r)] <= FLastRow[size_t(r)]) shiftAll = std::max<int64_t>(shiftAll, FMaxShift[size_t(r)]);
    // Bands overlap by the largest shift in the rows they walk: keep them
    // tall enough for that overlap to stay small.
    const int64_t bandRows = std::max<int64_t>(kMinBandRows, 2 * std::min<int64_t>(shiftAll, FHeight));
    const int bands =
        int(std::clamp<int64_t>(FHeight / bandRows, 1, int64_t(FPool->Participants()) * kBandsPerParticipant));
    auto task = [this, bands, copyWeather](int i) {
        const int b0 = int(int64_t(FHeight) * i / bands), b1 = int(int64_t(FHeight) * (i + 1) / bands);
        DisplaceBand(b0, b1, copyWeather);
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
