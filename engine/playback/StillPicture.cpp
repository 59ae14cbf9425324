/*
 * Loads a still picture and fits it into a frame. Both entry points go through Fit, which picks
 * the target size, and Place, which moves the bitmap over or resamples it. Fit uses up the picture
 * it is given, so FitStill hands it a copy of the caller's, while LoadStillFile gives it the
 * bitmap just read.
 */
#include "StillPicture.h"

#include "FileUtil.h"
#include "PictureLoader.h"
#include "Resample.h"
#include "uResizer.h"

#include <exception>
#include <new>
#include <strings.h>
#include <utility>

bool IsStillFile(const std::string& path) {
    const std::string ext = ExtractFileExt(path);
    // The whole extension has to match, so ".JPG" is a still but ".jpeg" is not.
    for (const char* still : {".jpg", ".bmp", ".gif"})
        if (strcasecmp(ext.c_str(), still) == 0) return true;
    return false;
}

namespace {

// The picture at width x height: moved when it has that size already, else
// resampled smoothly.
void Place(TBitmap32&& picture, int width, int height, TBitmap32& frame, TWorkerPool* workers) {
    // At equal size the bitmap is moved, which spares a resample and keeps the pixels as they
    // were.
    if (picture.Width() == width && picture.Height() == height) {
        frame = std::move(picture);
        return;
    }
    TBitmap32 resized;
    resized.SetSizeForOverwrite(width, height);
    if (workers)
        SmoothResample(picture, resized, *workers);
    else
        SmoothResample(picture, resized);
    frame = std::move(resized);
}

TScreenSize Fit(TBitmap32&& picture, const TFitRequest& request, TBitmap32& frame, TWorkerPool* workers) {
    const int w = picture.Width(), h = picture.Height();
    if (request.Rendered) {
        // Starts as the picture's own size, because QualitySize leaves it untouched for a value
        // outside 0 to 2.
        TScreenSize work{w, h};
        QualitySize(request.Quality, work);
        Place(std::move(picture), work.Width, work.Height, frame, workers);
        // Differs from the frame's size on purpose: quality 1 makes an 800 x 600 frame that the
        // window stretches over the area.
        return request.Area;
    }
    int nw = w, nh = h;
    if (request.Stretch) FittedSize(request.Proportional, w, h, request.Area.Width, request.Area.Height, nw, nh);
    Place(std::move(picture), nw, nh, frame, workers);
    return {frame.Width(), frame.Height()};
}

}  // namespace

TScreenSize FitStill(const TBitmap32& picture, const TFitRequest& request, TBitmap32& frame, TWorkerPool* workers) {
    TBitmap32 copy;
    copy.Assign(picture);
    return Fit(std::move(copy), request, frame, workers);
}

TLoadOutcome LoadStillFile(const std::string& path, const TFitRequest& request, TBitmap32& frame,
                           TScreenSize& shown, TWorkerPool* workers) {
    TLoadOutcome outcome;
    try {
        TBitmap32 picture;
        LoadPictureFile(path, picture);
        TBitmap32 fitted;
        const TScreenSize size = Fit(std::move(picture), request, fitted, workers);
        // The caller's frame and size are set only after the load and the fit, so an error in
        // either leaves them unchanged.
        frame = std::move(fitted);
        shown = size;
        outcome.Loaded = true;
    } catch (const std::bad_alloc&) {
        // This handler must stand before the std::exception one, which would otherwise take
        // bad_alloc as well.
        outcome.Reason = "not enough memory for the picture";
    } catch (const std::exception& e) {
        outcome.Reason = e.what();
    } catch (...) {
        outcome.Reason = "the picture cannot be read";
    }
    return outcome;
}
