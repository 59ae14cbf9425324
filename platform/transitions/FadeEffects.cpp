// Fade (a cross-fade of the two pictures) and Pixelate (the old picture
// breaks into growing blocks, the new one comes back from them).
#include <algorithm>
#include <cstring>

#include "Effects.h"
#include "Rounding.h"
#include "RowBands.h"

namespace transitions {

namespace {

// d := (n x a + d x b) / 256, byte by byte.
void FadeRow(uint8_t* __restrict d, const uint8_t* __restrict n, uint16_t a, uint16_t b, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) d[i] = uint8_t((uint16_t(n[i] * a) + uint16_t(d[i] * b)) >> 8);
}

}  // namespace

void Fade(TEffectStep& s) {
    // Weight of the new picture in 256ths, applied to every byte (all four
    // channels alike) in 16-bit arithmetic, which vectorises on any x86-64.
    const uint16_t a = uint16_t((s.P * 256 + 50) / 100);
    const uint16_t b = uint16_t(256 - a);
    const size_t bytes = size_t(s.W) * sizeof(TColor32);
    ForEachRowBand(s.Cache, int64_t(s.W) * s.H, s.H, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            FadeRow(reinterpret_cast<uint8_t*>(s.Dst.ScanLine(y)), reinterpret_cast<const uint8_t*>(s.Src.ScanLine(y)), a, b,
                    bytes);
    });
}

void Pixelate(TEffectStep& s) {
    // Blocks grow to their largest size at half way, where the picture
    // shown changes from the old to the new one, then shrink again.
    const int maxBlock = std::max(1, std::min(s.W, s.H) / 12);
    const bool second = s.P >= 50;
    const double f = second ? (1.0 - s.T) * 2.0 : s.T * 2.0;
    const int block = 1 + int(RoundHalfEven(double(maxBlock - 1) * f));
    if (block <= 1) {
        if (second)
            for (int y = 0; y < s.H; ++y)
                std::memcpy(s.Dst.ScanLine(y), s.Src.ScanLine(y), size_t(s.W) * sizeof(TColor32));
        return;
    }
    const TBitmap32& picture = second ? s.Src : s.Dst;
    const int columns = (s.W + block - 1) / block;
    std::vector<TColor32>& colours = s.Cache.Line;
    colours.resize(size_t(columns));
    for (int y0 = 0; y0 < s.H; y0 += block) {
        const int y1 = std::min(s.H, y0 + block);
        // The colours are taken before the band is filled: the old picture
        // is read from the bitmap being drawn into.
        const TColor32* row = picture.ScanLine(std::min(y0 + block / 2, y1 - 1));
        for (int i = 0; i < columns; ++i) {
            const int x0 = i * block;
            colours[size_t(i)] = row[std::min(x0 + block / 2, std::min(s.W, x0 + block) - 1)];
        }
        for (int y = y0; y < y1; ++y) {
            TColor32* d = s.Dst.ScanLine(y);
            for (int i = 0; i < columns; ++i) {
                const int x0 = i * block;
                std::fill(d + x0, d + std::min(s.W, x0 + block), colours[size_t(i)]);
            }
        }
    }
}

}  // namespace transitions
