/*
 * Sizes, fills, copies, stretches and draws lines into a block of 32-bit pixels. The two sizing
 * methods and Assign change FWidth, FHeight and FPixels together, since the row arithmetic
 * elsewhere relies on the block holding exactly width times height pixels. Drawing first cuts the
 * work down to the target's bounds and then writes through raw row pointers or indexes with no
 * further bounds checks. Copies and nearest stretches overwrite all four bytes of a pixel, while
 * lines blend and keep the fourth.
 */
#include "TBitmap32.h"

#include "Resample.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

void TBitmap32::SetSize(int width, int height) {
    // A negative side converted to size_t would become an enormous count, so both are raised to 0
    // before the multiplication.
    width = std::max(width, 0);
    height = std::max(height, 0);
    FWidth = width;
    FHeight = height;
    FPixels.assign(size_t(width) * size_t(height), 0);
}

void TBitmap32::SetSizeForOverwrite(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const size_t n = size_t(width) * size_t(height);
    FWidth = width;
    FHeight = height;
    // Releasing the old block before resize also keeps the two blocks from being held at the same
    // time.
    if (n > FPixels.capacity()) decltype(FPixels)().swap(FPixels);  // nothing worth copying
    FPixels.resize(n);
}

void TBitmap32::Clear(TColor32 color) { std::fill(FPixels.begin(), FPixels.end(), color); }

void TBitmap32::FillRect(const TRect& r, TColor32 color) {
    const int l = std::max(r.Left, 0), t = std::max(r.Top, 0);
    const int rr = std::min(r.Right, FWidth), b = std::min(r.Bottom, FHeight);
    // The max turns a rectangle with no columns left into an empty range; a reversed one would
    // send fill past the row.
    for (int y = t; y < b; ++y) std::fill(ScanLine(y) + l, ScanLine(y) + std::max(l, rr), color);
}

void TBitmap32::Assign(const TBitmap32& source) {
    if (&source == this) return;
    FWidth = source.FWidth;
    FHeight = source.FHeight;
    FPixels = source.FPixels;
}

void TBitmap32::DrawTo(TBitmap32& dst, int x, int y) const {
    // The visible part in source coordinates: x = -3 starts at source column 3, which lands on
    // target column 0.
    const int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
    const int sx1 = std::min(FWidth, dst.FWidth - x), sy1 = std::min(FHeight, dst.FHeight - y);
    if (sx1 <= sx0 || sy1 <= sy0) return;
    const size_t n = size_t(sx1 - sx0) * sizeof(TColor32);
    // memcpy needs separate memory, so dst must not be this bitmap.
    for (int sy = sy0; sy < sy1; ++sy) std::memcpy(dst.ScanLine(sy + y) + sx0 + x, ScanLine(sy) + sx0, n);
}

void TBitmap32::StretchNearestTo(TBitmap32& dst, const TRect& dstRect, const TRect& srcRect) const {
    const int dw = dstRect.Width(), dh = dstRect.Height();
    const int sw = srcRect.Width(), sh = srcRect.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || Empty() || dst.Empty()) return;
    const int x0 = std::max(dstRect.Left, 0), x1 = std::min(dstRect.Right, dst.FWidth);
    const int y0 = std::max(dstRect.Top, 0), y1 = std::min(dstRect.Bottom, dst.FHeight);
    if (x1 <= x0 || y1 <= y0) return;
    // Column map: the source column at the centre of each target column.
    std::vector<int> cols(size_t(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        // This is (x + 1/2) * sw / dw in whole numbers: 2 columns stretched to 4 give 0, 0, 1, 1,
        // and 4 shrunk to 2 give 1, 3.
        const int64_t sx = (int64_t(x - dstRect.Left) * sw * 2 + sw) / (int64_t(dw) * 2);
        // Where srcRect reaches outside this bitmap, the edge pixel is repeated.
        cols[size_t(x - x0)] = std::clamp(srcRect.Left + int(sx), 0, FWidth - 1);
    }
    // No clamped row is -1, so the first row is always built from the source and row y - 1 is read
    // only after it was written.
    int lastSy = -1;
    for (int y = y0; y < y1; ++y) {
        const int64_t sy64 = (int64_t(y - dstRect.Top) * sh * 2 + sh) / (int64_t(dh) * 2);
        const int sy = std::clamp(srcRect.Top + int(sy64), 0, FHeight - 1);
        TColor32* out = dst.ScanLine(y);
        if (sy == lastSy) {  // a repeated row: copy the one just made
            std::memcpy(out + x0, dst.ScanLine(y - 1) + x0, size_t(x1 - x0) * sizeof(TColor32));
            continue;
        }
        const TColor32* in = ScanLine(sy);
        for (int x = x0; x < x1; ++x) out[x] = in[cols[size_t(x - x0)]];
        lastSy = sy;
    }
}

