// Shared set-up of the fuzz targets: a lower picture limit so that a forged
// size costs little memory and time per input (the limit itself is what is
// tested: nothing larger may ever be allocated).
#pragma once

#include "PictureLimits.h"

inline void FuzzSetUp(int64_t maxPixels = int64_t(1) << 20) {
    static const bool done = [maxPixels] {
        SetMaxPicturePixels(maxPixels);
        return true;
    }();
    (void)done;
}
