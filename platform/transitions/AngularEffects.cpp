// Turning shapes: sweeps and starbursts (sectors around the centre that
// open up), a rectangle and a star that turn while they grow (each pixel has
// a fixed reveal time, so nothing is covered again), and the pivots (the new picture swings in around a corner). Angles are screen
// angles: atan2(dy, dx) with y pointing down, so growing angles turn
// clockwise on the screen.
#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Effects.h"
#include "PolarMap.h"
#include "RowBands.h"
#include "SpanReveal.h"
#include "ThresholdReveal.h"

namespace transitions {
namespace {

constexpr double kPi = std::numbers::pi;

// Pixels [Lo, Hi) of a row.
struct TRange {
    int Lo, Hi;
};

// The pixels of a row whose centre offset dx from the centre column cx
// satisfies alpha * dx + beta >= 0 (> 0 when strict).
TRange HalfLine(double alpha, double beta, double cx, int width, bool strict) {
    if (alpha == 0) return (strict ? beta > 0 : beta >= 0) ? TRange{0, width} : TRange{0, 0};
    const double q = -beta / alpha + cx;
    if (alpha > 0) return {strict ? CentresAtMost(q, width) : CentresBelow(q, width), width};
    return {0, strict ? CentresBelow(q, width) : CentresAtMost(q, width)};
}

// The directions from start to end angle (end >= start), clockwise.
class TArc {
public:
    TArc(double start, double end)
        : FC0(std::cos(start)), FS0(std::sin(start)), FC1(std::cos(end)), FS1(std::sin(end)),
          FLarge(end - start > kPi), FFull(end - start >= 2 * kPi) {}

    // Adds the pixels of the row at offset dy from the centre (cx, cy)
    // whose direction from the centre lies on the arc.
    void AddRow(TRowSpans& row, double cx, double dy) const {
        const int w = row.Width();
        if (FFull) {
            row.AddAll();
        } else if (!FLarge) {
            // Not before the start ray and not past the end ray.
            const TRange a = HalfLine(-FS0, FC0 * dy, cx, w, false);
            const TRange b = HalfLine(FS1, -FC1 * dy, cx, w, false);
            row.Add(std::max(a.Lo, b.Lo), std::min(a.Hi, b.Hi));
        } else {
            // Everything but the (smaller) rest of the circle, end to start.
            const TRange a = HalfLine(-FS1, FC1 * dy, cx, w, true);
            const TRange b = HalfLine(FS0, -FC0 * dy, cx, w, true);
            const int lo = std::max(a.Lo, b.Lo), hi = std::min(a.Hi, b.Hi);
            if (lo >= hi) {
                row.AddAll();
            } else {
                row.Add(0, lo);
                row.Add(hi, w);
            }
        }
    }

private:
    double FC0, FS0, FC1, FS1;
    bool FLarge, FFull;
};

// Sectors around the centre: `count` of them spread evenly from angle
// `first`, each opening by `sweep` clockwise or anticlockwise.
void RevealSectors(TEffectStep& s, double first, int count, double sweep, bool clockwise) {
    std::vector<TArc> arcs;
    for (int k = 0; k < count; ++k) {
        const double base = first + 2.0 * kPi * k / count;
        arcs.push_back(clockwise ? TArc(base, base + sweep) : TArc(base - sweep, base));
    }
    const double cx = s.W / 2.0, cy = s.H / 2.0;
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        for (const TArc& arc : arcs) arc.AddRow(row, cx, y + 0.5 - cy);
    });
}

// Adds the pixels of the row at height yc inside the polygon (even-odd rule).
void AddPolygonRow(TRowSpans& row, const double* px, const double* py, int n, double yc, std::vector<double>& xs) {
    xs.clear();
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const double y0 = py[i], y1 = py[j];
        if ((y0 <= yc && yc < y1) || (y1 <= yc && yc < y0)) xs.push_back(px[i] + (yc - y0) * (px[j] - px[i]) / (y1 - y0));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) row.AddCentres(xs[k], xs[k + 1]);
}

