#include "LayerCompose.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace transitions {
namespace {

struct TPlaced {
    const TLayer* Layer;
    int X0, X1, Y0, Y1;  // clipped target rectangle
    bool Shift;          // same width, not mirrored: source x = x + Offset
    int Offset;
    size_t MapAt;        // else source x of x is map[MapAt + x - X0]
};

// Source row of target row y for a layer.
int SourceRow(const TLayer& l, int y, int height) {
    const int64_t dh = l.Dst.Height(), sh = l.Src.Height();
    const int64_t i = y - l.Dst.Top;
    int64_t k;
    if (l.RowPower == 1.0) {
        k = ((2 * i + 1) * sh) / (2 * dh);
    } else {
        const double a = (l.PowerFromBottom ? double(dh - i) - 0.5 : double(i) + 0.5) / double(dh);
        k = std::min<int64_t>(sh - 1, int64_t(std::pow(std::clamp(a, 0.0, 1.0), l.RowPower) * double(sh)));
        if (l.PowerFromBottom) k = sh - 1 - k;
    }
    if (l.MirrorY) k = sh - 1 - k;
    return int(std::clamp<int64_t>(l.Src.Top + k, 0, height - 1));
}

}  // namespace

void ComposeLayers(TEffectStep& s, const TLayer* layers, int count) {
    TPlaced placed[32];
    int n = 0;
    std::vector<int>& map = s.Cache.Map;
    map.clear();
    const TPlaced* old = nullptr;
    for (int i = 0; i < count && n < 32; ++i) {
        const TLayer& l = layers[i];
        if (l.Dst.Width() <= 0 || l.Dst.Height() <= 0 || l.Src.Width() <= 0 || l.Src.Height() <= 0) continue;
        TPlaced p{&l, std::max(l.Dst.Left, 0), std::min(l.Dst.Right, s.W), std::max(l.Dst.Top, 0),
                  std::min(l.Dst.Bottom, s.H), false, 0, 0};
        if (l.Dst.Width() == l.Src.Width() && !l.MirrorX) {
            p.Shift = true;
            p.Offset = l.Src.Left - l.Dst.Left;
            p.X0 = std::max(p.X0, -p.Offset);
            p.X1 = std::min(p.X1, s.W - p.Offset);
        }
        if (p.X1 <= p.X0 || p.Y1 <= p.Y0) continue;
        if (!p.Shift) {
            p.MapAt = map.size();
            const int64_t dw = l.Dst.Width(), sw = l.Src.Width();
            for (int x = p.X0; x < p.X1; ++x) {
                int64_t k = ((2 * int64_t(x - l.Dst.Left) + 1) * sw) / (2 * dw);
                if (l.MirrorX) k = sw - 1 - k;
                map.push_back(int(std::clamp<int64_t>(l.Src.Left + k, 0, s.W - 1)));
            }
        }
        placed[n++] = p;
        if (l.FromOld && !old) old = &placed[n - 1];
    }
    if (n == 0) return;

    // Copies x0 .. x1-1 of a layer's row from src (another row or the other picture).
    auto drawPart = [&](const TPlaced& p, TColor32* __restrict d, const TColor32* __restrict src, int x0, int x1) {
        if (x1 <= x0) return;
        if (p.Shift) {
            std::memcpy(d + x0, src + x0 + p.Offset, size_t(x1 - x0) * sizeof(TColor32));
        } else {
            const int* __restrict m = map.data() + p.MapAt - p.X0;
            for (int x = x0; x < x1; ++x) d[x] = src[m[x]];
        }
    };
    // The old layer reading its own row: pixels that read to their right
    // go left to right from the first of them, the others right to left, so
    // each pixel is read before it is overwritten.
    auto drawOldInPlace = [&](TColor32* d) {
        const TPlaced& p = *old;
        if (p.Shift) {
            std::memmove(d + p.X0, d + p.X0 + p.Offset, size_t(p.X1 - p.X0) * sizeof(TColor32));
            return;
        }
        const int* m = map.data() + p.MapAt - p.X0;
        // m[x] - x never falls as x grows: search for the first m[x] >= x.
        int lo = p.X0, hi = p.X1;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (m[mid] < mid) lo = mid + 1;
            else hi = mid;
        }
        const int split = lo;
        for (int x = split; x < p.X1; ++x) d[x] = d[m[x]];
        for (int x = split - 1; x >= p.X0; --x) d[x] = d[m[x]];
    };
    auto drawRow = [&](int y) {
        TColor32* d = s.Dst.ScanLine(y);
        const TColor32* oldRow = nullptr;
        bool inPlace = false;
        if (old && y >= old->Y0 && y < old->Y1) {
            const int sy = SourceRow(*old->Layer, y, s.H);
            inPlace = sy == y;
            oldRow = s.Dst.ScanLine(sy);
        }
        if (inPlace) {
            // The old layer is the top one: draw it first, then what lies
            // beneath it around it.
            drawOldInPlace(d);
            for (int i = 0; i < n; ++i) {
                const TPlaced& p = placed[i];
                if (&p == old || p.Layer->FromOld || y < p.Y0 || y >= p.Y1) continue;
                const TColor32* src = s.Src.ScanLine(SourceRow(*p.Layer, y, s.H));
                drawPart(p, d, src, p.X0, std::min(p.X1, old->X0));
                drawPart(p, d, src, std::max(p.X0, old->X1), p.X1);
            }
            return;
        }
        for (int i = 0; i < n; ++i) {
            const TPlaced& p = placed[i];
            if (y < p.Y0 || y >= p.Y1) continue;
            if (p.Layer->FromOld) {
                if (&p == old) drawPart(p, d, oldRow, p.X0, p.X1);  // a second old layer is not supported
            } else {
                drawPart(p, d, s.Src.ScanLine(SourceRow(*p.Layer, y, s.H)), p.X0, p.X1);
            }
        }
    };

    // Rows that read the old picture: those reading a row at or below
    // themselves go top-down from the first of them, the others bottom-up;
    // rows that read no old row come last.
    int y0 = 0, y1 = 0, split = 0;
    if (old) {
        y0 = old->Y0;
        y1 = old->Y1;
        split = y0;
        while (split < y1 && SourceRow(*old->Layer, split, s.H) < split) ++split;
        for (int y = split; y < y1; ++y) drawRow(y);
        for (int y = split - 1; y >= y0; --y) drawRow(y);
    }
    int top = s.H, bottom = 0;
    for (int i = 0; i < n; ++i) {
        top = std::min(top, placed[i].Y0);
        bottom = std::max(bottom, placed[i].Y1);
    }
    for (int y = top; y < bottom; ++y)
        if (y < y0 || y >= y1) drawRow(y);
}

}  // namespace transitions
