#include "uMaskPaint.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

TColor32 MaskColor(int index) {
    return index >= 0 && index < int(MaskPenColors.size()) ? MaskPenColors[size_t(index)] : 0;
}

namespace {

// Exact test whether point p lies within radius of segment a-b, in integer
// arithmetic (128-bit products: end points come from mouse positions that
// may lie far outside the mask).
struct TCapsule {
    int64_t Ax, Ay, Bx, By, Dx, Dy;
    __int128 LenSq, RadiusSq;

    TCapsule(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t r)
        : Ax(ax), Ay(ay), Bx(bx), By(by), Dx(bx - ax), Dy(by - ay) {
        LenSq = __int128(Dx) * Dx + __int128(Dy) * Dy;
        RadiusSq = __int128(r) * r;
    }

    bool Contains(int64_t x, int64_t y) const {
        const int64_t vx = x - Ax, vy = y - Ay;
        const __int128 dot = __int128(vx) * Dx + __int128(vy) * Dy;
        if (dot <= 0) return __int128(vx) * vx + __int128(vy) * vy <= RadiusSq;
        if (dot >= LenSq) {
            const int64_t wx = x - Bx, wy = y - By;
            return __int128(wx) * wx + __int128(wy) * wy <= RadiusSq;
        }
        // Distance to the line: |v x d| / |d|.
        const __int128 cross = __int128(vx) * Dy - __int128(vy) * Dx;
        // cross^2 may pass 128 bits only far beyond any reachable point;
        // compare through doubles when it could.
        const __int128 limit = __int128(1) << 62;
        if (cross > -limit && cross < limit && LenSq < limit && RadiusSq < limit)
            return cross * cross <= RadiusSq * LenSq;
        const long double c = (long double)cross;
        return c * c <= (long double)RadiusSq * (long double)LenSq;
    }
};

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

TRect PaintPenSegment(TBitmap32& mask, int x1, int y1, int x2, int y2, int radius, TColor32 color) {
    TRect changed{};
    if (mask.Empty() || radius < 0) return changed;
    const TCapsule pen(x1, y1, x2, y2, radius);
    const int64_t W = mask.Width(), H = mask.Height();
    const int64_t top = std::max<int64_t>(std::min(y1, y2) - int64_t(radius), 0);
    const int64_t bottom = std::min<int64_t>(std::max(y1, y2) + int64_t(radius), H - 1);
    // How far a row's run can reach from its seed: the segment's width and the pen.
    const int64_t reach = std::abs(int64_t(x2) - x1) + int64_t(radius) + 1;
    bool any = false;
    for (int64_t y = top; y <= bottom; ++y) {
        // Seed: the segment's point in this row, or the nearer end's column
        // beyond the segment's rows. The pen's row set is convex, so when the
        // seed is outside the pen the row is empty.
        int64_t seed;
        if (y <= std::min(y1, y2)) {
            seed = y1 <= y2 ? x1 : x2;
        } else if (y >= std::max(y1, y2)) {
            seed = y1 >= y2 ? x1 : x2;
        } else {
            // The segment crosses this row at a real x between two columns:
            // the nearer of them is inside whenever any pixel of the row is.
            seed = x1 + FloorDiv((y - y1) * (int64_t(x2) - x1), int64_t(y2) - y1);
            if (!pen.Contains(seed, y)) ++seed;
        }
        if (!pen.Contains(seed, y)) continue;
        // Binary searches for the run's ends between a pixel inside and one outside.
        int64_t in = seed, out = seed - reach - 1;
        while (in - out > 1) {
            const int64_t mid = out + (in - out) / 2;
            (pen.Contains(mid, y) ? in : out) = mid;
        }
        const int64_t left = in;
        in = seed, out = seed + reach + 1;
        while (out - in > 1) {
            const int64_t mid = in + (out - in) / 2;
            (pen.Contains(mid, y) ? in : out) = mid;
        }
        const int64_t right = in;
        const int64_t l = std::max<int64_t>(left, 0), r = std::min<int64_t>(right, W - 1);
        if (l > r) continue;
        TColor32* row = mask.ScanLine(int(y));
        std::fill(row + l, row + r + 1, color);
        if (!any) {
            changed = {int(l), int(y), int(r) + 1, int(y) + 1};
            any = true;
        } else {
            changed.Left = std::min(changed.Left, int(l));
            changed.Right = std::max(changed.Right, int(r) + 1);
            changed.Bottom = int(y) + 1;
        }
    }
    return changed;
}
