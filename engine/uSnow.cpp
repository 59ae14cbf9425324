#include "uSnow.h"

#include "Rounding.h"
#include "uCommonConst.h"

#include <algorithm>

namespace {

constexpr int32_t kMaxParticles = 1000;

TColor32 White(int64_t alpha) { return Color32(255, 255, 255, uint8_t(std::clamp<int64_t>(alpha, 0, 255))); }

}  // namespace

void TSnow::SetCount(int32_t count) { FCount = std::clamp(count, 0, kMaxParticles); }

void TSnow::CreateFlakes() {
    const int32_t w = FTarget ? FTarget->Width() : 0, h = FTarget ? FTarget->Height() : 0;
    FFlakes.assign(size_t(std::clamp(FCount, 0, kMaxParticles)), TSnowFlake{});
    for (TSnowFlake& f : FFlakes) {
        f.X = FRandom.Random(w);
        f.Y = FRandom.Random(h);
        f.Drift = 1 - FRandom.Random(3);
        f.Size = 2 + FRandom.Random(3);
    }
}

double TSnow::Step() const {
    const double t = SpeedTable[size_t(std::clamp(FSpeedIndex, 0, int32_t(SpeedTable.size()) - 1))];
    const double s = FSpeedPercent;
    if (FTimeBased) return double(FElapsed) / 70 * t / 100 * s / 100;
    return t / 100 * s / 100;
}

void TSnow::Move(double step) {
    const int32_t w = FTarget->Width(), h = FTarget->Height();
    for (TSnowFlake& f : FFlakes) {
        f.Y = f.Y + f.Size * step;
        f.X = f.X + f.Drift * step;
        if (FRandom.Random(20) == 0) f.Size = f.Size + FRandom.Random(3) - 1;
        // A flake leaving on the left is put beyond the right edge, and (unless
        // its offset was 0) straight back left of the picture by the next test.
        if (f.X < 0) f.X = w + FRandom.Random(50);
        if (f.X > w) f.X = -FRandom.Random(50);
        f.Size = std::clamp(f.Size, 2, 4);
        if (f.Y > h - 1) f.Y = -FRandom.Random(100);
    }
}

void TSnow::Draw() {
    TBitmap32& t = *FTarget;
    const int32_t op = std::clamp(FOpacity, 0, 10);
    // Round(v x Opacity / 10) with halves to even.
    auto alpha = [op](int32_t v) { return White(RoundHalfEvenSat(double(v * op) / 10)); };
    for (const TSnowFlake& f : FFlakes) {
        const int x = Round32Sat(f.X), y = Round32Sat(f.Y);
        const int32_t s = f.Size;
        switch (s) {
            case 2: {
                const TColor32 a = alpha(240 - 40 * (4 - s)), b = alpha(140 - 40 * (4 - s));
                t.SetPixelTS(x, y, a);
                t.SetPixelTS(x + 1, y, b);
                t.SetPixelTS(x, y + 1, b);
                break;
            }
            case 3: {
                const TColor32 centre = alpha(240 - 40 * (4 - s)), cross = alpha(160), corner = alpha(60);
                t.SetPixelTS(x, y, centre);
                t.SetPixelTS(x - 1, y, cross);
                t.SetPixelTS(x, y - 1, cross);
                t.SetPixelTS(x + 1, y, cross);
                t.SetPixelTS(x, y + 1, cross);
                t.SetPixelTS(x - 1, y - 1, corner);
                t.SetPixelTS(x + 1, y - 1, corner);
                t.SetPixelTS(x - 1, y + 1, corner);
                t.SetPixelTS(x + 1, y + 1, corner);
                break;
            }
            case 4: {
                const TColor32 a = alpha(240 - 40 * (4 - s));
                for (int dy = -1; dy <= 2; ++dy)
                    for (int dx = -1; dx <= 2; ++dx) {
                        const bool corner = (dx == -1 || dx == 2) && (dy == -1 || dy == 2);
                        if (!corner) t.SetPixelTS(x + dx, y + dy, a);
                    }
                break;
            }
            default:
                break;
        }
    }
}

void TSnow::NextFrame() {
    if (!FTarget) return;
    Move(Step());
    Draw();
}
