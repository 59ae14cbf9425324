/*
 * Animates a picture by shifting its pixels along cosine waves, with separate settings for each of
 * four mask regions, and can lay snow or rain over a copy of the result. SetProject comes first,
 * then Start, which builds the region map, the column distortion and the source rows that each
 * NextFrame reads. NextFrame works down the rows, hands each to DisplaceRow, and then advances the
 * phases for the next frame. Distortion and weather share one random generator, so the order of
 * calls affects what is drawn.
 */
#include "ReferenceEngine.h"

#include "Rounding.h"
#include "uOVProject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double CosDeg(double a) { return std::cos(a * std::numbers::pi / 180); }

// Gives 1 to 4, or 0 for a colour that marks no region. FRegionMap holds this less one, so -1
// means none there.
int Region(uint32_t pixel) {
    for (int r = 0; r < 4; ++r)
        if (pixel == RegionColors[size_t(r)]) return r + 1;
    return 0;
}

// Never zero, since callers divide and take remainders by it.
int32_t Ripple(const TWaveParam& p) { return p.Ripple > 0 ? p.Ripple : 360; }

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

TReferenceEngine::TReferenceEngine(TTickSource tick, std::function<uint64_t()> seed)
    : FTick(std::move(tick)), FSeed(std::move(seed)) {}

// Keeps pointers into the project, which must therefore outlive their use. Speed is copied, so a
// later change to it needs another call.
void TReferenceEngine::SetProject(TProject& project) {
    FProject = &project;
    FPicture = &project.Picture;
    FMask = &project.Mask;
    for (int i = 0; i < 4; ++i) FParams[size_t(i)] = &project.WaveParams[size_t(i)];
    FSpeedPercent = project.Speed;
}

int TReferenceEngine::MaskRegion(int x, int y) const {
    // A mask smaller than the picture leaves the rest without a region.
    if (x >= FMask->Width() || y >= FMask->Height()) return 0;
    return Region(FMask->Pixel(x, y));
}

void TReferenceEngine::Start() {
    FLastTick = FTick();
    FWidth = FPicture->Width();
    FHeight = FPicture->Height();
    FOutput.SetSize(FWidth, FHeight);
    FRandom.Seed(FSeed());
    FPhases.fill(0);
    FHasReflection = false;
    for (int i = 0; i < 4; ++i)
        if (FParams[size_t(i)]->Reflection) FHasReflection = true;
    if (FHasReflection) {
        FReflection.SetSize(FWidth, FHeight);
        FPicture->DrawTo(FReflection, 0, 0);
    }
    FSourceRows.resize(size_t(FHeight));
    for (int y = 0; y < FHeight; ++y) FSourceRows[size_t(y)] = FPicture->ScanLine(y);
    if (FHasReflection) BuildReflection();
    BuildRegionMap();
    UpdateDistortion();
    // This frame's pixels are overwritten by the next line, but its phase step remains: the
    // animation starts from the plain picture with the waves already moved once.
    NextFrame();
    FOutput.Assign(*FPicture);
}

void TReferenceEngine::ResetOutput() {
    FOutput.Assign(*FPicture);
    if (FHasReflection) BuildReflection();
}

void TReferenceEngine::BuildRegionMap() {
    FRegionMap.assign(size_t(FHeight), std::vector<int16_t>(size_t(FWidth), -1));
    // A region without pixels keeps first 50000 and last 0, so no row falls between them and
    // NextFrame skips it.
    FFirstRow.fill(50000);
    FLastRow.fill(0);
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) {
            const int r = MaskRegion(x, y);
            if (r > 0) {
                if (y <= FFirstRow[size_t(r - 1)]) FFirstRow[size_t(r - 1)] = y;
                if (y >= FLastRow[size_t(r - 1)]) FLastRow[size_t(r - 1)] = y;
            }
            FRegionMap[size_t(y)][size_t(x)] = int16_t(r - 1);
        }
}

void TReferenceEngine::UpdateDistortion() {
    for (int i = 0; i < 4; ++i) {
        FDistortion[size_t(i)].assign(size_t(FWidth), 0);
        // One offset per column and region, kept for all rows and frames until the next call.
        for (int x = 0; x < FWidth; ++x) FDistortion[size_t(i)][size_t(x)] = FRandom.Random(FParams[size_t(i)]->Distortion);
    }
}

