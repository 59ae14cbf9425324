#include "SpanReveal.h"

#include <algorithm>
#include <cstring>

namespace transitions {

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

void CopyRowSpans(TEffectStep& s, int y, std::vector<TSpan>& spans) {
    if (spans.empty()) return;
    bool sorted = true;
    for (size_t i = 1; i < spans.size() && sorted; ++i) sorted = spans[i - 1].X0 <= spans[i].X0;
    if (!sorted) std::sort(spans.begin(), spans.end(), [](const TSpan& a, const TSpan& b) { return a.X0 < b.X0; });
    TColor32* dst = s.Dst.ScanLine(y);
    const TColor32* src = s.Src.ScanLine(y);
    int x0 = spans[0].X0, x1 = spans[0].X1;
    auto flush = [&] {
        x0 = std::max(x0, 0);
        x1 = std::min(x1, s.W);
        if (x1 > x0) std::memcpy(dst + x0, src + x0, size_t(x1 - x0) * sizeof(TColor32));
    };
    for (size_t i = 1; i < spans.size(); ++i) {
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
