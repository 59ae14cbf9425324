// Wipes: the new picture appears in place through a shape that grows with
// the progress (rectangles from the progress size, curves, ellipses,
// diagonals, V shapes, bow ties, crosses, zigzags, diamonds, boxes). Shapes
// are worked out per row, in pixel-centre coordinates: u = (x + 0.5) / W,
// v = (y + 0.5) / H, and nu, nv the same from -1 to 1 across the picture.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Effects.h"
#include "SpanReveal.h"

namespace transitions {
namespace {

double RowV(const TEffectStep& s, int y) { return (y + 0.5) / s.H; }
double RowNV(const TEffectStep& s, int y) { return (y + 0.5) / s.H * 2.0 - 1.0; }

struct TIntRect {
    int X0, Y0, X1, Y1;
};

void RevealRects(TEffectStep& s, const TIntRect* rects, int count) {
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        for (int i = 0; i < count; ++i)
            if (y >= rects[i].Y0 && y < rects[i].Y1) row.Add(rects[i].X0, rects[i].X1);
    });
}

// Adds everything outside the given pixel runs (sorted by start).
void AddComplement(TRowSpans& row, const TSpan* runs, int count) {
    int x = 0;
    for (int i = 0; i < count; ++i) {
        row.Add(x, runs[i].X0);
        x = std::max(x, runs[i].X1);
    }
    row.Add(x, row.Width());
}

TSpan AroundRun(double centre, double half, int width) {
    if (!(half > 0)) return {0, 0};
    return {CentresBelow(centre - half, width), CentresBelow(centre + half, width)};
}

}  // namespace

void RevealFromSide(TEffectStep& s, TSide from) {
    TIntRect r{0, 0, s.W, s.H};
    switch (from) {
        case TSide::Left: r.X1 = s.PW; break;
        case TSide::Right: r.X0 = s.W - s.PW; break;
        case TSide::Top: r.Y1 = s.PH; break;
        case TSide::Bottom: r.Y0 = s.H - s.PH; break;
    }
    RevealRects(s, &r, 1);
}

void RevealOutFromMiddle(TEffectStep& s, bool rows) {
    TIntRect r{0, 0, s.W, s.H};
    if (rows) {
        r.Y0 = (s.H - s.PH) / 2;
        r.Y1 = r.Y0 + s.PH;
    } else {
        r.X0 = (s.W - s.PW) / 2;
        r.X1 = r.X0 + s.PW;
    }
    RevealRects(s, &r, 1);
}

void RevealInFromSides(TEffectStep& s) {
    const TIntRect r[2] = {{0, 0, s.PW / 2, s.H}, {s.W - (s.PW - s.PW / 2), 0, s.W, s.H}};
    RevealRects(s, r, 2);
}

void RevealFromCorner(TEffectStep& s, TCorner from) {
    const int x0 = IsLeft(from) ? 0 : s.W - s.PW;
    const int y0 = IsTop(from) ? 0 : s.H - s.PH;
    const TIntRect r{x0, y0, x0 + s.PW, y0 + s.PH};
    RevealRects(s, &r, 1);
}

void RevealOutFromCentre(TEffectStep& s) {
    const int x0 = (s.W - s.PW) / 2, y0 = (s.H - s.PH) / 2;
    const TIntRect r{x0, y0, x0 + s.PW, y0 + s.PH};
    RevealRects(s, &r, 1);
}

void RevealInToCentre(TEffectStep& s) {
    // The old picture keeps a centred rectangle that shrinks away.
    const int x0 = s.PW / 2, x1 = x0 + (s.W - s.PW);
    const int y0 = s.PH / 2, y1 = y0 + (s.H - s.PH);
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        if (y < y0 || y >= y1) {
            row.AddAll();
        } else {
            row.Add(0, x0);
            row.Add(x1, s.W);
        }
    });
}

void QuartersRevealInToMiddle(TEffectStep& s) {
    const int lw = s.PW / 2, rw = s.PW - lw, th = s.PH / 2, bh = s.PH - th;
    const TIntRect r[4] = {{0, 0, lw, th}, {s.W - rw, 0, s.W, th}, {0, s.H - bh, lw, s.H}, {s.W - rw, s.H - bh, s.W, s.H}};
    RevealRects(s, r, 4);
}

void CurvedReveal(TEffectStep& s, TSide from) {
    // The edge bulges: the middle of the edge leads by c of the way.
    constexpr double c = 0.4;
    const double reach = s.T * (1.0 + c);
    if (from == TSide::Left || from == TSide::Right) {
        RevealBySpans(s, [&](int y, TRowSpans& row) {
            const double nv = RowNV(s, y);
            const int n = CentresBelow((reach - c * nv * nv) * s.W, s.W);
            if (from == TSide::Left) row.AddFromLeft(n);
            else row.AddFromRight(n);
        });
    } else {
        RevealBySpans(s, [&](int y, TRowSpans& row) {
            const double v = from == TSide::Top ? RowV(s, y) : 1.0 - RowV(s, y);
            const double k = reach - v;
            if (k > 0) row.AddAround(s.W / 2.0, std::sqrt(k / c) * s.W / 2.0);
        });
    }
}

