/*
 * Animates a project's water and weather from tables that Start builds and NextFrame relies on.
 * The mask becomes a region map, then runs and bounding rectangles; the wave records give random
 * column shifts and row offsets. NextFrame displaces the water with the current phases, advances
 * them, and copies the frame under the snow or rain if that has not happened yet. SetProject comes
 * before Start, and Start before SetWeather, which takes its size from the output. Edits reach the
 * tables through MaskChanged and WaveChanged.
 */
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

double CosDeg(double a) { return std::cos(a * std::numbers::pi / 180); }

// The phase period: a Ripple of 0 or below (never stored by the studio)
// counts as a full turn.
int32_t RippleOf(const TWaveParam& p) { return p.Ripple > 0 ? p.Ripple : 360; }

// Phases grow without being reduced, so they can overflow; unsigned arithmetic makes them wrap,
// where signed overflow would be undefined behaviour.
int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t WrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

}  // namespace

TAnimEngine::TAnimEngine(TTickSource tick, TSeedSource seed) : FTick(std::move(tick)), FSeed(std::move(seed)) {
    if (!FTick) FTick = GetTickCount64;
#if defined(__x86_64__) || defined(__i386__)
    FWideBlend = __builtin_cpu_supports("avx2");
#endif
    // Until a project is bound the pointers lead to default records, so code that reads them needs
    // no null test.
    for (int i = 0; i < 4; ++i) FParams[size_t(i)] = &FUnbound[size_t(i)];
    FCos.resize(2 * kCosRange + 1);
    for (int a = -kCosRange; a <= kCosRange; ++a) FCos[size_t(a + kCosRange)] = CosDeg(double(a));
}

// Defined here because the header only declares TWorkerPool, and unique_ptr needs the full type to
// delete it.
TAnimEngine::~TAnimEngine() = default;

void TAnimEngine::SetProject(TProject& project) {
    FProject = &project;
    FPicture = &project.Picture;
    FMask = &project.Mask;
    for (int i = 0; i < 4; ++i) FParams[size_t(i)] = &project.WaveParams[size_t(i)];
    // The speed is copied while the wave records are pointed to, so a later change of the
    // project's speed needs SetSpeed.
    FSpeedPercent = project.Speed;
}

const TBitmap32& TAnimEngine::GetOutput() const {
    return FWeatherOn && FWeatherBitmap ? *FWeatherBitmap : FOutput;
}

// The output, and the reflection if there is one, must already have the run's size, because the
// row pointers lead straight into their pixels.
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
    // The order matters: BuildRows points the source rows at the picture, and BuildReflection then
    // redirects them to the mirrored copy.
    BuildRows();
    if (FHasReflection) BuildReflection();
    BuildRegionMap();
    UpdateDistortion();
    // This frame moves the phases one step on, but its pixels are then overwritten, so a run opens
    // with the still picture.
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
    // These values stand for a region without pixels: its first row lies past its last, so the row
    // loop in ComputeOffsets never runs for it.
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

