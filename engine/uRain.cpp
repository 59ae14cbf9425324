/*
 * Moves a set of raindrops frame by frame and draws them as blended streaks. CreateDrops reads the
 * target's size and the count, so both must be set before it runs. In each frame Move advances the
 * drops and turns them into a separate list of whole-pixel segments with their colours; Draw only
 * reads that list, so it can run for several row bands after one Move.
 */
#include "uRain.h"

#include "Rounding.h"
#include "uCommonConst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int32_t kMaxParticles = 1000;
// Line ends are kept inside this range: far beyond any bitmap, so a streak
// stretched by a damaged length factor is still drawn without overflow.
constexpr int64_t kCoordLimit = int64_t(1) << 30;

double CosDeg(double a) { return std::cos(a * std::numbers::pi / 180); }

int Coord(double v) { return int(std::clamp<int64_t>(RoundHalfEvenSat(v), -kCoordLimit, kCoordLimit)); }

}  // namespace

// Changes only the number: the drops already falling stay until the next CreateDrops.
void TRain::SetCount(int32_t count) { FCount = std::clamp(count, 0, kMaxParticles); }

void TRain::CreateDrops() {
    const int32_t w = FTarget ? FTarget->Width() : 0, h = FTarget ? FTarget->Height() : 0;
    FDrops.assign(size_t(std::clamp(FCount, 0, kMaxParticles)), TRainDrop{});
    FDrawList.reserve(FDrops.size());
    for (TRainDrop& d : FDrops) {
        d.X = FRandom.Random(w);
        d.Y = FRandom.Random(h);
        d.Depth = 2 + FRandom.Random(3);
        d.Length = 1 + FRandom.Random(4);
    }
}

// Both time bases agree at 50 ms a frame: with a table value of 100 and 100 percent, 50 ms gives 1
// and 25 ms gives 0.5, while the frame-based form gives 1 for any elapsed time.
double TRain::Step() const {
    const double t = SpeedTable[size_t(std::clamp(FSpeedIndex, 0, int32_t(SpeedTable.size()) - 1))];
    const double s = FSpeedPercent;
    if (FTimeBased) return double(FElapsed) / 50 * t / 100 * s / 100;
    return t / 100 * s / 100;
}

void TRain::Move() {
    FDrawList.clear();
    if (!FTarget) return;
    const double step = Step();
    const int32_t w = FTarget->Width(), h = FTarget->Height();
    const double c = CosDeg(FAngle);
    const int32_t op = std::clamp(FOpacity, 0, 10);
    const auto alpha = [op](int32_t v) {
        return uint8_t(std::clamp<int64_t>(RoundHalfEvenSat(double(v * op) / 10), 0, 255));
    };
    // The two segment colours of each depth 2..4: grey 200 + 55 div (5 - depth).
    TColor32 tail[5] = {}, lead[5] = {};
    // At full opacity depth 2 gives grey 218 with alphas 90 and 195, depth 4 gives grey 255 with
    // 130 and 235.
    for (int depth = 2; depth <= 4; ++depth) {
        const uint8_t g = uint8_t(200 + 55 / (5 - depth));
        tail[depth] = Color32(g, g, g, alpha(150 - 20 * (5 - depth)));
        lead[depth] = Color32(g, g, g, alpha(255 - 20 * (5 - depth)));
    }
    for (TRainDrop& d : FDrops) {
        const double dy = d.Depth * step * 3;
        d.Y = d.Y + dy;
        d.X = d.X + c * dy;
        if (d.X < -20) d.X = w + FRandom.Random(100);
        if (d.X > w + 20) d.X = -FRandom.Random(100);
        // The depth indexes the five-entry colour tables below, and FDrops is open to outside
        // writes.
        d.Depth = std::clamp(d.Depth, 2, 4);
        if (d.Y > h + 20) d.Y = -FRandom.Random(100);

        // The streak: head, end point along the fall, and the point three
        // quarters of the way; the leading quarter is the brighter one.
        const int x = Coord(d.X), y = Coord(d.Y);
        const int32_t depth = d.Depth;
        const int y2 = Coord(d.Length * depth * (FLengthFactor / 10.0) + y);
        // Subtracting as double matters: two coordinates at opposite limits differ by 2^31, which
        // overflows an int.
        const int x2 = Coord(c * (double(y2) - y) + x);
        const int xm = Coord(x + (double(x2) - x) * 6 / 8);
        const int ym = Coord(y + (double(y2) - y) * 6 / 8);
        // A negative length factor puts the end above the head, so the rows spanned need min and
        // max.
        FDrawList.push_back({x, y, xm, ym, x2, y2, tail[depth], lead[depth], std::min({y, ym, y2}), std::max({y, ym, y2})});
    }
}

void TRain::Draw(int rowFrom, int rowTo) const {
    if (!FTarget) return;
    const TRect band{0, rowFrom, FTarget->Width(), rowTo};
    for (const TDrawDrop& d : FDrawList) {
        // Bottom is a row of the streak, while rowTo lies just past the band.
        if (d.Bottom < rowFrom || d.Top >= rowTo) continue;
        FTarget->LineTS(d.X, d.Y, d.XM, d.YM, d.Tail, band);
        FTarget->LineTS(d.XM, d.YM, d.X2, d.Y2, d.Lead, band);
    }
}

void TRain::NextFrame() {
    if (!FTarget) return;
    Move();
    Draw(0, FTarget->Height());
}
