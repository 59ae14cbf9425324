// Scales a loaded project in place to the size it is shown at: the picture
// is resampled smoothly, the region mask is stretched without mixing its
// colours, and the wave settings measured in pixels follow the new size.
#pragma once

#include <cstdint>

class TProject;
class TWorkerPool;

// The size a Width x Height picture gets in a BoxWidth x BoxHeight box: the
// box itself, or with KeepAspect the largest size of the picture's shape
// inside it (the side that does not fill the box rounded halves to even, at
// least 1). False, sizes untouched, when either has no area.
bool FittedSize(bool KeepAspect, int32_t Width, int32_t Height, int32_t BoxWidth, int32_t BoxHeight, int& NewWidth,
                int& NewHeight);

// Scales Project's picture and mask to Width x Height or, with KeepAspect,
// to the largest size of the picture's shape inside that box, and rescales
// Amplitude, Distortion and the saved speeds. A project without a picture,
// or a box without area, is left as it is. Restart the engine afterwards.
// A large picture is resized on worker threads started for the call.
void ResizeProject(bool KeepAspect, TProject& Project, int32_t Width, int32_t Height);

// The same on the caller's workers, kept between resizes by a caller that
// resizes often (the player, at every project it loads). One resize at a
// time may use them.
void ResizeProject(bool KeepAspect, TProject& Project, int32_t Width, int32_t Height, TWorkerPool& Workers);
