#include "PictureLimits.h"

#include <atomic>

#include <algorithm>
#include <cstdint>

namespace {
std::atomic<int64_t> GMaxPicturePixels{kDefaultMaxPicturePixels};
// The limit of the calling thread's innermost TPictureLimitScope.
thread_local int64_t GThreadMaxPicturePixels = INT64_MAX;
}  // namespace

int64_t MaxPicturePixels() {
    return std::min(GMaxPicturePixels.load(std::memory_order_relaxed), GThreadMaxPicturePixels);
}

TPictureLimitScope::TPictureLimitScope(int64_t maxPixels) : FOuter(GThreadMaxPicturePixels) {
    GThreadMaxPicturePixels = std::min(FOuter, std::max<int64_t>(maxPixels, 0));
}

TPictureLimitScope::~TPictureLimitScope() { GThreadMaxPicturePixels = FOuter; }

void SetMaxPicturePixels(int64_t pixels) { GMaxPicturePixels.store(pixels < 0 ? 0 : pixels, std::memory_order_relaxed); }

bool PictureSizeAllowed(int64_t width, int64_t height) {
    if (width < 0 || height < 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
    return width * height <= MaxPicturePixels();
}
