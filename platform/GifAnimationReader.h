// Animated GIF files: every frame composed on the logical screen as a viewer
// shows it, each image drawn over what the images before it left according
// to their disposal, with its delay. The screen starts transparent: pixels
// no image has drawn (or that a disposal cleared) are 0, drawn pixels are
// opaque (fourth byte 0xFF).
//
// A GIF is outside input: the screen and each image must fit the picture
// limit (PictureLimits.h), and so must all composed frames together (frames
// x screen pixels); a file of more than kMaxGifFrames images is refused too.
#pragma once

#include "TBitmap32.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kMaxGifFrames = 65536;

struct TGifAnimationFrame {
    TBitmap32 Picture;  // the whole screen after this image was drawn
    int DelayCs = 0;    // how long it shows, in hundredths of a second
};

struct TGifAnimation {
    int Width = 0, Height = 0;  // the logical screen
    int LoopCount = -1;         // 0 loops for ever; -1: the file has no loop extension (plays once)
    std::vector<TGifAnimationFrame> Frames;
};

// Decodes every frame. EPictureFormatError when the data is no intact GIF or
// is too large; out is then empty.
void DecodeGifAnimation(const uint8_t* data, size_t size, TGifAnimation& out);
// The same for a file; EInOutError when it cannot be read.
void LoadGifAnimation(const std::string& path, TGifAnimation& out);
