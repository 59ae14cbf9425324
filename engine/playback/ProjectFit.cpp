/*
 * Works out the size a project is shown at, resizing it in place when asked, and the offset that
 * centres a frame of that size in its area.
 */
#include "ProjectFit.h"

#include "uOVProject.h"
#include "uResizer.h"

bool QualitySize(int32_t quality, TScreenSize& size) {
    switch (quality) {
        case 0: size = {1024, 768}; return true;
        case 1: size = {800, 600}; return true;
        case 2: size = {640, 480}; return true;
        default: return false;
    }
}

namespace {

void Resize(TProject& project, bool proportional, TScreenSize to, TWorkerPool* workers) {
    if (project.Picture.Empty() || to.Width <= 0 || to.Height <= 0) return;
    if (workers)
        ResizeProject(proportional, project, to.Width, to.Height, *workers);
    else
        ResizeProject(proportional, project, to.Width, to.Height);
}

}  // namespace

TScreenSize FitProject(TProject& project, const TFitRequest& request, TWorkerPool* workers) {
    if (request.Rendered) {
        // Rendered at the quality's size; the window stretches it over the area.
        TScreenSize rendered;
        // A quality outside 0 to 2 skips the resize, yet the area is still returned as the size
        // shown.
        if (QualitySize(request.Quality, rendered)) Resize(project, request.Proportional, rendered, workers);
        return request.Area;
    }
    if (request.Stretch) Resize(project, request.Proportional, request.Area, workers);
    // Read after the resize, so a proportional fit reports the size really reached and not the
    // area asked for.
    return {project.Picture.Width(), project.Picture.Height()};
}

TFramePlace FramePlace(TScreenSize area, TScreenSize shown, bool stretch, bool proportional) {
    if (stretch && !proportional) return {};
    // An 800 x 600 picture in a 1024 x 768 area goes to (112, 84); one 1200 wide starts at -88.
    return {(area.Width - shown.Width) / 2, (area.Height - shown.Height) / 2};
}
