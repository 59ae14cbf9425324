#include "uResizer.h"

#include "Resample.h"
#include "Rounding.h"
#include "uOVProject.h"

#include "TWorkerPool.h"

#include <algorithm>
#include <utility>

namespace {

// Pictures at least this large are resized on worker threads.
constexpr int64_t kParallelPixels = 512 * 1024;

}  // namespace

void ResizeProject(bool KeepAspect, TProject& Project, int32_t Width, int32_t Height) {
    const int32_t w = Project.Picture.Width(), h = Project.Picture.Height();
    // Nothing to scale, or nothing to scale to: dividing by either size
    // would be undefined.
    if (w <= 0 || h <= 0 || Width <= 0 || Height <= 0) return;
    int64_t nw = Width, nh = Height;
    if (KeepAspect) {
        const double ratio = double(w) / double(h);
        if (int64_t(w) > int64_t(h) * nw / nh)  // the picture is relatively wider than the box
            nh = RoundHalfEvenSat(double(nw) / ratio);
        else
            nw = RoundHalfEvenSat(double(nh) * ratio);
        // A very thin picture would round one side to nothing.
        if (nw < 1) nw = 1;
        if (nh < 1) nh = 1;
    }
    const double sx = double(nw) / double(w), sy = double(nh) / double(h);
    const double area = double(nw * nh) / (double(w) * double(h));
    for (int i = 0; i < kRegionCount; ++i) {
        TWaveParam& p = Project.GetWaveParam(i);
        p.Amplitude = Round32Sat(sx * p.Amplitude);
        p.Distortion = Round32Sat(sy * p.Distortion);
        Project.LoadedSpeeds[size_t(i)] = Round32Sat(area * Project.LoadedSpeeds[size_t(i)]);
    }

    const bool large = std::max(int64_t(w) * h, nw * nh) >= kParallelPixels;
    TWorkerPool pool(large ? TWorkerPool::DefaultParticipants() : 1);

    // The mask first, into a new buffer; the old mask's buffer then takes
    // the new picture, so that a smaller result needs no fresh pages.
    // Whole rows and columns are dropped or repeated: region colours stay exact.
    TBitmap32 spare;
    if (Project.Mask.Empty()) {
        spare.SetSize(int(nw), int(nh));
    } else {
        spare.SetSizeForOverwrite(int(nw), int(nh));
        NearestResample(Project.Mask, spare, pool);
    }
    std::swap(Project.Mask, spare);
    spare.SetSizeForOverwrite(int(nw), int(nh));
    SmoothResample(Project.Picture, spare, pool);
    std::swap(Project.Picture, spare);
}
