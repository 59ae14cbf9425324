/*
 * Copies chosen stretches of pixels from the new picture into the step's destination.
 * RevealColumns and RevealBySpans collect a row's runs, OrderSpans then puts them in order of
 * start, and CopyOrderedSpans relies on that order to join overlaps in a single pass. Pixels
 * outside the runs stay as they were.
 */
#include "SpanReveal.h"

#include <algorithm>
#include <cstring>

namespace transitions {

// Keeps the first offset entries of out and puts a shuffled 0 .. n-1 after them, so several orders
// can share one vector. The swaps rely on Random(i + 1) giving 0 .. i.
void ShuffledOrder(TRandom& random, int n, std::vector<int>& out, size_t offset) {
    if (n < 0) n = 0;
    out.resize(offset + size_t(n));
    int* v = out.data() + offset;
    for (int i = 0; i < n; ++i) v[i] = i;
    for (int i = n - 1; i > 0; --i) std::swap(v[i], v[random.Random(i + 1)]);
}

void CopyNewRow(TEffectStep& s, int y, int x0, int x1) {
    if (x0 < 0) x0 = 0;
    if (x1 > s.W) x1 = s.W;
    if (x1 <= x0 || y < 0 || y >= s.H) return;
    std::memcpy(s.Dst.ScanLine(y) + x0, s.Src.ScanLine(y) + x0, size_t(x1 - x0) * sizeof(TColor32));
}

namespace {

// Copies n pixels; short runs (shreds, thin bars) inline, long ones with memcpy.
inline void CopyPixels(TColor32* __restrict d, const TColor32* __restrict src, int n) {
    if (n <= 16) {
        for (int i = 0; i < n; ++i) d[i] = src[i];
    } else {
        std::memcpy(d, src, size_t(n) * sizeof(TColor32));
    }
}

}  // namespace

// Generators add a few runs in order each (a row's own run, then its
// columns' runs), so sorted stretches are merged, through a buffer kept by
// the thread; anything else is sorted.
void OrderSpans(std::vector<TSpan>& spans) {
    auto before = [](const TSpan& a, const TSpan& b) { return a.X0 < b.X0; };
    size_t breaks[8];
    int count = 0;
    for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].X0 >= spans[i - 1].X0) continue;
        if (count == 8) {
            std::sort(spans.begin(), spans.end(), before);
            return;
        }
        breaks[count++] = i;
    }
    if (count == 0) return;
    // std::merge must not write over its own input, hence the buffer. Starts 5 9 2 7 1 have breaks
    // at 2 and 4: the first pass gives 2 5 7 9, the second 1 2 5 7 9.
    thread_local std::vector<TSpan> merged;
    for (int k = 0; k < count; ++k) {
        const size_t mid = breaks[k], end = k + 1 < count ? breaks[k + 1] : spans.size();
        merged.resize(end);
        std::merge(spans.begin(), spans.begin() + std::ptrdiff_t(mid), spans.begin() + std::ptrdiff_t(mid),
                   spans.begin() + std::ptrdiff_t(end), merged.begin(), before);
        std::copy(merged.begin(), merged.end(), spans.begin());
    }
}

void CopyOrderedSpans(TEffectStep& s, int y, const std::vector<TSpan>& spans) {
    if (spans.empty()) return;
    TColor32* dst = s.Dst.ScanLine(y);
    const TColor32* src = s.Src.ScanLine(y);
    const int width = s.W;
    int x0 = spans[0].X0, x1 = spans[0].X1;
    auto flush = [&] {
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width);
        if (x1 > x0) CopyPixels(dst + x0, src + x0, x1 - x0);
    };
    for (size_t i = 1; i < spans.size(); ++i) {
        // Touching runs join as well: [2, 6), [4, 5) and [6, 9) become one copy of [2, 9). Taking
        // the larger end keeps a run inside the stretch from shortening it.
        if (spans[i].X0 <= x1) {
            x1 = std::max(x1, spans[i].X1);
        } else {
            flush();
            x0 = spans[i].X0;
            x1 = spans[i].X1;
        }
    }
    flush();
}

}  // namespace transitions
