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

// Reveals where map[y * W + x] is below threshold (0 .. 256).
void RevealByMap(TEffectStep& s, const uint8_t* map, int threshold);

// Fills cache.Bytes with a W x H map of reveal times from time(x, y), a
// time at the point (x, y) in pixel coordinates. The time is worked out once
// for each block of 2 x 2 pixels (at its centre), which is fine enough for
// shapes that cross the whole picture and a quarter of the work; times are
// scaled so that the latest comes at 1 (unless scaleToLatest is false, when
// times are taken to run 0..1 already).
template <class Time>
void BuildHalfResolutionMap(TEffectStep& s, Time time, bool scaleToLatest);

// The threshold for progress T: the number of values v in 0..255 with
// (v + 0.5) / 256 < T.
int ProgressThreshold(double t);

}  // namespace transitions

#include "ThresholdReveal.inl"
