// GIF pictures through giflib: the first frame, drawn at its place on the
// logical screen. The screen starts as the background colour of the global
// colour map (black without one); the frame's transparent pixels leave it
// as it is.
#include "PictureLoader.h"

#include "GifDecoder.h"
#include "PictureLimits.h"

#include <cstdint>

void DecodeGif(const uint8_t* data, size_t size, TBitmap32& out) {
    out.SetSize(0, 0);
    TGifDecoder decoder(data, size);
    TGifImage image;
    if (!decoder.NextImage(image)) throw EPictureFormatError("GIF file: no image");

    int64_t screenW = decoder.ScreenWidth(), screenH = decoder.ScreenHeight();
    if (screenW <= 0 || screenH <= 0) {  // a broken screen size: take the frame's extent
        screenW = int64_t(image.Left) + image.Width;
        screenH = int64_t(image.Top) + image.Height;
    }
    RequirePictureSizeAllowed("GIF file", screenW, screenH);
    RequirePictureDataHolds("GIF file", screenW, screenH, decoder.DataSize(), kLzwPixelsPerByte);

    TBitmap32 canvas(static_cast<int>(screenW), static_cast<int>(screenH));
    canvas.Clear(decoder.Background());
    DrawGifImage(image, canvas);
    out = std::move(canvas);
}