void TReferenceEngine::BuildReflection() {
    // The picture first, so that rows mirrored from above the picture keep it.
    FReflection.SetSize(FWidth, FHeight);
    FPicture->DrawTo(FReflection, 0, 0);
    for (int y = 0; y < FHeight; ++y) FSourceRows[size_t(y)] = FPicture->ScanLine(y);
    int top[5] = {-1, -1, -1, -1, -1};
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) {
            const int r = MaskRegion(x, y);
            if (r == 0 || !FParams[size_t(r - 1)]->Reflection) continue;
            if (top[r] == -1) top[r] = y;
            // Mirrors about the region's topmost row: with top 100, row 100 takes row 99 and row
            // 110 takes row 89. From row 200 on, s is negative and the picture's own pixel stays.
            const int s = 2 * top[r] - y - 1;
            if (s >= 0) FReflection.SetPixel(x, y, FPicture->Pixel(x, s));
        }
    // From here the waves read the mirrored picture.
    for (int y = 0; y < FHeight; ++y) FSourceRows[size_t(y)] = FReflection.ScanLine(y);
}

// Moves pixels of row y using the offsets NextFrame has just worked out for that row.
void TReferenceEngine::DisplaceRow(int y) {
    for (int x = 0; x < FWidth; ++x) {
        const int r = FRegionMap[size_t(y)][size_t(x)];
        if (r < 0) continue;
        const TWaveParam& p = *FParams[size_t(r)];
        const int64_t d = FDistortion[size_t(r)][size_t(x)];
        const int64_t dst = Clamp(y - d, 0, FHeight - 1);
        const int64_t src = Clamp(y - d + (p.Vertical ? FVOff[size_t(r)] : 0), 0, FHeight - 1);
        const int64_t sx = p.Horizontal ? Clamp(int64_t(x) + FHOff[size_t(r)], 0, FWidth - 1) : x;
        // Both rows must belong to region r at column sx, which keeps one region from bleeding
        // into another. Otherwise nothing is written, and the output keeps what earlier frames
        // left.
        if (FRegionMap[size_t(dst)][size_t(sx)] == r && FRegionMap[size_t(src)][size_t(sx)] == r)
            FOutput.SetPixel(x, int(dst), FSourceRows[size_t(src)][sx]);
    }
}