// Cuts each map row into stretches of one region. A row holding -1, 0, 0, 1 gives region 0 the run
// 1 to 3 and region 1 the run 3 to 4, ends excluded. The runs of row y lie from FRunStart[y] up to
// FRunStart[y + 1], so a row without the region has two equal offsets.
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
            // The closing offset is written only after this loop, so the last row takes the run
            // count as its end.
            const int32_t e = y + 1 < h ? FRunStart[size_t(r)][size_t(y) + 1] : int32_t(FRuns[size_t(r)].size());
            if (a == e) continue;
            // A row's runs go from left to right, so the first gives the left edge and the last
            // the right edge.
            const TRect row{FRuns[size_t(r)][size_t(a)].X0, y, FRuns[size_t(r)][size_t(e) - 1].X1, y + 1};
            bounds = any ? TRect{std::min(bounds.Left, row.Left), bounds.Top, std::max(bounds.Right, row.Right), y + 1}
                         : row;
            any = true;
        }
    }
    for (int r = 0; r < 4; ++r) FRunStart[size_t(r)][size_t(h)] = int32_t(FRuns[size_t(r)].size());
    // The core runs derive from the runs just replaced, so they are marked as still to be made.
    FCoreShift = -1;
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
    std::vector<uint32_t>& bits = FShiftBits[size_t(region)];
    bits.resize(size_t(FWidth));
    int32_t most = 0;
    for (size_t x = 0; x < d.size(); ++x) {
        const int32_t v = FRandom.Random(range);
        d[x] = v;
        // A shift of 3 gives 8; one of 32 or more gets no bit, as shifting a 32-bit value that far
        // is undefined.
        bits[x] = v >= 0 && v < 32 ? 1u << v : 0;
        most = std::max(most, v);
    }
    FMaxShift[size_t(region)] = most;
    FCoreShift = -1;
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
            // The mirror line lies just above the region's first row. With top 100, row 100 takes
            // row 99, row 101 takes row 98 and row 199 takes row 0; row 200 would need row -1 and
            // keeps the picture's pixel.
            const int s = 2 * top[r - 1] - y - 1;
            if (s >= 0) out[x] = FPicture->Pixel(x, s);
        }
    }
    for (int y = 0; y < FHeight; ++y) {
        FReflectionRows[size_t(y)] = FReflection.ScanLine(y);
        // From here on the source rows are the mirrored copy, so displaced water carries the
        // reflection; BuildRows undoes this.
        FSourceRows[size_t(y)] = FReflection.ScanLine(y);
    }
}

// Compares the sizes a frame depends on with the width and height that Start recorded, since
// indexing by those would run past a smaller bitmap or table. A picture resized after Start makes
// this false until the next Start.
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
        // A Ripple of 360 leaves the frequency as it is; one of 180 halves it: 4 / (360 / 180) =
        // 2.
        FFreq[size_t(i)] = p.Frequency / (360.0 / RippleOf(p));
        if (p.Perspective) {
            // With perspective the wave starts flat and grows by one step per row. For rows 10 to
            // 20 and an Amplitude of 5 the step is 0.5, so row 10 gets 0.5 and row 20 gets 5.5.
            FAmp[size_t(i)] = 0;
            const int32_t n = FLastRow[size_t(i)] - FFirstRow[size_t(i)];
            // A region one row high has n = 0 and takes the whole step at once, which avoids a
            // division by zero.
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
            // With h = 100, y = 50, a frequency of 2 and phase 0, the angle is 50 * 2 * 360 / 100
            // = 360. Its cosine is 1, so with a Ripple of 360 both offsets equal the rounded
            // amplitude.
            const int32_t theta = Round32Sat(double(h - y) * freq * 360 / h + phase);
            TRowOffset& o = FOffsets[size_t(y) * 4 + size_t(i)];
            o.V = Round32Sat(cosOf(theta % ripple) * amp);
            o.H = Round32Sat(cosOf(theta % 360) * amp);
        }
    }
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
        // At 100 percent a Speed of 5 moves the phase 5 degrees in 50 ms and 2 degrees in 20 ms.
        // Without the time base it moves 5 degrees per frame, whatever time has passed.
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
    // Cleared only after the rectangle is chosen, so a replacement between two frames is reported
    // by the next one.
    FOutputReplaced = false;
}

// The settings are copied again for each move, so edits of speed, opacity or wind act on the
// running particles. If the weather type has changed since SetWeather, the particles it asks for
// do not exist and nothing moves or is drawn.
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
    // Snow and rain hold a plain pointer to this bitmap as their target, so they are dropped with
    // it, and new ones are given the new bitmap before their particles are created.
    FWeatherBitmap.reset();
    FSnow.reset();
    FRain.reset();
    FWeatherOn = on;
    if (!on) return;
    // The bitmap is made even when the type is neither snow nor rain; GetOutput then returns it,
    // and NextFrame fills it with the plain water frame.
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

// Works on whichever overlay exists and keeps its target bitmap. The weather type is not read
// again, so switching between snow and rain takes SetWeather.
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
