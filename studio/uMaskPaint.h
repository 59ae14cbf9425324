// Painting on a region mask by our own code: every pixel written is exactly
// the colour asked for (no blending, no antialiasing, the fourth byte as
// given), and nothing outside the mask is read or written.
#pragma once

#include "FloodFill.h"  // the fill of a mask area: FloodFill
#include "TBitmap32.h"

#include <array>
#include <cstdint>

// Pixel values painted for a region index 0..4 (0-based): regions 1 to 4,
// then red again; every other index paints 0 (no region).
inline constexpr std::array<TColor32, 5> MaskPenColors = {0x000000FFu, 0x00FF00FFu, 0x00FF0000u, 0x00FFFF00u,
                                                          0x00FF0000u};
TColor32 MaskColor(int index);

// Paints every mask pixel whose centre lies within radius of the segment
// from pixel (x1, y1) to pixel (x2, y2), round ends included (a segment of
// one point paints a disc). The end points may lie outside the mask; the
// result is clipped to it. Returns the rectangle of pixels written (empty
// when none).
TRect PaintPenSegment(TBitmap32& mask, int x1, int y1, int x2, int y2, int radius, TColor32 color);
