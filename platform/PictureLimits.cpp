/*
 * Keeps the process-wide picture limit, the pixel memory budget and the count of bytes in use,
 * with a further limit for each thread. PictureSizeAllowed weighs a size against all of them but
 * reserves nothing; memory is recorded separately through CountPixelBytes. The atomics use relaxed
 * order because they guard no other data.
 */
#include "PictureLimits.h"

#include <atomic>

#include <algorithm>
#include <cstdint>

namespace {
std::atomic<int64_t> GMaxPicturePixels{kDefaultMaxPicturePixels};
std::atomic<int64_t> GPixelBudgetBytes{kDefaultPixelBudgetBytes};
std::atomic<int64_t> GPixelBytesInUse{0};
// The limit of the calling thread's innermost TPictureLimitScope.
thread_local int64_t GThreadMaxPicturePixels = INT64_MAX;
}  // namespace

int64_t MaxPicturePixels() {
    return std::min(GMaxPicturePixels.load(std::memory_order_relaxed), GThreadMaxPicturePixels);
}

TPictureLimitScope::TPictureLimitScope(int64_t maxPixels) : FOuter(GThreadMaxPicturePixels) {
    // An inner scope can lower the limit but not raise it: 500 inside 100 stays 100. A negative
    // limit becomes 0.
    GThreadMaxPicturePixels = std::min(FOuter, std::max<int64_t>(maxPixels, 0));
}

// Writes back the value saved at the start, so scopes must end in reverse order, on the thread
// that opened them.
TPictureLimitScope::~TPictureLimitScope() { GThreadMaxPicturePixels = FOuter; }

void SetMaxPicturePixels(int64_t pixels) { GMaxPicturePixels.store(pixels < 0 ? 0 : pixels, std::memory_order_relaxed); }

int64_t PixelBudgetBytes() { return GPixelBudgetBytes.load(std::memory_order_relaxed); }

void SetPixelBudgetBytes(int64_t bytes) { GPixelBudgetBytes.store(std::max<int64_t>(bytes, 0), std::memory_order_relaxed); }

int64_t PixelBytesInUse() { return GPixelBytesInUse.load(std::memory_order_relaxed); }

void CountPixelBytes(int64_t delta) { GPixelBytesInUse.fetch_add(delta, std::memory_order_relaxed); }

bool PictureSizeAllowed(int64_t width, int64_t height) {
    // Bounding the sides first keeps the products below within 64 bits.
    if (width < 0 || height < 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
    const int64_t pixels = width * height;
    return pixels <= MaxPicturePixels() && pixels * 4 <= PixelBudgetBytes() - PixelBytesInUse();
}

bool PictureDataCanHold(int64_t width, int64_t height, uint64_t dataBytes, int64_t pixelsPerByte) {
    if (width <= 0 || height <= 0) return true;
    const int64_t pixels = width * height;  // both sides fit 32 bits: no overflow
    if (pixels <= kPixelsAnyDataMayHold) return true;
    // Dividing avoids the overflow that dataBytes * pixelsPerByte could have. 5000 x 1000 pixels
    // at 1000 a byte need 5000 bytes.
    return uint64_t(pixels) / uint64_t(std::max<int64_t>(pixelsPerByte, 1)) <= dataBytes;
}
