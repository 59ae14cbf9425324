// The largest picture any reader of the system accepts. Pictures and masks
// come from outside (project files, picture files, packages), so a size read
// from a header is checked against this limit before any pixel buffer is
// allocated: a forged header never makes a huge allocation.
#pragma once

#include <cstdint>

// Default: 2^28 pixels (16384 x 16384), one side at most 65535.
inline constexpr int64_t kDefaultMaxPicturePixels = int64_t(1) << 28;
inline constexpr int32_t kMaxPictureSide = 65535;

// The limit in force. Tests and fuzz targets may lower it; every reader
// (JPEG, BMP, GIF, mask decoder, project file reader) consults it.
int64_t MaxPicturePixels();
void SetMaxPicturePixels(int64_t pixels);

// True when a width x height picture may be allocated: both sides at least 0,
// each at most kMaxPictureSide, the pixel count at most MaxPicturePixels().
bool PictureSizeAllowed(int64_t width, int64_t height);
