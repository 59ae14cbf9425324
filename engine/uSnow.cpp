/*
 * Keeps a set of falling flakes and blends them into a borrowed bitmap in two stages. CreateFlakes
 * scatters them over the target, so target and count must be set before it. Move then advances the
 * floating-point flakes and stores their rounded positions in the draw list. Draw only reads that
 * list, which is why several row bands can be drawn from one Move. Without a target nothing is
 * moved or drawn.
 */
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
    // FCount is a public field that can be set without SetCount, so the limit is applied again.
    FFlakes.assign(size_t(std::clamp(FCount, 0, kMaxParticles)), TSnowFlake{});
    // Clearing the list in Move keeps this capacity, so the frames that follow need no allocation.
    FDrawList.reserve(FFlakes.size());
    for (TSnowFlake& f : FFlakes) {
        f.X = FRandom.Random(w);
        f.Y = FRandom.Random(h);
        f.Drift = 1 - FRandom.Random(3);
        f.Size = 2 + FRandom.Random(3);
    }
}

// At 70 ms elapsed the timed step equals the untimed one. With a table value of 50 and 100
// percent, 35 ms gives 35 / 70 x 50 / 100 = 0.25, against 0.5 per frame untimed.
double TSnow::Step() const {
    const double t = SpeedTable[size_t(std::clamp(FSpeedIndex, 0, int32_t(SpeedTable.size()) - 1))];
    const double s = FSpeedPercent;
    if (FTimeBased) return double(FElapsed) / 70 * t / 100 * s / 100;
    return t / 100 * s / 100;
}

void TSnow::Move() {
    FDrawList.clear();
    if (!FTarget) return;
    const double step = Step();
    const int32_t w = FTarget->Width(), h = FTarget->Height();
    for (TSnowFlake& f : FFlakes) {
        f.Y = f.Y + f.Size * step;
        f.X = f.X + f.Drift * step;
        // About one move in twenty draws a size change of -1, 0 or 1; the clamp below brings the
        // result back to 2..4, the sizes Draw knows.
        if (FRandom.Random(20) == 0) f.Size = f.Size + FRandom.Random(3) - 1;
        // A flake leaving on the left is put beyond the right edge, and (unless
        // its offset was 0) straight back left of the picture by the next test.
        if (f.X < 0) f.X = w + FRandom.Random(50);
        if (f.X > w) f.X = -FRandom.Random(50);
        f.Size = std::clamp(f.Size, 2, 4);
        if (f.Y > h - 1) f.Y = -FRandom.Random(100);
        FDrawList.push_back({Round32Sat(f.X), Round32Sat(f.Y), f.Size});
    }
}

void TSnow::Draw(int rowFrom, int rowTo) const {
    if (!FTarget) return;
    TBitmap32& target = *FTarget;
    rowFrom = std::max(rowFrom, 0);
    rowTo = std::min(rowTo, target.Height());
    const int32_t op = std::clamp(FOpacity, 0, 10);
    // Round(v x Opacity / 10) with halves to even.
    auto alpha = [op](int32_t v) { return White(RoundHalfEvenSat(double(v * op) / 10)); };
    const TColor32 a2 = alpha(160), b2 = alpha(60), a3 = alpha(200), cross3 = alpha(160), corner3 = alpha(60),
                   a4 = alpha(240);
    struct TBand {
        TBitmap32& T;
        int From, To;
        void Put(int x, int y, TColor32 c) const {
            if (y >= From && y < To) T.SetPixelTS(x, y, c);
        }
    } t{target, rowFrom, rowTo};
    for (const TDrawFlake& f : FDrawList) {
        const int x = f.X, y = f.Y;
        // The size 4 square reaches from y - 1 to y + 2. For a band of rows 10 to 19, a flake at y
        // = 8 still touches row 10, one at y = 7 does not.
        if (y + 2 < rowFrom || y - 1 >= rowTo) continue;  // no row of the flake in the band
        switch (f.Size) {
            case 2:  // A = (240 - 80) x Opacity / 10, B = (140 - 80) x Opacity / 10
                t.Put(x, y, a2);
                t.Put(x + 1, y, b2);
                t.Put(x, y + 1, b2);
                break;
            case 3:  // a 3 x 3 patch
                t.Put(x, y, a3);
                t.Put(x - 1, y, cross3);
                t.Put(x, y - 1, cross3);
                t.Put(x + 1, y, cross3);
                t.Put(x, y + 1, cross3);
                t.Put(x - 1, y - 1, corner3);
                t.Put(x + 1, y - 1, corner3);
                t.Put(x - 1, y + 1, corner3);
                t.Put(x + 1, y + 1, corner3);
                break;
            case 4:  // the 4 x 4 square without its corners
                for (int dy = -1; dy <= 2; ++dy)
                    for (int dx = -1; dx <= 2; ++dx) {
                        const bool corner = (dx == -1 || dx == 2) && (dy == -1 || dy == 2);
                        if (!corner) t.Put(x + dx, y + dy, a4);
                    }
                break;
            default:
                break;
        }
    }
}

void TSnow::NextFrame() {
    if (!FTarget) return;
    Move();
    Draw(0, FTarget->Height());
}