void TReferenceEngine::NextFrame() {
    const int64_t elapsed = std::clamp<int64_t>(FTick() - FLastTick, INT32_MIN, INT32_MAX);
    FLastTick = FTick();
    double amp[4], freq[4], ampStep[4] = {}, freqStep[4] = {};
    for (int i = 0; i < 4; ++i) {
        const TWaveParam& p = *FParams[size_t(i)];
        amp[i] = p.Amplitude;
        // A shorter ripple lowers the frequency in proportion: frequency 8 with ripple 90 becomes
        // 8 / 4 = 2.
        freq[i] = p.Frequency / (360.0 / Ripple(p));
    }
    for (int i = 0; i < 4; ++i) {
        const TWaveParam& p = *FParams[size_t(i)];
        // With perspective the amplitude grows from zero down the region while the frequency
        // falls. Amplitude 10 over rows 100 to 200 gives a step of 0.1 per row.
        if (!p.Perspective) continue;
        amp[i] = 0;
        const int32_t n = FLastRow[size_t(i)] - FFirstRow[size_t(i)];
        if (n != 0) {
            ampStep[i] = p.Amplitude / double(n);
            freqStep[i] = freq[i] / n;
        } else {
            ampStep[i] = p.Amplitude;
            freqStep[i] = freq[i];
        }
    }
    FCyclePhase = 0;
    for (int y = 0; y < FHeight; ++y) {
        for (int i = 0; i < 4; ++i) {
            const TWaveParam& p = *FParams[size_t(i)];
            // The perspective steps add up row by row, so rows must be visited in order from the
            // top.
            if (FFirstRow[size_t(i)] <= y && y <= FLastRow[size_t(i)]) {
                if (p.Perspective) {
                    amp[i] = amp[i] + ampStep[i];
                    freq[i] = freq[i] - 0.8 * freqStep[i];
                }
                // The angle in degrees, measured from the bottom edge. With height 400, frequency
                // 2 and phase 0, row 300 gives 100 * 2 * 360 / 400 = 180.
                const int32_t theta = Round32Sat(double(FHeight - y) * freq[i] * 360 / FHeight + FPhases[size_t(i)]);
                // Only the vertical offset restarts at each ripple; the horizontal one runs
                // through the full circle.
                FVOff[size_t(i)] = Round32Sat(CosDeg(theta % Ripple(p)) * amp[i]);
                FHOff[size_t(i)] = Round32Sat(CosDeg(theta % 360) * amp[i]);
            }
        }
        for (int i = 0; i < 4; ++i) FCyclePhase = std::abs(FPhases[size_t(i)] % 360);
        DisplaceRow(y);
    }
    for (int i = 0; i < 4; ++i) {
        const TWaveParam& p = *FParams[size_t(i)];
        // At 50 elapsed ticks both forms agree. Speed 6 at 50 percent moves 3 per frame, or 6 when
        // 100 ticks have passed.
        const int32_t step = FTimeBased ? Round32Sat(double(int64_t(p.Speed) * elapsed) / 50 * FSpeedPercent / 100)
                                        : Round32Sat(double(int64_t(p.Speed) * FSpeedPercent) / 100);
        // Unsigned arithmetic lets the phase wrap round, where signed overflow would be undefined.
        const uint32_t phase = uint32_t(FPhases[size_t(i)]);
        FPhases[size_t(i)] = int32_t(p.Direction != 0 ? phase + uint32_t(step) : phase - uint32_t(step));
    }
    if (FWeatherOn) {
        // Weather goes onto a copy, so flakes and drops do not stay in FOutput, which the next
        // frame builds on.
        FOutput.DrawTo(*FWeatherBitmap, 0, 0);
        const TWeatherParam& w = FProject->WeatherParam;
        if (w.WeatherType == 1) {
            // Settings are handed over for each frame, so changes show at once. The particle count
            // is set only in SetWeather, which must also have run for the current weather type to
            // create the object used here.
            FSnow->FElapsed = int32_t(elapsed);
            FSnow->FSpeedPercent = FSpeedPercent;
            FSnow->FSpeedIndex = w.Speed;
            FSnow->FOpacity = w.Opacity;
            FSnow->FTimeBased = FTimeBased;
            FSnow->NextFrame();
        } else if (w.WeatherType == 2) {
            FRain->FElapsed = int32_t(elapsed);
            FRain->FSpeedPercent = FSpeedPercent;
            FRain->FSpeedIndex = w.Speed;
            FRain->FLengthFactor = w.Length;
            FRain->FOpacity = w.Opacity;
            FRain->FAngle = 180 - w.Wind;
            FRain->FTimeBased = FTimeBased;
            FRain->NextFrame();
        }
    }
}

// Call after Start, because the bitmap takes its size from FOutput. Each call drops the old
// particles and begins anew.
void TReferenceEngine::SetWeather(bool on) {
    FWeatherBitmap.reset();
    FSnow.reset();
    FRain.reset();
    FWeatherOn = on;
    if (!on) return;
    FWeatherBitmap = std::make_unique<TBitmap32>(FOutput.Width(), FOutput.Height());
    const TWeatherParam& w = FProject->WeatherParam;
    if (w.WeatherType == 1) {
        FSnow = std::make_unique<TSnow>(FRandom);
        FSnow->FTarget = FWeatherBitmap.get();
        FSnow->SetCount(w.ParticleCount);
        FSnow->CreateFlakes();
    } else if (w.WeatherType == 2) {
        FRain = std::make_unique<TRain>(FRandom);
        // CreateDrops works with this length; NextFrame puts the project's own in its place before
        // drawing.
        FRain->FLengthFactor = 10;
        FRain->SetCount(100);
        FRain->FTarget = FWeatherBitmap.get();
        FRain->SetCount(w.ParticleCount);
        FRain->CreateDrops();
    }
}
