#include "LayerCompose.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "RowBands.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace transitions {
namespace {

struct TPlaced {
    const TLayer* Layer;
    int X0, X1, Y0, Y1;  // clipped target rectangle
    bool Shift;          // same width, not mirrored: source x = x + Offset
    int Offset;
    size_t MapAt;        // mirrored: source x of x is map[MapAt + x - X0]
    uint64_t Step;       // else source x = Src.Left + position >> 32, the
                         // position growing by Step (32.32) per pixel
};

// Source position (32.32, from Src.Left) of target pixel x of a stretched
// layer: the centre of the pixel scaled by Src width / Dst width.
uint64_t PositionAt(const TLayer& l, int x, uint64_t step) {
    const unsigned __int128 i = unsigned(x - l.Dst.Left);
    return uint64_t(i * step + step / 2);
}

// d[k] := src[position >> 32] for k = 0 .. count-1, the position starting
// at `at` and growing by `step`. Four pixels are read before each write of
// four, so d may lie on src when every pixel reads at or after itself.
inline void StretchForward(TColor32* d, const TColor32* src, uint64_t at, uint64_t step, int count) {
    int k = 0;
#if defined(__SSE2__)
    const uint64_t step4 = 4 * step;
    for (; k + 4 <= count; k += 4, at += step4) {
        const __m128i v = _mm_setr_epi32(int(src[at >> 32]), int(src[(at + step) >> 32]),
                                         int(src[(at + 2 * step) >> 32]), int(src[(at + 3 * step) >> 32]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), v);
    }
#endif
    for (; k < count; ++k, at += step) d[k] = src[at >> 32];
}

// The same from the last pixel down to the first, for d lying on src where
// every pixel reads at or before itself.
inline void StretchBackward(TColor32* d, const TColor32* src, uint64_t at, uint64_t step, int count) {
    int k = count;
#if defined(__SSE2__)
    for (; k >= 4; k -= 4) {
        const uint64_t a = at + uint64_t(k - 4) * step;
        const __m128i v = _mm_setr_epi32(int(src[a >> 32]), int(src[(a + step) >> 32]), int(src[(a + 2 * step) >> 32]),
                                         int(src[(a + 3 * step) >> 32]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k - 4), v);
    }
#endif
    while (k > 0) {
        --k;
        d[k] = src[(at + uint64_t(k) * step) >> 32];
    }
}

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

// Room for count pixels in the cache, kept from step to step; left unset.
TColor32* ScratchPixels(TEffectCache& cache, size_t count) {
    if (cache.PixelCount < count) {
        cache.Pixels.reset(new TColor32[count]);
        cache.PixelCount = count;
    }
    return cache.Pixels.get();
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
                  std::min(l.Dst.Bottom, s.H), false, 0, 0, 0};
        if (l.Dst.Width() == l.Src.Width() && !l.MirrorX) {
            p.Shift = true;
            p.Offset = l.Src.Left - l.Dst.Left;
            p.X0 = std::max(p.X0, -p.Offset);
            p.X1 = std::min(p.X1, s.W - p.Offset);
        }
        if (p.X1 <= p.X0 || p.Y1 <= p.Y0) continue;
        if (!p.Shift) {
            const int64_t dw = l.Dst.Width(), sw = l.Src.Width();
            // Source columns outside the picture are not read: clip them away.
            if (l.Src.Left < 0 || l.Src.Right > s.W) continue;
            if (l.MirrorX) {
                p.MapAt = map.size();
                for (int x = p.X0; x < p.X1; ++x) {
                    const int64_t k = sw - 1 - ((2 * int64_t(x - l.Dst.Left) + 1) * sw) / (2 * dw);
                    map.push_back(int(std::clamp<int64_t>(l.Src.Left + k, 0, s.W - 1)));
                }
            } else {
                p.Step = uint64_t((static_cast<unsigned __int128>(sw) << 32) / uint64_t(dw));
            }
        }
        placed[n++] = p;
        if (l.FromOld && !old) old = &placed[n - 1];
    }
    if (n == 0) return;

    // Copies x0 .. x1-1 of a layer's row from src (another row or the other
    // picture) to out[x0 - origin] .. out[x1 - 1 - origin].
    auto drawPart = [&](const TPlaced& p, TColor32* __restrict out, int origin, const TColor32* __restrict src, int x0,
                        int x1) {
        if (x1 <= x0) return;
        TColor32* __restrict d = out + (x0 - origin);
        if (p.Shift) {
            std::memcpy(d, src + x0 + p.Offset, size_t(x1 - x0) * sizeof(TColor32));
        } else if (p.Layer->MirrorX) {
            const int* __restrict m = map.data() + p.MapAt + (x0 - p.X0);
            for (int k = 0; k < x1 - x0; ++k) d[k] = src[m[k]];
        } else {
            StretchForward(d, src + p.Layer->Src.Left, PositionAt(*p.Layer, x0, p.Step), p.Step, x1 - x0);
        }
    };
    // The old layer reading its own row: pixels that read to their right
    // go left to right from the first of them, the others right to left, so
    // each pixel is read before it is overwritten.
    auto drawOldInPlace = [&](TColor32* d) {
        const TPlaced& p = *old;
        const int x0 = p.X0, x1 = p.X1;
        if (p.Shift) {
            std::memmove(d + x0, d + x0 + p.Offset, size_t(x1 - x0) * sizeof(TColor32));
            return;
        }
        const TLayer& l = *p.Layer;
        auto source = [&](int x) { return l.Src.Left + int(PositionAt(l, x, p.Step) >> 32); };
        // source(x) - x never falls as x grows: search for the first
        // source(x) >= x; pixels from there read at or after themselves.
        int lo = x0, hi = x1;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (source(mid) < mid) lo = mid + 1;
            else hi = mid;
        }
        const int split = lo;
        const TColor32* src = d + l.Src.Left;
        StretchForward(d + split, src, PositionAt(l, split, p.Step), p.Step, x1 - split);
        StretchBackward(d + x0, src, PositionAt(l, x0, p.Step), p.Step, split - x0);
    };
    // Row y: the old layer's part first (copied from oldDrawn when it has
    // been drawn aside), then the layers beneath it around it, the old
    // layer being the top one.
    auto drawRow = [&](int y, const TColor32* oldDrawn) {
        TColor32* d = s.Dst.ScanLine(y);
        int gap0 = 0, gap1 = 0;
        if (old && y >= old->Y0 && y < old->Y1) {
            gap0 = old->X0;
            gap1 = old->X1;
            const int sy = oldDrawn ? y : SourceRow(*old->Layer, y, s.H);
            if (oldDrawn) std::memcpy(d + gap0, oldDrawn, size_t(gap1 - gap0) * sizeof(TColor32));
            else if (s.Old) drawPart(*old, d, 0, s.Old->ScanLine(sy), gap0, gap1);
            else if (sy == y) drawOldInPlace(d);
            else drawPart(*old, d, 0, s.Dst.ScanLine(sy), gap0, gap1);
        }
        for (int i = 0; i < n; ++i) {
            const TPlaced& p = placed[i];
            if (p.Layer->FromOld || y < p.Y0 || y >= p.Y1) continue;  // a second old layer is not supported
            const TColor32* src = s.Src.ScanLine(SourceRow(*p.Layer, y, s.H));
            drawPart(p, d, 0, src, p.X0, std::min(p.X1, gap0));
            drawPart(p, d, 0, src, std::max(p.X0, gap1), p.X1);
        }
    };

    int top = s.H, bottom = 0;
    for (int i = 0; i < n; ++i) {
        top = std::min(top, placed[i].Y0);
        bottom = std::max(bottom, placed[i].Y1);
    }
    auto drawSideBySide = [&](const TColor32* oldDrawn) {
        ForEachRowBand(s.Cache, int64_t(s.W) * (bottom - top), bottom - top, [&](int a, int b) {
            for (int y = top + a; y < top + b; ++y) {
                const bool inOld = oldDrawn && y >= old->Y0 && y < old->Y1;
                drawRow(y, inOld ? oldDrawn + size_t(y - old->Y0) * size_t(old->X1 - old->X0) : nullptr);
            }
        });
    };
    // Rows that read the old picture apart, only from themselves, or none of
    // it do not depend on each other: they are drawn side by side.
    bool ownRows = true;
    for (int y = old && !s.Old ? old->Y0 : 0; old && !s.Old && y < old->Y1 && ownRows; ++y)
        ownRows = SourceRow(*old->Layer, y, s.H) == y;
    if (ownRows) {
        drawSideBySide(nullptr);
        return;
    }
    if (!old->Shift) {
        // A stretched old layer that reads other rows is drawn aside first,
        // side by side (nothing is overwritten until all of it is read);
        // then every row.
        const int w = old->X1 - old->X0, h = old->Y1 - old->Y0;
        TColor32* aside = ScratchPixels(s.Cache, size_t(w) * size_t(h));
        ForEachRowBand(s.Cache, int64_t(w) * h, h, [&](int a, int b) {
            for (int r = a; r < b; ++r) {
                const int y = old->Y0 + r;
                drawPart(*old, aside + size_t(r) * size_t(w), old->X0, s.Dst.ScanLine(SourceRow(*old->Layer, y, s.H)),
                         old->X0, old->X1);
            }
        });
        drawSideBySide(aside);
        return;
    }
    // Rows of a moved old layer that read other rows, one after another:
    // those reading a row at or below themselves go top-down from the first
    // of them, the others bottom-up; rows that read no old row come last.
    const int y0 = old->Y0, y1 = old->Y1;
    int split = y0;
    while (split < y1 && SourceRow(*old->Layer, split, s.H) < split) ++split;
    for (int y = split; y < y1; ++y) drawRow(y, nullptr);
    for (int y = split - 1; y >= y0; --y) drawRow(y, nullptr);
    for (int y = top; y < bottom; ++y)
        if (y < y0 || y >= y1) drawRow(y, nullptr);
}

}  // namespace transitions
