// Picture resampling. Smooth: a separable filter (area average when
// shrinking, linear interpolation when enlarging) in fixed point, used for
// thumbnails, the project resizer and every smooth stretch. Nearest: whole
// rows and columns dropped or repeated, never mixed, for region masks.
#pragma once

class TBitmap32;
class TWorkerPool;

// Resamples the whole of src onto the whole of dst (dst keeps its size).
// Large pictures are spread over worker threads made for the call.
void SmoothResample(const TBitmap32& src, TBitmap32& dst);
// The instruction set the smooth resampler uses: the widest the processor
// has, or the baseline one (both give the same pixels).
enum class TResampleKernel { Widest, Baseline };

// The same, on the given workers.
void SmoothResample(const TBitmap32& src, TBitmap32& dst, TWorkerPool& pool,
                    TResampleKernel kernel = TResampleKernel::Widest);

// Nearest-neighbour stretch of the whole of src onto the whole of dst: the
// same mapping as TBitmap32::StretchNearestTo (each target row and column
// takes the source one under its centre), rows spread over the workers.
void NearestResample(const TBitmap32& src, TBitmap32& dst, TWorkerPool& pool);
