// Animated GIF files: every frame composed, within the picture limit.
#include "Errors.h"
#include "FuzzCommon.h"
#include "GifAnimationReader.h"
#include "PictureLoader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    TGifAnimation anim;
    try {
        DecodeGifAnimation(data, size, anim);
    } catch (const EPictureFormatError&) {
        // A failed decode must leave nothing behind, even if some frames were composed before the
        // error.
        if (!anim.Frames.empty() || anim.Width != 0) std::abort();
        return 0;
    }
    if (anim.Frames.empty() || int64_t(anim.Frames.size()) > kMaxGifFrames) std::abort();
    // The limit covers the sum of all frames: at 1048576 pixels, four frames of 512 x 512 just fit
    // and a fifth is too many.
    int64_t pixels = 0;
    for (const TGifAnimationFrame& f : anim.Frames) {
        if (f.Picture.Width() != anim.Width || f.Picture.Height() != anim.Height) std::abort();
        pixels += int64_t(f.Picture.Width()) * f.Picture.Height();
    }
    if (pixels > MaxPicturePixels()) std::abort();
    return 0;
}
