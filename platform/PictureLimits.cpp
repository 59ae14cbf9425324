#include "PictureLimits.h"

#include <atomic>

namespace {
std::atomic<int64_t> GMaxPicturePixels{kDefaultMaxPicturePixels};
}

int64_t MaxPicturePixels() { return GMaxPicturePixels.load(std::memory_order_relaxed); }

void SetMaxPicturePixels(int64_t pixels) { GMaxPicturePixels.store(pixels < 0 ? 0 : pixels, std::memory_order_relaxed); }

bool PictureSizeAllowed(int64_t width, int64_t height) {
    if (width < 0 || height < 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
    return width * height <= MaxPicturePixels();
}