// Copies pixels x0 .. x1-1 of row y of the target from the new picture,
// stepping through the picture from (ux, uy) by (dx, dy) per pixel (nearest
// pixel; positions outside the picture take its edge). Positions are kept in
// 1/65536 pixel; needs sizes below 32768.
void SampleTurnedRow(TEffectStep& s, int y, int x0, int x1, double ux, double uy, double dx, double dy) {
    constexpr double one = 65536.0;
    const int32_t stepX = int32_t(std::lround(dx * one)), stepY = int32_t(std::lround(dy * one));
    const int64_t fx = std::llround(ux * one), fy = std::llround(uy * one);
    const int maxX = s.W - 1, maxY = s.H - 1;
    const int stride = s.Src.Width();
    const TColor32* src = s.Src.Bits();
    TColor32* d = s.Dst.ScanLine(y);
    // Pixels up to `last` (exclusive) whose position stays inside the picture
    // along one axis: f + k * step in [0, limit * 65536 + 65535].
    auto inside = [](int64_t f, int64_t step, int limit, int count, int& first, int& last) {
        const int64_t hi = int64_t(limit) * 65536 + 65535;
        int64_t a = 0, b = count;  // k in [a, b)
        if (step == 0) {
            if (f < 0 || f > hi) b = 0;
        } else if (step > 0) {
            a = f >= 0 ? 0 : (-f + step - 1) / step;
            b = f > hi ? 0 : (hi - f) / step + 1;
        } else {
            a = f <= hi ? 0 : (f - hi + (-step) - 1) / (-step);
            b = f < 0 ? 0 : f / (-step) + 1;
        }
        first = int(std::clamp<int64_t>(a, 0, count));
        last = int(std::clamp<int64_t>(b, 0, count));
    };
    const int count = x1 - x0;
    int ax, bx, ay, by;
    inside(fx, stepX, maxX, count, ax, bx);
    inside(fy, stepY, maxY, count, ay, by);
    int a = std::max(ax, ay), b = std::min(bx, by);
    if (b < a) a = b = 0;
    auto clamped = [&](int k) {
        const int64_t sx = std::clamp<int64_t>((fx + int64_t(k) * stepX) >> 16, 0, maxX);
        const int64_t sy = std::clamp<int64_t>((fy + int64_t(k) * stepY) >> 16, 0, maxY);
        d[x0 + k] = src[size_t(sy) * size_t(stride) + size_t(sx)];
    };
    for (int k = 0; k < a; ++k) clamped(k);
    int k = a;
#if defined(__SSE2__)
    {
        const __m128i lanesX = _mm_setr_epi32(0, stepX, 2 * stepX, 3 * stepX);
        const __m128i lanesY = _mm_setr_epi32(0, stepY, 2 * stepY, 3 * stepY);
        const __m128i step4X = _mm_set1_epi32(4 * stepX), step4Y = _mm_set1_epi32(4 * stepY);
        const __m128i width = _mm_set1_epi32(stride);  // (stride, 0) pairs for the 16-bit multiply-add
        // Inside [a, b) every position fits in 31 bits.
        __m128i vx = _mm_add_epi32(_mm_set1_epi32(int32_t(fx + int64_t(k) * stepX)), lanesX);
        __m128i vy = _mm_add_epi32(_mm_set1_epi32(int32_t(fy + int64_t(k) * stepY)), lanesY);
        alignas(16) int32_t at[4];
        for (; k + 4 <= b; k += 4) {
            const __m128i offset = _mm_add_epi32(_mm_madd_epi16(_mm_srli_epi32(vy, 16), width), _mm_srli_epi32(vx, 16));
            _mm_store_si128(reinterpret_cast<__m128i*>(at), offset);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x0 + k),
                             _mm_setr_epi32(int(src[at[0]]), int(src[at[1]]), int(src[at[2]]), int(src[at[3]])));
            vx = _mm_add_epi32(vx, step4X);
            vy = _mm_add_epi32(vy, step4Y);
        }
    }
#endif
    for (; k < b; ++k) {
        const int64_t sx = (fx + int64_t(k) * stepX) >> 16, sy = (fy + int64_t(k) * stepY) >> 16;
        d[x0 + k] = src[size_t(sy) * size_t(stride) + size_t(sx)];
    }
    for (k = std::max(k, b); k < count; ++k) clamped(k);
}

// The same for pictures of 32768 pixels or more across, with 64-bit positions.
void SampleTurnedRowWide(TEffectStep& s, int y, int x0, int x1, double ux, double uy, double dx, double dy) {
    constexpr double one = 65536.0;
    const int64_t stepX = std::llround(dx * one), stepY = std::llround(dy * one);
    int64_t fx = std::llround(ux * one), fy = std::llround(uy * one);
    TColor32* d = s.Dst.ScanLine(y);
    for (int x = x0; x < x1; ++x, fx += stepX, fy += stepY) {
        const int64_t sx = std::clamp<int64_t>(fx >> 16, 0, s.W - 1), sy = std::clamp<int64_t>(fy >> 16, 0, s.H - 1);
        d[x] = s.Src.ScanLine(int(sy))[sx];
    }
}

}  // namespace

void DiagonalSweep(TEffectStep& s, bool clockwise) {
    // Two opposite sectors starting on the diagonal through the bottom right
    // corner turn half a circle each.
    RevealSectors(s, std::atan2(double(s.H), double(s.W)), 2, s.T * kPi, clockwise);
}

void Starburst(TEffectStep& s, bool clockwise) {
    constexpr int rays = 12;
    RevealSectors(s, -kPi / 2, rays, s.T * 2.0 * kPi / rays, clockwise);
}

