// The reveal kernel of the mask effects: for each row the effect lists the
// runs of pixels where the new picture shows; the kernel copies those runs
// from the new picture. A pixel belongs to a shape when its centre (x + 0.5,
// y + 0.5) does, so shapes that only grow with progress never take a pixel
// back.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "EffectContext.h"
#include "RowBands.h"

namespace transitions {

// Floor and ceiling of v for |v| < 2^62, inline (std::floor and std::ceil
// are library calls on processors without SSE4.1).
inline int64_t FloorInt(double v) {
    const int64_t i = int64_t(v);
    return double(i) > v ? i - 1 : i;
}
inline int64_t CeilInt(double v) {
    const int64_t i = int64_t(v);
    return double(i) < v ? i + 1 : i;
}

// Number of pixels 0 .. n-1 whose centre i + 0.5 is below bound.
inline int CentresBelow(double bound, int n) {
    if (!(bound > 0.5)) return 0;  // also NaN
    if (bound >= double(n) + 0.5) return n;
    return int(CeilInt(bound - 0.5));
}

// Number of pixels 0 .. n-1 whose centre is at or below bound.
inline int CentresAtMost(double bound, int n) {
    if (!(bound >= 0.5)) return 0;
    if (bound >= double(n) - 0.5) return n;
    return int(FloorInt(bound - 0.5)) + 1;
}

// The runs of one row, in the order they are added; the kernel clips,
// sorts and merges them.
class TRowSpans {
public:
    TRowSpans(std::vector<TSpan>& store, int width) : FStore(store), FWidth(width) {}
    int Width() const { return FWidth; }
    void Add(int x0, int x1) {
        if (x0 < 0) x0 = 0;
        if (x1 > FWidth) x1 = FWidth;
        if (x1 > x0) FStore.push_back({x0, x1});
    }
    // Pixels whose centre lies in [a, b).
    void AddCentres(double a, double b) { Add(CentresBelow(a, FWidth), CentresBelow(b, FWidth)); }
    // Pixels whose centre lies in (a, b), that is outside [a, b] is not.
    void AddCentresOpen(double a, double b) { Add(CentresAtMost(a, FWidth), CentresBelow(b, FWidth)); }
    // Pixels whose centre c has |c - centre| < half.
    void AddAround(double centre, double half) {
        if (half > 0) AddCentres(centre - half, centre + half);
    }
    // The pixels that AddAround(centre, half) leaves out.
    void AddOutside(double centre, double half) {
        if (!(half > 0)) {
            Add(0, FWidth);
            return;
        }
        Add(0, CentresBelow(centre - half, FWidth));
        Add(CentresBelow(centre + half, FWidth), FWidth);
    }
    // The first n pixels counted from the left or from the right edge.
    void AddFromLeft(int n) { Add(0, n); }
    void AddFromRight(int n) { Add(FWidth - n, FWidth); }
    void AddAll() { Add(0, FWidth); }

private:
    std::vector<TSpan>& FStore;
    int FWidth;
};

// Puts the runs of a row in order of their start.
void OrderSpans(std::vector<TSpan>& spans);

// Copies the runs (in order of their start; they may overlap and reach
// outside the row) of row y from the new picture.
void CopyOrderedSpans(TEffectStep& s, int y, const std::vector<TSpan>& spans);

// Copies row y (or part of it) of the new picture.
void CopyNewRow(TEffectStep& s, int y, int x0, int x1);

// Copies the same runs on every row: gen(TRowSpans&) lists them once.
template <class Gen>
void RevealColumns(TEffectStep& s, Gen&& gen) {
    std::vector<TSpan>& store = s.Cache.Spans;
    store.clear();
    TRowSpans row(store, s.W);
    gen(row);
    if (store.empty()) return;
    OrderSpans(store);
    ForEachRowBand(s.Cache, int64_t(s.W) * s.H, s.H, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) CopyOrderedSpans(s, y, store);
    });
}

// Runs gen(y, TRowSpans&) for every row and copies what it lists. Rows may
// be worked on side by side: gen must only read what it shares.
template <class Gen>
void RevealBySpans(TEffectStep& s, Gen&& gen) {
    ForEachRowBand(s.Cache, int64_t(s.W) * s.H, s.H, [&](int y0, int y1) {
        std::vector<TSpan> store;
        store.reserve(64);
        for (int y = y0; y < y1; ++y) {
            store.clear();
            TRowSpans row(store, s.W);
            gen(y, row);
            if (store.empty()) continue;
            OrderSpans(store);
            CopyOrderedSpans(s, y, store);
        }
    });
}

}  // namespace transitions
