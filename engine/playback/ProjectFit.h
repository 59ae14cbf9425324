// Fitting a loaded project to the area it is shown on, and where its frames
// go in that area.
#pragma once

#include "ScreenSize.h"

#include <cstdint>

class TProject;
class TWorkerPool;

struct TFitRequest {
    TScreenSize Area;           // the screen or window the picture is shown on
    bool Stretch = false;       // fill the area rather than keep the picture's size
    bool Proportional = false;  // keep the picture's shape when resizing
    // "DirectX": the picture is rendered at the size Quality asks for and
    // the window stretches the frames over the whole area.
    bool Rendered = false;
    int32_t Quality = -1;  // 0 1024 x 768, 1 800 x 600, 2 640 x 480, else its own size
};

// The rendered size a quality asks for; false for a value that asks for
// none (the project keeps its own size).
bool QualitySize(int32_t quality, TScreenSize& size);

// Resizes the project in place as the request says and gives the size the
// picture is shown at (the area when rendered; else the picture's size
// after any resize). A project without a picture is left as it is. The
// engine must be started again afterwards. workers: kept threads for a
// caller that fits often (none: the resize starts its own).
TScreenSize FitProject(TProject& project, const TFitRequest& request, TWorkerPool* workers = nullptr);

// Where a frame of the shown size goes in the area: centred (negative when
// it is larger, so its middle shows), or at (0, 0) when it was stretched
// without keeping its shape. Halves are cut toward zero.
struct TFramePlace {
    int X = 0;
    int Y = 0;
};
TFramePlace FramePlace(TScreenSize area, TScreenSize shown, bool stretch, bool proportional);
