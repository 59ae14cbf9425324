// Reveal kernels over per-pixel values: a pixel shows the new picture when
// its value (0..255) is below a threshold that grows with the progress.
#pragma once

#include <cstdint>
#include <vector>

#include "EffectContext.h"

namespace transitions {

// A 256 x 256 tile holding every value 0..255 equally often, shuffled; made
// once per transition into cache.Bytes.
const uint8_t* NoiseTile(TEffectCache& cache);

// Reveals where the noise value of the pixel is below the threshold:
// rowThreshold(y) for the whole row when columnThresholds is null, else
// columnThresholds[x]. Thresholds run 0 (nothing) .. 256 (everything).
template <class RowThreshold>
void RevealNoise(TEffectStep& s, const uint8_t* tile, const int* columnThresholds, RowThreshold rowThreshold);

// A map of reveal values with one value for each block of 2 x 2 pixels,
// which is fine enough for shapes that cross the whole picture and a
// quarter of the work: block (i, j), at map[j * HalfWidth(W) + i], holds
// pixels 2i and 2i + 1 of rows 2j and 2j + 1.
inline int HalfWidth(int width) { return (width + 1) / 2; }

// Reveals where the map value of the pixel's block is below threshold
// (0 .. 256).
void RevealByHalfMap(TEffectStep& s, const uint8_t* map, int threshold);

// The threshold for progress T: the number of values v in 0..255 with
// (v + 0.5) / 256 < T.
int ProgressThreshold(double t);

}  // namespace transitions

#include "ThresholdReveal.inl"
