#include "GifAnimationReader.h"

#include "GifDecoder.h"
#include "PictureLimits.h"
#include "PictureLoader.h"

#include <algorithm>

namespace {

// The image's rectangle clipped to the canvas.
TRect ClippedRect(const TGifImage& image, const TBitmap32& canvas) {
    const int64_t right = int64_t(image.Left) + image.Width, bottom = int64_t(image.Top) + image.Height;
    TRect r;
    r.Left = int(std::clamp<int64_t>(image.Left, 0, canvas.Width()));
    r.Top = int(std::clamp<int64_t>(image.Top, 0, canvas.Height()));
    r.Right = int(std::clamp<int64_t>(right, r.Left, canvas.Width()));
    r.Bottom = int(std::clamp<int64_t>(bottom, r.Top, canvas.Height()));
    return r;
}

void CopyRect(const TBitmap32& src, TBitmap32& dst, const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y)
        std::copy(src.ScanLine(y) + r.Left, src.ScanLine(y) + r.Right, dst.ScanLine(y) + r.Left);
}

void Decode(const uint8_t* data, size_t size, TGifAnimation& out) {
    TGifDecoder decoder(data, size);
    TGifImage image;
    if (!decoder.NextImage(image)) throw EPictureFormatError("GIF file: no image");

    int64_t screenW = decoder.ScreenWidth(), screenH = decoder.ScreenHeight();
    if (screenW <= 0 || screenH <= 0) {  // a broken screen size: take the first image's extent
        screenW = int64_t(image.Left) + image.Width;
        screenH = int64_t(image.Top) + image.Height;
    }
    if (!PictureSizeAllowed(screenW, screenH)) throw EPictureFormatError("GIF file: picture too large");
    out.Width = int(screenW);
    out.Height = int(screenH);

    const int64_t screenPixels = screenW * screenH;
    TBitmap32 canvas(out.Width, out.Height);  // transparent
    TBitmap32 saved;                          // the canvas before an image that restores it
    do {
        const int64_t frames = int64_t(out.Frames.size()) + 1;
        if (frames > kMaxGifFrames || frames * screenPixels > MaxPicturePixels())
            throw EPictureFormatError("GIF file: animation too large");
        const TRect r = ClippedRect(image, canvas);
        if (image.Disposal == TGifDisposal::Previous) {
            if (saved.Width() != canvas.Width() || saved.Height() != canvas.Height())
                saved.SetSizeForOverwrite(canvas.Width(), canvas.Height());
            CopyRect(canvas, saved, r);
        }
        DrawGifImage(image, canvas);

        TGifAnimationFrame& frame = out.Frames.emplace_back();
        frame.Picture.Assign(canvas);
        frame.DelayCs = image.DelayCs;

        if (image.Disposal == TGifDisposal::Background) canvas.FillRect(r, 0);
        else if (image.Disposal == TGifDisposal::Previous) CopyRect(saved, canvas, r);
    } while (decoder.NextImage(image));
    out.LoopCount = decoder.LoopCount();
}

}  // namespace

void DecodeGifAnimation(const uint8_t* data, size_t size, TGifAnimation& out) {
    out = TGifAnimation();
    try {
        Decode(data, size, out);
    } catch (...) {
        out = TGifAnimation();
        throw;
    }
}

void LoadGifAnimation(const std::string& path, TGifAnimation& out) {
    out = TGifAnimation();
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    DecodeGifAnimation(bytes.data(), bytes.size(), out);
}