namespace {

// Shapes centred in the picture that turn as they grow: a point at distance
// r from the centre is measured in a frame turned by (1 - r / reach) x 60
// degrees, reach being the distance to the corners; there the shape's gauge
// gives its reveal time (the size of the shape that reaches it). The times
// are scaled so that the latest comes at the end.
float PerReach(const TEffectStep& s) { return float(1.0 / std::hypot(s.W / 2.0, s.H / 2.0)); }

// Times of a row of blocks for a rectangle of half sides 1 / perW and
// 1 / perH.
[[gnu::always_inline]] inline void TurningRectangleRow(const TPolarRow& row, float perReach, float perW, float perH,
                                                       float* times) {
    const float* r = row.R;
    const float* dxs = row.Dx;
    const float dy = row.Dy;
    for (int i = 0; i < row.Count; ++i) {
        const float turn = (1.0f - r[i] * perReach) * float(kPi / 3);
        const float c = CosSmall(turn), sn = SinSmall(turn), dx = dxs[i];
        times[i] = std::max(std::fabs(dx * c + dy * sn) * perW, std::fabs(dy * c - dx * sn) * perH);
    }
}

// Times of a row of blocks for a five-pointed star with a tip straight up
// (at no turn) whose edges, from a tip to the next inner corner, lie at
// distance 1 / (cos a + k sin a) along a ray at angle a from the tip.
[[gnu::always_inline]] inline void TurningStarRow(const TPolarRow& row, float perReach, float k, float* times) {
    const float* r = row.R;
    const float* turns = row.Turns;
    for (int i = 0; i < row.Count; ++i) {
        // The direction in the turned frame, in fifths of a turn (one tip
        // to the next), then as the angle from the nearer tip.
        const float turn = (1.0f - r[i] * perReach) / 6.0f;
        float a = (turns[i] - turn) * 5.0f;
        a -= float(int(a + 1.0f) - 1);  // a > -1
        const float fromTip = std::min(a, 1.0f - a) * float(2 * kPi / 5);
        times[i] = r[i] * (CosSmall(fromTip) + k * SinSmall(fromTip));
    }
}

}  // namespace

void RotationalRectangle(TEffectStep& s) {
    // A rectangle of the picture's proportions grows from the centre and
    // turns as it grows, straightening out as it reaches the edges.
    if (!s.Cache.Built) {
        const float perReach = PerReach(s), perW = 2.0f / float(s.W), perH = 2.0f / float(s.H);
        BuildScaledPolarMap(s, false, [=](const TPolarRow& row, float* times) {
            RunFastest<TurningRectangleRow>(row, perReach, perW, perH, times);
        });
        s.Cache.Built = true;
    }
    RevealByHalfMap(s, s.Cache.HalfMap.get(), ProgressThreshold(s.T));
}

void RotationalStar(TEffectStep& s) {
    // A five-pointed star (inner radius half the outer one) grows from the
    // centre and turns as it grows.
    if (!s.Cache.Built) {
        constexpr double sector = kPi / 5;
        const double ix = 0.5 * std::cos(sector), iy = 0.5 * std::sin(sector);  // the inner corner
        const float k = float((1.0 - ix) / iy), perReach = PerReach(s);
        BuildScaledPolarMap(s, true, [=](const TPolarRow& row, float* times) {
            RunFastest<TurningStarRow>(row, perReach, k, times);
        });
        s.Cache.Built = true;
    }
    RevealByHalfMap(s, s.Cache.HalfMap.get(), ProgressThreshold(s.T));
}

void Pivot(TEffectStep& s, TCorner hinge) {
    // The new picture, hinged at the corner, swings in from a quarter turn
    // away (off the screen) to its place.
    const double hx = IsLeft(hinge) ? 0.0 : double(s.W), hy = IsTop(hinge) ? 0.0 : double(s.H);
    const double sign = (hinge == TCorner::TopLeft || hinge == TCorner::BottomRight) ? 1.0 : -1.0;
    const double phi = sign * (1.0 - s.T) * kPi / 2;
    const double c = std::cos(phi), sn = std::sin(phi);
    double px[4], py[4];
    const double qx[4] = {0.0, double(s.W), double(s.W), 0.0}, qy[4] = {0.0, 0.0, double(s.H), double(s.H)};
    for (int i = 0; i < 4; ++i) {
        px[i] = hx + c * (qx[i] - hx) - sn * (qy[i] - hy);
        py[i] = hy + sn * (qx[i] - hx) + c * (qy[i] - hy);
    }
    // Drawn row by row. A screen row crosses many rows of the turned picture;
    // drawing in tiles, column strips or groups of rows to keep those in the
    // caches all measured slower than a straight walk along each row.
    const bool narrow = s.Src.Width() < 32768 && s.H < 32768 && s.W < 32768;
    ForEachRowBand(s.Cache, int64_t(s.W) * s.H, s.H, [&](int y0, int y1) {
        std::vector<TSpan> spans;
        std::vector<double> crossings;
        for (int y = y0; y < y1; ++y) {
            spans.clear();
            TRowSpans row(spans, s.W);
            AddPolygonRow(row, px, py, 4, y + 0.5, crossings);
            for (const TSpan& span : spans) {
                // Picture coordinates of the run's first pixel centre.
                const double xc = span.X0 + 0.5, yc = y + 0.5;
                const double ux = hx + c * (xc - hx) + sn * (yc - hy), uy = hy - sn * (xc - hx) + c * (yc - hy);
                if (narrow) SampleTurnedRow(s, y, span.X0, span.X1, ux, uy, c, -sn);
                else SampleTurnedRowWide(s, y, span.X0, span.X1, ux, uy, c, -sn);
            }
        }
    });
}

}  // namespace transitions
