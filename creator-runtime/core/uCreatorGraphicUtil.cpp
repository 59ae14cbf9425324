/*
 * Blends two colours, and resamples, greys and re-encodes pictures held as 32-bit bitmaps. The
 * resizing routines take their output size from the destination bitmap, so a caller must size it
 * first. The JPEG writer loads, resizes and encodes completely in memory before it touches the
 * target.
 */
#include "uCreatorGraphicUtil.h"

#include "Errors.h"
#include "FileUtil.h"
#include "Jpeg.h"
#include "PictureLimits.h"
#include "PictureLoader.h"
#include "Resample.h"

#include <algorithm>

int64_t BlendChannel(int a, int b, int32_t p) {
    // 64-bit: p may be any 32-bit percentage.
    return 255 - ((int64_t(255 - a) * p + int64_t(255 - b) * 100) / 100);
}

TColor BlendColor(TColor c1, TColor c2, int32_t p) {
    const TColor a = ColorToRGB(c1), b = ColorToRGB(c2);
    const auto channel = [p](uint8_t x, uint8_t y) {
        // Clamped while still 64-bit; narrowed first, -27 would wrap to 229 instead of becoming 0.
        return uint8_t(std::clamp<int64_t>(BlendChannel(x, y, p), 0, 255));
    };
    return RGBColor(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
                    channel(GetBValue(a), GetBValue(b)));
}

void SmoothResize(const TBitmap32& source, TBitmap32& destination) {
    if (source.Empty() || destination.Empty()) return;
    SmoothResample(source, destination);
}

void DesaturateBitmap(TBitmap32& bitmap) {
    for (int y = 0; y < bitmap.Height(); ++y) {
        TColor32* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TColor32 c = row[x];
            // The sum reaches 765, so it is divided before narrowing: (255, 0, 0) becomes 85.
            const uint8_t grey = uint8_t((RedOf(c) + GreenOf(c) + BlueOf(c)) / 3);
            row[x] = Color32(grey, grey, grey, AlphaOf(c));
        }
    }
}

void SaveResizedJpeg(const std::string& source, const std::string& target, int width, int height) {
    if (width <= 0 || height <= 0 || !PictureSizeAllowed(width, height))
        throw EOrvaneError("A picture cannot be made " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels.");
    TBitmap32 picture;
    LoadPictureFile(source, picture);
    TBitmap32 resized(width, height);
    SmoothResize(picture, resized);
    const std::vector<uint8_t> jpeg = EncodeJpeg(resized, kResizedJpegQuality);
    WriteFileAtomic(target, std::string(jpeg.begin(), jpeg.end()));
}

void StretchBitmap32(const TBitmap32& source, TBitmap32& destination) { SmoothResize(source, destination); }
