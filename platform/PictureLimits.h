// The largest picture any reader of the system accepts, and the one budget
// of picture memory for the whole program. Pictures and masks come from
// outside (project files, picture files, packages), so a size read from a
// header is checked against both, and against what the file's data can
// hold, before any pixel buffer is allocated: a forged header never makes a
// huge allocation, and neither do many of them at once.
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

// The program's budget of pixel memory: every pixel buffer (TBitmap32 and
// whatever else takes its memory from PixelAllocator) counts against it
// while it lives. 4 GiB: the largest picture accepted (1 GiB) with the
// copies a window keeps of it (mask, fitted picture, frame buffers) fits,
// while a program that holds more than that on a desktop machine would be
// swapping or ended by the system.
inline constexpr int64_t kDefaultPixelBudgetBytes = int64_t(4) << 30;
int64_t PixelBudgetBytes();
// Tests and fuzz targets may set another budget for the process.
void SetPixelBudgetBytes(int64_t bytes);
// Pixel memory allocated now, and the allocator's record of it.
int64_t PixelBytesInUse();
void CountPixelBytes(int64_t delta);

// True when a width x height picture may be allocated: both sides at least 0,
// each at most kMaxPictureSide, the pixel count at most MaxPicturePixels(),
// and its 4 bytes a pixel within what is left of the program's budget.
bool PictureSizeAllowed(int64_t width, int64_t height);

// A picture of at most this many pixels (4 Mpixels, 16 MB) is accepted
// whatever its data holds; a larger one only when its data can describe it.
inline constexpr int64_t kPixelsAnyDataMayHold = int64_t(1) << 22;
// True when dataBytes bytes of a format whose densest coding describes at
// most pixelsPerByte pixels a byte can hold a width x height picture (or the
// picture is small, above). A larger header is damaged or forged.
bool PictureDataCanHold(int64_t width, int64_t height, uint64_t dataBytes, int64_t pixelsPerByte);
