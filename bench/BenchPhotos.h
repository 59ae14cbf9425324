// Photo-like JPEG pictures for the benchmarks of thumbnails and lists:
// 1920 x 1080, smooth light and colour with fine grain, so that each
// compresses like a camera's photo (a few hundred kilobytes).
#pragma once

#include "Jpeg.h"

#include <algorithm>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> MakeBenchPhoto(int seed) {
    TBitmap32 b(1920, 1080);
    uint32_t r = uint32_t(seed) * 2654435761u + 1;
    for (int y = 0; y < b.Height(); ++y) {
        TColor32* row = b.ScanLine(y);
        for (int x = 0; x < b.Width(); ++x) {
            r = r * 1664525u + 1013904223u;
            const int grain = int(r >> 28) - 8;
            const auto ch = [&](int v) { return uint8_t(std::clamp(v + grain, 0, 255)); };
            row[x] = Color32(ch((x / 8 + seed * 40) % 256), ch((y / 5 + x / 13) % 256), ch((x + y) / 12 % 256));
        }
    }
    return EncodeJpeg(b, 90);
}
