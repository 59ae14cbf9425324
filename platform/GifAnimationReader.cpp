/*
 * Builds the full picture of every frame of a GIF from the partial images its decoder delivers.
 * Decode copies the previous frame, undoes that frame's image as its disposal asks, then draws the
 * new image on top. The disposal, its rectangle and any saved pixels are therefore carried from
 * one round of the loop to the next. The public functions make sure that a failure leaves the
 * caller an empty animation.
 */
#include "GifAnimationReader.h"

#include "GifDecoder.h"
#include "PictureLimits.h"
#include "PictureLoader.h"

#include <algorithm>

namespace {

// The image's rectangle clipped to the canvas.
TRect ClippedRect(const TGifImage& image, const TBitmap32& canvas) {
    // Summed in 64 bits, so that a large offset plus a large size cannot overflow int.
    const int64_t right = int64_t(image.Left) + image.Width, bottom = int64_t(image.Top) + image.Height;
    TRect r;
    r.Left = int(std::clamp<int64_t>(image.Left, 0, canvas.Width()));
    r.Top = int(std::clamp<int64_t>(image.Top, 0, canvas.Height()));
    // The lower bound is r.Left, so the width never goes negative: on a canvas 100 wide, an image
    // at 120 gives Left 100 and Right 100, an empty rectangle.
    r.Right = int(std::clamp<int64_t>(right, r.Left, canvas.Width()));
    r.Bottom = int(std::clamp<int64_t>(bottom, r.Top, canvas.Height()));
    return r;
}

// The pixels of r in bmp, row after row, and back.
void SaveRect(const TBitmap32& bmp, const TRect& r, std::vector<TColor32>& out) {
    out.clear();
    for (int y = r.Top; y < r.Bottom; ++y) out.insert(out.end(), bmp.ScanLine(y) + r.Left, bmp.ScanLine(y) + r.Right);
}

// r must be the rectangle the pixels were saved with, as saved holds no size of its own.
void RestoreRect(const std::vector<TColor32>& saved, const TRect& r, TBitmap32& bmp) {
    const TColor32* src = saved.data();
    for (int y = r.Top; y < r.Bottom; ++y, src += r.Width()) std::copy(src, src + r.Width(), bmp.ScanLine(y) + r.Left);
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
    RequirePictureDataHolds("GIF file", screenW, screenH, decoder.DataSize(), kLzwPixelsPerByte);
    out.Width = int(screenW);
    out.Height = int(screenH);

    // Each frame starts as the one before, once that one's image has been
    // disposed of; the first starts transparent.
    TGifDisposal disposal = TGifDisposal::None;
    TRect disposed;
    std::vector<TColor32> beforeImage;  // what an image that restores its rectangle drew over
    do {
        // Counts the frame about to be added, so the limits are checked before its picture takes
        // memory.
        const int64_t frames = int64_t(out.Frames.size()) + 1;
        if (frames > kMaxGifFrames || frames * screenW * screenH > MaxPicturePixels())
            throw EPictureFormatError("GIF file: animation too large");
        TGifAnimationFrame& frame = out.Frames.emplace_back();
        if (out.Frames.size() == 1) {
            frame.Picture.SetSize(out.Width, out.Height);
        } else {
            // The previous frame is found by index after emplace_back, because growing the vector
            // may move its elements; size() - 2 is the one before the new frame.
            frame.Picture.Assign(out.Frames[out.Frames.size() - 2].Picture);
            if (disposal == TGifDisposal::Background) frame.Picture.FillRect(disposed, 0);
            else if (disposal == TGifDisposal::Previous) RestoreRect(beforeImage, disposed, frame.Picture);
        }
        // Kept for the next round, since NextImage overwrites image before the disposal is carried
        // out.
        disposal = image.Disposal;
        disposed = ClippedRect(image, frame.Picture);
        // Must come before the drawing, while the rectangle still shows what the image will cover.
        if (disposal == TGifDisposal::Previous) SaveRect(frame.Picture, disposed, beforeImage);
        DrawGifImage(image, frame.Picture);
        frame.DelayCs = image.DelayCs;
    } while (decoder.NextImage(image));
    out.LoopCount = decoder.LoopCount();
}

}  // namespace

void DecodeGifAnimation(const uint8_t* data, size_t size, TGifAnimation& out) {
    out = TGifAnimation();
    try {
        // Decode fills out as it goes, so an error in a later image would leave the earlier frames
        // behind; the handler clears them and passes the exception on.
        Decode(data, size, out);
    } catch (...) {
        out = TGifAnimation();
        throw;
    }
}

void LoadGifAnimation(const std::string& path, TGifAnimation& out) {
    // Cleared before the file is read, so a failed read does not leave an earlier animation in
    // out.
    out = TGifAnimation();
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    DecodeGifAnimation(bytes.data(), bytes.size(), out);
}
