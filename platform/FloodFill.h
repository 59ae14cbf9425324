// The flood fill of a 32-bit bitmap, as the mask painter and the picture
// button use it: every byte of a pixel counts, nothing outside the bitmap is
// read or written.
#pragma once

#include "TBitmap32.h"

// Replaces the 4-connected area of the colour at (x, y) by color. Nothing
// when (x, y) lies outside the bitmap or already has that colour. Returns
// the bounding rectangle of the pixels written (empty when none).
TRect FloodFill(TBitmap32& bitmap, int x, int y, TColor32 color);
