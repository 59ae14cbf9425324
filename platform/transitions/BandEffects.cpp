// Bands: bars, uneven shreds, criss-crosses, blinds and random bars. Each
// band is a strip of rows or of columns revealed from one of its ends; the
// random patterns (shred offsets, slat widths, bar order) are made at the
// first step from the transition's generator.
#include <algorithm>
#include <cmath>

#include "Effects.h"
#include "SpanReveal.h"

namespace transitions {
namespace {

// Progress of band number `band` under the timing rule.
double BandProgress(TBarTiming timing, int band, double t) {
    constexpr double lag = 0.35;
    const bool odd = (band & 1) != 0;
    switch (timing) {
        case TBarTiming::Staggered: return odd ? Clamp01((t - lag) / (1.0 - lag)) : Clamp01(t / (1.0 - lag));
        case TBarTiming::Sequential: return odd ? Clamp01(2.0 * t - 1.0) : Clamp01(2.0 * t);
        case TBarTiming::Together: break;
    }
    return t;
}

// First pixel of band k when `length` pixels are cut into n equal bands
// (the band of pixel i is i * n / length).
int BandStart(int k, int n, int length) { return int((int64_t(k) * length + n - 1) / n); }

// A row band revealed along x from `from` over the fraction l of the width.
void AddRowExtent(TRowSpans& row, TSide from, double l) {
    const int n = CentresBelow(l * row.Width(), row.Width());
    if (from == TSide::Right) row.AddFromRight(n);
    else row.AddFromLeft(n);
}

// Whether row y lies within the fraction l of the height measured from `from`.
bool RowWithin(int y, int height, TSide from, double l) {
    const double yc = y + 0.5;
    return (from == TSide::Bottom ? height - yc : yc) < l * height;
}

}  // namespace

void Bars(TEffectStep& s, bool horizontalBars, TSide evenFrom, TSide oddFrom, TBarTiming timing) {
    const int across = horizontalBars ? s.H : s.W;
    const int n = std::min(16, across);
    if (horizontalBars) {
        RevealBySpans(s, [&](int y, TRowSpans& row) {
            const int band = int(int64_t(y) * n / s.H);
            AddRowExtent(row, (band & 1) ? oddFrom : evenFrom, BandProgress(timing, band, s.T));
        });
    } else {
        RevealBySpans(s, [&](int y, TRowSpans& row) {
            for (int k = 0; k < n; ++k)
                if (RowWithin(y, s.H, (k & 1) ? oddFrom : evenFrom, BandProgress(timing, k, s.T)))
                    row.Add(BandStart(k, n, s.W), BandStart(k + 1, n, s.W));
        });
    }
}

void UnevenShred(TEffectStep& s, TShredMode rows, TShredMode columns) {
    // Thin strips, each with its own random head start: reveal time =
    // (position + j x r) / (1 + j), r random per strip.
    constexpr double j = 0.35;
    const int thick = std::max(1, std::min(s.W, s.H) / 90);
    const int rowStrips = (s.H + thick - 1) / thick, columnStrips = (s.W + thick - 1) / thick;
    std::vector<float>& r = s.Cache.Values;
    if (!s.Cache.Built) {
        r.resize(size_t(rowStrips + columnStrips));
        for (float& v : r) v = float(s.Cache.Random.RandomFloat());
        s.Cache.Built = true;
    }
    const double reach = s.T * (1.0 + j);
    const double halfW = s.W / 2.0;
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        if (rows != TShredMode::None) {
            const double b = reach - j * r[size_t(y / thick)];
            switch (rows) {
                case TShredMode::FromLow: row.AddFromLeft(CentresBelow(b * s.W, s.W)); break;
                case TShredMode::FromHigh: row.AddFromRight(CentresBelow(b * s.W, s.W)); break;
                case TShredMode::OutFromMiddle: row.AddAround(halfW, b * halfW); break;
                case TShredMode::InToMiddle: row.AddOutside(halfW, (1.0 - b) * halfW); break;
                case TShredMode::None: break;
            }
        }
        if (columns != TShredMode::None) {
            const double v = (y + 0.5) / s.H, nv = std::fabs(2.0 * v - 1.0);
            double position = v;
            switch (columns) {
                case TShredMode::FromHigh: position = 1.0 - v; break;
                case TShredMode::OutFromMiddle: position = nv; break;
                case TShredMode::InToMiddle: position = 1.0 - nv; break;
                default: break;
            }
            const double q = (reach - position) / j;  // strips with r < q are revealed here
            const float* rc = r.data() + rowStrips;
            for (int k = 0; k < columnStrips; ++k)
                if (rc[k] < q) row.Add(k * thick, (k + 1) * thick);
        }
    });
}

