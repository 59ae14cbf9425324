// Two bitmap helpers: a frame saved as a bitmap file and made the desktop
// wallpaper, and setting a bitmap's size and pixel format in one call.
#pragma once

#include "TBitmap32.h"
#include "Wallpaper.h"

#include <cstdint>
#include <string>

// Pixel formats a caller may ask for; every bitmap here holds 32-bit pixels,
// so a 24-bit bitmap is kept as 32-bit pixels too.
enum TPixelFormat { pf24bit, pf32bit };

// Writes Bitmap to FileName as a Windows bitmap file (a failure to write
// raises EInOutError) and makes that file the desktop wallpaper where the
// desktop has a known command. Not being able to set it is no error; the
// result says whether the desktop took it.
TWallpaperResult SaveAsWallpaper(const TBitmap32& Bitmap, const std::string& FileName);

// Width, then height, then pixel format. The pixels of the old size that
// fit keep their place; new pixels are black.
void SetBitmapFormat(TBitmap32& Bitmap, int32_t Width, int32_t Height, TPixelFormat PixelFormat);
