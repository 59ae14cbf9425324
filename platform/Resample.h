// Smooth picture resampling: a separable filter (area average when shrinking,
// linear interpolation when enlarging), used for thumbnails, the project
// resizer and every smooth stretch.
#pragma once

class TBitmap32;

// Resamples the whole of src onto the whole of dst (dst keeps its size).
void SmoothResample(const TBitmap32& src, TBitmap32& dst);
