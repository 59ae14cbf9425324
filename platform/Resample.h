// Picture resampling. Smooth: a separable filter (area average when
// shrinking, linear interpolation when enlarging) in fixed point, used for
// thumbnails, the project resizer and every smooth stretch. Nearest: whole
// rows and columns dropped or repeated, never mixed, for region masks.
#pragma once

#include <cstdint>
#include <memory>

class TBitmap32;
class TWorkerPool;
using TColor32 = uint32_t;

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

// The two resamplers planned once for a pair of sizes, for callers that
// schedule the rows themselves (several pictures in one job). Rows() makes
// rows y0 .. y1-1 of the result and may run on several threads at once for
// different rows. Pictures are given as packed rows: src holds the source
// height's rows of source width pixels, dst the target's.
// Large results are written with streaming stores (they bypass the caches
// and are not read back soon).
class TSmoothResampler {
public:
    // With pool, the filters of both directions are planned in pieces on it.
    TSmoothResampler(int srcWidth, int srcHeight, int dstWidth, int dstHeight,
                     TResampleKernel kernel = TResampleKernel::Widest, TWorkerPool* pool = nullptr);
    ~TSmoothResampler();
    TSmoothResampler(const TSmoothResampler&) = delete;
    TSmoothResampler& operator=(const TSmoothResampler&) = delete;

    void Rows(const TColor32* src, TColor32* dst, int y0, int y1) const;
    // Row y alone, into out (target width pixels). out may lie over the
    // source rows the row is made of (they are read before it is written).
    // With stream it is written past the caches: call FinishStreamedRows()
    // before other threads read it or before reporting it done.
    void Row(const TColor32* src, int y, TColor32* out, bool stream) const;
    // The lowest source row that row y or any row after it reads, and the
    // highest that row y or any row before it reads (both never decreasing
    // with y).
    int FirstSourceRow(int y) const;
    int LastSourceRow(int y) const;

private:
    struct TPlan;
    std::unique_ptr<TPlan> FPlan;
};

class TNearestResampler {
public:
    TNearestResampler(int srcWidth, int srcHeight, int dstWidth, int dstHeight);
    ~TNearestResampler();
    TNearestResampler(const TNearestResampler&) = delete;
    TNearestResampler& operator=(const TNearestResampler&) = delete;

    // The source row that target row y takes (never decreasing with y).
    int SourceRow(int y) const;
    int FirstSourceRow(int y) const { return SourceRow(y); }
    int LastSourceRow(int y) const { return SourceRow(y); }
    void Rows(const TColor32* src, TColor32* dst, int y0, int y1) const;
    // As TSmoothResampler::Row.
    void Row(const TColor32* src, int y, TColor32* out, bool stream) const;

private:
    struct TPlan;
    std::unique_ptr<TPlan> FPlan;
};

// Makes the rows this thread wrote with streaming stores visible to others.
void FinishStreamedRows();
