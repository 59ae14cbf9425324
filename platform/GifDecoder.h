// The records of a GIF file in memory, one image at a time: the logical
// screen, the looping extension, and each image with the graphic control
// extension before it, its colours and its pixel indices (rows in display
// order, interlaced images already put in order). The still picture reader
// and the animation reader are built on it. Damaged data and sizes beyond
// the picture limit raise EPictureFormatError.
#pragma once

#include "GifHandles.h"
#include "TBitmap32.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// How an image leaves the screen before the next one is drawn.
enum class TGifDisposal {
    None,        // not specified: left as drawn
    Keep,        // left as drawn
    Background,  // its rectangle cleared
    Previous,    // its rectangle restored to what it was before it was drawn
};

struct TGifImage {
    int Left = 0, Top = 0, Width = 0, Height = 0;  // on the logical screen (may reach past it)
    std::array<TColor32, 256> Palette{};           // opaque colours; entries past the map are opaque black
    int Transparent = -1;                          // the transparent index, -1 for none
    TGifDisposal Disposal = TGifDisposal::None;
    int DelayCs = 0;               // hundredths of a second
    std::vector<uint8_t> Indices;  // Width x Height, top row first
};

// Draws the image's pixels at their place on the canvas, clipped to it;
// transparent pixels leave the canvas as it is.
void DrawGifImage(const TGifImage& image, TBitmap32& canvas);

// The densest GIF data: one LZW code of 12 bits stands for at most 4096
// pixels.
inline constexpr int64_t kLzwPixelsPerByte = 4096 * 8 / 12;

class TGifDecoder {
public:
    // Reads the header and the logical screen; the data must outlive the decoder.
    TGifDecoder(const uint8_t* data, size_t size);
    TGifDecoder(const TGifDecoder&) = delete;
    TGifDecoder& operator=(const TGifDecoder&) = delete;

    // The screen size as the file gives it (0 or less when the file's is broken).
    int ScreenWidth() const;
    int ScreenHeight() const;
    // The background colour of the global colour map, opaque black without one.
    TColor32 Background() const;
    // The size of the whole file's data.
    size_t DataSize() const { return FReader.Size; }
    // The NETSCAPE2.0 (or ANIMEXTS1.0) loop count read so far: 0 loops for
    // ever, -1 when the file has none.
    int LoopCount() const { return FLoopCount; }

    // The next image, false at the end of the file. The file's trailer may be
    // missing after a complete image. Each image must fit the picture limit.
    bool NextImage(TGifImage& image);

private:
    struct TReader {
        const uint8_t* Data;
        size_t Size;
        size_t Pos;
    };
    static int Read(GifFileType* gif, GifByteType* buf, int n);
    [[noreturn]] void Fail() const;
    void ReadExtension();
    void ReadImage(TGifImage& image);

    TReader FReader;
    TGifDecoderHandle FGif;
    int FLoopCount = -1;
    int FImages = 0;
    GraphicsControlBlock FControl{};
    bool FHasControl = false;
};
