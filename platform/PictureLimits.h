// The largest picture any reader of the system accepts. Pictures and masks
// come from outside (project files, picture files, packages), so a size read
// from a header is checked against this limit before any pixel buffer is
// allocated: a forged header never makes a huge allocation.
#pragma once

#include <cstdint>

// Default: 2^28 pixels (16384 x 16384), one side at most 65535.
inline constexpr int64_t kDefaultMaxPicturePixels = int64_t(1) << 28;
inline constexpr int32_t kMaxPictureSide = 65535;

// The limit in force on the calling thread. Tests and fuzz targets may
// lower it for the process; every reader (JPEG, BMP, GIF, mask decoder,
// project file reader) consults it.
int64_t MaxPicturePixels();
void SetMaxPicturePixels(int64_t pixels);

// Lowers the limit on the calling thread while it lives, for readers of
// pictures that must fit a smaller budget: the lower of the process's limit
// and the scope's holds. Scopes nest.
class TPictureLimitScope {
public:
    explicit TPictureLimitScope(int64_t maxPixels);
    ~TPictureLimitScope();
    TPictureLimitScope(const TPictureLimitScope&) = delete;
    TPictureLimitScope& operator=(const TPictureLimitScope&) = delete;

private:
    int64_t FOuter;
};

// True when a width x height picture may be allocated: both sides at least 0,
// each at most kMaxPictureSide, the pixel count at most MaxPicturePixels().
bool PictureSizeAllowed(int64_t width, int64_t height);