void CurvedRevealFromCorner(TEffectStep& s, TCorner from) {
    // A quarter circle around the corner.
    const double cx = IsLeft(from) ? 0.0 : double(s.W), cy = IsTop(from) ? 0.0 : double(s.H);
    const double r = s.T * std::hypot(double(s.W), double(s.H));
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        const double dy = y + 0.5 - cy;
        if (std::fabs(dy) < r) row.AddAround(cx, std::sqrt(r * r - dy * dy));
    });
}

void EllipticReveal(TEffectStep& s, bool outwards) {
    // An ellipse of the picture's proportions; radius sqrt(2) reaches the corners.
    const double r = (outwards ? s.T : 1.0 - s.T) * std::numbers::sqrt2;
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        const double nv = RowNV(s, y);
        const double half = nv * nv < r * r ? std::sqrt(r * r - nv * nv) * s.W / 2.0 : 0.0;
        if (outwards) row.AddAround(s.W / 2.0, half);
        else row.AddOutside(s.W / 2.0, half);
    });
}

void DiagonalReveal(TEffectStep& s, TCorner from) {
    // Reveal time (u + v) / 2 measured from the corner.
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        const double v = IsTop(from) ? RowV(s, y) : 1.0 - RowV(s, y);
        const int n = CentresBelow((2.0 * s.T - v) * s.W, s.W);
        if (IsLeft(from)) row.AddFromLeft(n);
        else row.AddFromRight(n);
    });
}

void RevealV(TEffectStep& s, TSide from) {
    // The tip of the V, on the middle line, leads by k of the way.
    constexpr double k = 0.5;
    const double reach = s.T * (1.0 + k);
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        if (from == TSide::Left || from == TSide::Right) {
            const int n = CentresBelow((reach - k * std::fabs(RowNV(s, y))) * s.W, s.W);
            if (from == TSide::Left) row.AddFromLeft(n);
            else row.AddFromRight(n);
        } else {
            const double v = from == TSide::Top ? RowV(s, y) : 1.0 - RowV(s, y);
            const double m = reach - v;
            if (m > 0) row.AddAround(s.W / 2.0, m / k * s.W / 2.0);
        }
    });
}

void BowTie(TEffectStep& s, bool horizontal) {
    // Two wedges meeting in the centre open up until they fill the picture.
    const double slope = std::tan(s.T * std::numbers::pi / 2.0);
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        const double nv = std::fabs(RowNV(s, y));
        if (horizontal) row.AddOutside(s.W / 2.0, nv / slope * s.W / 2.0);
        else row.AddAround(s.W / 2.0, nv * slope * s.W / 2.0);
    });
}

void DiagonalCross(TEffectStep& s, bool outwards) {
    // Distance from the nearer diagonal, in nu/nv units: 0 on the diagonals,
    // 1 at the middles of the edges.
    const double half = (outwards ? s.T : 1.0 - s.T) * s.W / 2.0;
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        const double nv = RowNV(s, y);
        const double c1 = (1.0 + nv) * s.W / 2.0, c2 = (1.0 - nv) * s.W / 2.0;
        if (outwards) {
            row.AddAround(c1, half);
            row.AddAround(c2, half);
        } else {
            TSpan runs[2] = {AroundRun(c1, half, s.W), AroundRun(c2, half, s.W)};
            if (runs[1].X0 < runs[0].X0) std::swap(runs[0], runs[1]);
            AddComplement(row, runs, 2);
        }
    });
}

void Zigzag(TEffectStep& s, bool horizontal) {
    // A straight wipe whose edge has triangular teeth a of the way deep.
    constexpr double a = 0.12;
    const double reach = s.T * (1.0 + a);
    auto tri = [](double z) { return std::fabs(2.0 * (z - std::floor(z)) - 1.0); };
    if (horizontal) {
        const double teeth = 6.0;
        RevealBySpans(s, [&](int y, TRowSpans& row) {
            row.AddFromLeft(CentresBelow((reach - a * tri(RowV(s, y) * teeth)) * s.W, s.W));
        });
    } else {
        const int teeth = std::max(1, int(6.0 * s.W / s.H + 0.5));
        RevealBySpans(s, [&](int y, TRowSpans& row) {
            const double m = reach - RowV(s, y);
            if (m <= 0) return;
            if (m >= a) {
                row.AddAll();
                return;
            }
            const double w = m / a;  // teeth narrower than w at this row are inside
            for (int j = 0; j < teeth; ++j)
                row.AddCentres((j + (1.0 - w) / 2.0) * s.W / teeth, (j + (1.0 + w) / 2.0) * s.W / teeth);
        });
    }
}

void DiamondReveal(TEffectStep& s, bool outwards) {
    const double size = outwards ? 2.0 * s.T : 2.0 * (1.0 - s.T);
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        const double half = (size - std::fabs(RowNV(s, y))) * s.W / 2.0;
        if (outwards) row.AddAround(s.W / 2.0, half);
        else row.AddOutside(s.W / 2.0, half);
    });
}

void DiagonalBoxOut(TEffectStep& s) {
    // Three boxes centred on the diagonal from the top left grow out until
    // they meet and fill the picture.
    constexpr int boxes = 3;
    const double d = s.T * 0.51;
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        const double v = RowV(s, y);
        for (int k = 0; k < boxes; ++k) {
            const double c = (k + 0.5) / boxes;
            if (std::fabs(v - c) < d) row.AddAround(c * s.W, d * s.W);
        }
    });
}

}  // namespace transitions