void CrissCross(TEffectStep& s, TSide evenRowsFrom, TSide oddRowsFrom, TSide evenColumnsFrom,
                TSide oddColumnsFrom, TBarTiming timing) {
    // Row bars and column bars woven together; a pixel shows the new picture
    // as soon as either of its bars has passed it.
    const int band = std::max(1, std::min(s.W, s.H) / 10);
    const int columnBands = (s.W + band - 1) / band;
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        const int r = y / band;
        AddRowExtent(row, (r & 1) ? oddRowsFrom : evenRowsFrom, BandProgress(timing, r, s.T));
        for (int c = 0; c < columnBands; ++c)
            if (RowWithin(y, s.H, (c & 1) ? oddColumnsFrom : evenColumnsFrom, BandProgress(timing, c, s.T)))
                row.Add(c * band, (c + 1) * band);
    });
}

void Blinds(TEffectStep& s, bool verticalSlats) {
    // Slats of equal size, each opening from its left (or top) edge.
    const int across = verticalSlats ? s.W : s.H;
    const int n = std::min(10, across);
    if (verticalSlats) {
        RevealColumns(s, [&](TRowSpans& row) {
            for (int k = 0; k < n; ++k) {
                const int a = BandStart(k, n, s.W), b = BandStart(k + 1, n, s.W);
                row.Add(a, a + CentresBelow(s.T * (b - a), b - a));
            }
        });
        return;
    }
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        const int k = int(int64_t(y) * n / s.H);
        const int a = BandStart(k, n, s.H), b = BandStart(k + 1, n, s.H);
        if (y - a + 0.5 < s.T * (b - a)) row.AddAll();
    });
}

void UnevenBlinds(TEffectStep& s, TSide from) {
    // Slats of random widths open one after another from the starting side,
    // each from its edge facing that side.
    const bool vertical = from == TSide::Left || from == TSide::Right;
    const int across = vertical ? s.W : s.H;
    const int n = std::min(10, across);
    std::vector<int>& edges = s.Cache.Ints;
    if (!s.Cache.Built) {
        std::vector<double> weights(static_cast<size_t>(n));
        double sum = 0;
        for (double& w : weights) sum += (w = 0.4 + 1.2 * s.Cache.Random.RandomFloat());
        edges.assign(size_t(n + 1), 0);
        double acc = 0;
        for (int k = 0; k < n; ++k) {
            acc += weights[size_t(k)];
            edges[size_t(k + 1)] = k + 1 == n ? across : int(acc / sum * across);
        }
        s.Cache.Built = true;
    }
    constexpr double lag = 0.5;
    const bool fromLow = from == TSide::Left || from == TSide::Top;
    // Extent [start, end) of slat k at this step, in pixels along the
    // opening direction.
    auto extent = [&](int k, int& a, int& b) {
        a = edges[size_t(k)];
        b = edges[size_t(k + 1)];
        const double centre = (a + b) / 2.0 / across;
        const double l = Clamp01((s.T - lag * (fromLow ? centre : 1.0 - centre)) / (1.0 - lag));
        const int m = CentresBelow(l * (b - a), b - a);
        if (fromLow) b = a + m;
        else a = b - m;
    };
    if (vertical) {
        RevealColumns(s, [&](TRowSpans& row) {
            for (int k = 0; k < n; ++k) {
                int a, b;
                extent(k, a, b);
                row.Add(a, b);
            }
        });
        return;
    }
    RevealBySpans(s, [&](int y, TRowSpans& row) {
        const int k = int(std::upper_bound(edges.begin(), edges.end(), y) - edges.begin()) - 1;
        if (k < 0 || k >= n) return;
        int a, b;
        extent(k, a, b);
        if (y >= a && y < b) row.AddAll();
    });
}

void RandomBars(TEffectStep& s, bool horizontalBars) {
    // Thin bars appear one by one in a random order.
    const int thick = std::max(1, std::min(s.W, s.H) / 100);
    const int across = horizontalBars ? s.H : s.W;
    const int n = (across + thick - 1) / thick;
    std::vector<int>& order = s.Cache.Ints;
    if (!s.Cache.Built) {
        ShuffledOrder(s.Cache.Random, n, order);
        s.Cache.Built = true;
    }
    const double shown = s.T * n;  // bars whose place in the order + 0.5 is below this
    if (horizontalBars) {
        RevealBySpans(s, [&](int y, TRowSpans& row) {
            if (order[size_t(y / thick)] + 0.5 < shown) row.AddAll();
        });
    } else {
        RevealColumns(s, [&](TRowSpans& row) {
            for (int k = 0; k < n; ++k)
                if (order[size_t(k)] + 0.5 < shown) row.Add(k * thick, (k + 1) * thick);
        });
    }
}

}  // namespace transitions
