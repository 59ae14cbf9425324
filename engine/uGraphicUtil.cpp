/*
 * Writes a bitmap file and hands it to the desktop, and resizes a bitmap by copying it onto a
 * fresh one.
 */
#include "uGraphicUtil.h"

#include "PictureLoader.h"

#include <filesystem>
#include <system_error>
#include <utility>

TWallpaperResult SaveAsWallpaper(const TBitmap32& Bitmap, const std::string& FileName) {
    SaveBmpFile(Bitmap, FileName);
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(FileName, ec);
    // If no absolute path can be formed, the name goes on as given.
    return SetDesktopWallpaper(ec ? FileName : absolute.string());
}

void SetBitmapFormat(TBitmap32& Bitmap, int32_t Width, int32_t Height, TPixelFormat) {
    if (Bitmap.Width() == Width && Bitmap.Height() == Height) return;
    TBitmap32 resized(Width, Height);
    Bitmap.DrawTo(resized, 0, 0);
    Bitmap = std::move(resized);
}
