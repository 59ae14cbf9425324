// The still pictures a slideshow shows between its projects: which files
// are stills, and a still loaded and fitted once, when it is loaded, to the
// area it is shown on (the frame step then only shows it).
#pragma once

#include "ProjectFit.h"
#include "ProjectLoad.h"
#include "TBitmap32.h"

#include <string>

class TWorkerPool;

// A file whose extension, in any letter case, is ".JPG", ".BMP" or ".GIF";
// every other file is played as a project.
bool IsStillFile(const std::string& path);

// The picture fitted into frame as the request says, and the size it is
// shown at:
//  - rendered ("DirectX"): stretched over the quality's work size without
//    keeping its shape (its own size for a quality that asks for none); the
//    window stretches that over the area, which is the size shown;
//  - Stretch: the area's size, or with Proportional the largest size of the
//    picture's shape inside it;
//  - else the picture as it is (centred by FramePlace, cut when larger).
// Resizing is smooth; workers: kept threads (none: the resize makes its own
// for a large picture).
TScreenSize FitStill(const TBitmap32& picture, const TFitRequest& request, TBitmap32& frame,
                     TWorkerPool* workers = nullptr);

// Reads the picture file (JPEG, BMP or GIF by content; a GIF's first
// image) and fits it. Never throws: a file that cannot be read or decoded
// gives Loaded false with the reason, and frame and shown stay as they were.
TLoadOutcome LoadStillFile(const std::string& path, const TFitRequest& request, TBitmap32& frame,
                           TScreenSize& shown, TWorkerPool* workers = nullptr);
