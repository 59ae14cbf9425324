// A 32-bit frame buffer: one contiguous block of pixels, row after row, each
// pixel four bytes in memory order blue, green, red, fourth byte (read as one
// little-endian uint32_t: 0xAARRGGBB). Every picture, mask and frame of the
// system lives in one of these; the GUI shows it through a QImage over the
// same memory.
#pragma once

#include "PixelAllocator.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

using TColor32 = uint32_t;

// Builds a pixel value from its channels.
constexpr TColor32 Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0xFF) {
    return (TColor32(a) << 24) | (TColor32(r) << 16) | (TColor32(g) << 8) | TColor32(b);
}
constexpr uint8_t RedOf(TColor32 c) { return uint8_t(c >> 16); }
constexpr uint8_t GreenOf(TColor32 c) { return uint8_t(c >> 8); }
constexpr uint8_t BlueOf(TColor32 c) { return uint8_t(c); }
constexpr uint8_t AlphaOf(TColor32 c) { return uint8_t(c >> 24); }

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

class TBitmap32 {
public:
    TBitmap32() = default;
    TBitmap32(int width, int height) { SetSize(width, height); }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
    TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }

    // Resizes the buffer; every pixel becomes 0 (black, fourth byte 0).
    // Negative sizes count as 0. Keeps the allocation when the size is unchanged.
    void SetSize(int width, int height);
    // Resizes the buffer leaving its pixels unset, for a caller that writes
    // every pixel next. A buffer that holds enough already is kept (no new
    // pages to fault in); a fresh one is first touched by whichever threads
    // write it.
    void SetSizeForOverwrite(int width, int height);

    TColor32* Bits() { return FPixels.data(); }
    const TColor32* Bits() const { return FPixels.data(); }
    TColor32* ScanLine(int y) { return FPixels.data() + size_t(y) * size_t(FWidth); }
    const TColor32* ScanLine(int y) const { return FPixels.data() + size_t(y) * size_t(FWidth); }
    size_t ByteCount() const { return FPixels.size() * sizeof(TColor32); }

    TColor32 Pixel(int x, int y) const { return ScanLine(y)[x]; }
    void SetPixel(int x, int y, TColor32 c) { ScanLine(y)[x] = c; }

    void Clear(TColor32 color = 0);
    void FillRect(const TRect& r, TColor32 color);  // clipped, opaque

    // Size and pixels of another bitmap.
    void Assign(const TBitmap32& source);

    // Opaque copy of this bitmap into dst with its top-left corner at (x, y),
    // clipped to dst.
    void DrawTo(TBitmap32& dst, int x, int y) const;

    // Opaque nearest-neighbour stretch of the source rectangle of this bitmap
    // onto the target rectangle of dst, clipped to dst. Whole rows and columns
    // are dropped or repeated, never mixed: region colours stay exact.
    void StretchNearestTo(TBitmap32& dst, const TRect& dstRect, const TRect& srcRect) const;
    void StretchNearestTo(TBitmap32& dst, const TRect& dstRect) const {
        StretchNearestTo(dst, dstRect, BoundsRect());
    }

    // Smooth (filtered) stretch of this whole bitmap onto dstRect of dst.
    void StretchSmoothTo(TBitmap32& dst, const TRect& dstRect) const;

    // Alpha-blended pixel write, clipped to the bitmap: the colour's own
    // alpha weighs it over the pixel; the pixel's fourth byte is kept.
    inline void SetPixelTS(int x, int y, TColor32 color);

    // Alpha-blended line from (x1, y1) towards (x2, y2), clipped; the last
    // point is not drawn.
    void LineTS(int x1, int y1, int x2, int y2, TColor32 color) { LineTS(x1, y1, x2, y2, color, BoundsRect()); }
    // The same line, drawn only where it lies inside clip (and the bitmap):
    // a line drawn in several clip bands gives the same pixels as drawn whole.
    void LineTS(int x1, int y1, int x2, int y2, TColor32 color, const TRect& clip);

private:
    int FWidth = 0;
    int FHeight = 0;
    // Pixel storage whose elements are left unset when the vector grows by
    // resize(); every other way of filling it sets them.
    template <class T>
    struct TOverwriteAllocator : TPixelAllocator<T> {
        template <class U>
        struct rebind {
            using other = TOverwriteAllocator<U>;
        };
        TOverwriteAllocator() noexcept = default;
        template <class U>
        TOverwriteAllocator(const TOverwriteAllocator<U>&) noexcept {}
        template <class U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... A>
        void construct(U* p, A&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
        }
    };
    std::vector<TColor32, TOverwriteAllocator<TColor32>> FPixels;  // large buffers on huge pages
};

// Blends colour c (weighted by its alpha) over the pixel value dst; the
// result keeps dst's fourth byte.
inline TColor32 BlendColor32(TColor32 c, TColor32 dst) {
    const uint32_t a = AlphaOf(c);
    if (a == 0) return dst;
    if (a == 255) return (c & 0x00FFFFFFu) | (dst & 0xFF000000u);
    const uint32_t na = 255 - a;
    const auto mix = [&](int shift) {
        const uint32_t s = (c >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        return ((s * a + d * na + 127) / 255) << shift;
    };
    return mix(0) | mix(8) | mix(16) | (dst & 0xFF000000u);
}

inline void TBitmap32::SetPixelTS(int x, int y, TColor32 color) {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
    TColor32& p = FPixels[size_t(y) * size_t(FWidth) + size_t(x)];
    p = BlendColor32(color, p);
}
