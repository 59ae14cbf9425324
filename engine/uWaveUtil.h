// The region-mask codec: a 32-bit mask bitmap whose pixels are
// the four RegionColors (water regions 1 to 4) or anything else (no water),
// stored as a run-length code: [width, height, code, code, ...], each code
// region + 10 x run length, runs in pixel order (rows top to bottom, each
// left to right, a run may span rows).
#pragma once

#include "TBitmap32.h"
#include "uCommonConst.h"

#include <cstdint>

// Longest run one code holds: (2^31 - 1 - 4) div 10.
inline constexpr int32_t kMaxMaskRun = 214748364;

// region + 10 x run length.
constexpr int32_t PackMaskCode(int32_t region, int32_t runLength) { return region + 10 * runLength; }

// region = code mod 10, run length = code div 10 (both truncating toward
// zero). A region digit of 5 to 9 reads as region 0 (no water); a negative
// code gives a run length of 0 or less, which paints nothing.
void UnpackMaskCode(int32_t code, int32_t& region, int32_t& runLength);

// 1 to 4 for a pixel equal to that entry of RegionColors, else 0.
inline int32_t ColorToRegion(uint32_t pixel) {
    if (pixel == RegionColors[3]) return 4;
    if (pixel == RegionColors[2]) return 3;
    if (pixel == RegionColors[1]) return 2;
    if (pixel == RegionColors[0]) return 1;
    return 0;
}

// 0 (black) for region 0 (and any number outside 1..4), else the region's colour.
inline uint32_t RegionToColor(int32_t region) {
    return region >= 1 && region <= 4 ? RegionColors[size_t(region - 1)] : 0u;
}

// Two passes over the pixels: count the runs, then fill an array allocated
// once at its final length. Runs are cut where the raw pixel value changes;
// a run longer than kMaxMaskRun is split into several codes.
TDynIntArray EncodeMask(const TBitmap32& mask);

// Resizes bitmap to codes[0] x codes[1] (every pixel 0, black) and paints
// the runs. Raises EOrvaneError when the array has fewer than two elements,
// the height is 0, a size is negative or beyond the picture limit
// (PictureLimits.h), or the runs go past the last pixel.
void DecodeMask(const TDynIntArray& codes, TBitmap32& bitmap);
void DecodeMask(const int32_t* codes, size_t count, TBitmap32& bitmap);

// The checks DecodeMask makes before it allocates, without decoding: the
// size is allowed and the runs stay inside the mask. Throws as DecodeMask.
void CheckMaskCodes(const int32_t* codes, size_t count);