void TBitmap32::StretchSmoothTo(TBitmap32& dst, const TRect& dstRect) const {
    if (Empty() || dstRect.Width() <= 0 || dstRect.Height() <= 0) return;
    if (dstRect.Left == 0 && dstRect.Top == 0 && dstRect.Width() == dst.Width() && dstRect.Height() == dst.Height()) {
        SmoothResample(*this, dst);
        return;
    }
    // The scaled copy has the full target size even if little of it is visible; DrawTo does the
    // clipping.
    TBitmap32 scaled(dstRect.Width(), dstRect.Height());
    SmoothResample(*this, scaled);
    scaled.DrawTo(dst, dstRect.Left, dstRect.Top);
}

void TBitmap32::LineTS(int x1, int y1, int x2, int y2, TColor32 color, const TRect& clip) {
    // Steps along the longer axis: pixel i (0 <= i < n) sits at major + i
    // steps and minor + (2 i m + n) div 2n steps, m and n the two extents;
    // the end point itself (i = n) is left out. Only the steps whose major
    // coordinate lies inside the clip are walked, so a long line costs no
    // more than one across the clip.
    const int64_t left = std::max(clip.Left, 0), top = std::max(clip.Top, 0);
    const int64_t right = std::min(clip.Right, FWidth), bottom = std::min(clip.Bottom, FHeight);
    if (left >= right || top >= bottom) return;
    const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t n = xMajor ? adx : ady, m = xMajor ? ady : adx;
    // Both ends coincide, so there is nothing to draw, and the divisions by twoN below need n
    // above 0.
    if (n == 0) return;
    const int64_t major0 = xMajor ? x1 : y1, minor0 = xMajor ? y1 : x1;
    const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1, minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t lo = xMajor ? left : top, hi = xMajor ? right : bottom;  // major range inside the clip
    const int64_t minorLo = xMajor ? top : left, minorHi = xMajor ? bottom : right;
    int64_t iLo, iHi;
    if (majorStep > 0) {
        iLo = std::max<int64_t>(0, lo - major0);
        iHi = std::min<int64_t>(n, hi - major0);
    } else {
        // Walking down, i counts from major0 towards lo: major0 = 12 with range 0 to 9 gives i = 3
        // to 12, cut off at n.
        iLo = std::max<int64_t>(0, major0 - (hi - 1));
        iHi = std::min<int64_t>(n, major0 - lo + 1);
    }
    if (iLo >= iHi) return;
    // Minor offset at iLo and the running remainder, exact in 128 bits.
    const unsigned __int128 num = (unsigned __int128)(2 * uint64_t(iLo)) * uint64_t(m) + uint64_t(n);
    const uint64_t twoN = 2 * uint64_t(n), twoM = 2 * uint64_t(m);
    int64_t q = int64_t(num / twoN);
    uint64_t rem = uint64_t(num % twoN);
    for (int64_t i = iLo; i < iHi; ++i) {
        const int64_t major = major0 + majorStep * i, minor = minor0 + minorStep * q;
        // Only the major axis was cut beforehand, so this test is what keeps the index inside the
        // buffer.
        if (minor >= minorLo && minor < minorHi) {
            TColor32& p = xMajor ? FPixels[size_t(minor) * size_t(FWidth) + size_t(major)]
                                 : FPixels[size_t(major) * size_t(FWidth) + size_t(minor)];
            p = BlendColor32(color, p);
        }
        // One subtraction is enough because m <= n. From (0, 0) to (4, 2), rem starts at 4 and
        // grows by 4 against 8, giving rows 0, 1, 1, 2.
        rem += twoM;
        if (rem >= twoN) {
            rem -= twoN;
            ++q;
        }
    }
}
