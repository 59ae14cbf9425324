// Colour reduction for GIF frames: the 20 system colours, then the colours
// that serve one area of a frame best. When the area holds no more than 236
// colours besides the system ones, those colours are taken exactly; else a
// median cut of the area's colour histogram (5 bits per channel) gives 236
// boxes, each represented by the mean of the pixels in it. The fourth byte
// of the pixels is ignored.
#pragma once

#include "GifPalette.h"
#include "TBitmap32.h"

#include <cstdint>
#include <vector>

class TGifQuantizer {
public:
    TGifQuantizer();
    // The palette for area (clipped to the frame). The reference stays valid
    // until the next call.
    const TGifPalette& BuildPalette(const TBitmap32& frame, const TRect& area);

private:
    struct TCell {
        uint32_t Count = 0;
        uint64_t Red = 0, Green = 0, Blue = 0;
    };
    bool TakeExactColors(const TBitmap32& frame, const TRect& area);
    void MedianCut(const TBitmap32& frame, const TRect& area);

    TGifPalette FPalette;
    std::vector<uint32_t> FSeen;     // open-addressing set of the exact colours
    std::vector<TCell> FCells;       // the histogram, all zero between calls
    std::vector<uint16_t> FOccupied; // the histogram cells in use
};
