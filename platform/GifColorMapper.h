// Nearest-colour mapping onto a GIF palette, without dithering: each pixel
// takes the palette entry at the smallest squared RGB distance (the lowest
// index among equals); the fourth byte is ignored. The search is exact but
// looks only at the entries that can be nearest somewhere in the pixel's
// 8 x 8 x 8 block of colours, listed the first time the block is met.
#pragma once

#include "GifPalette.h"
#include "TBitmap32.h"

#include <cstdint>
#include <vector>

class TGifColorMapper {
public:
    TGifColorMapper();
    // Maps onto this palette from now on (Count at least 1).
    void SetPalette(const TGifPalette& palette);

    uint8_t Map(TColor32 color);
    // n pixels of a row into n indexes.
    void MapRow(const TColor32* src, int n, uint8_t* dst);

private:
    void ListCandidates(uint32_t cell);
    uint8_t Nearest(TColor32 color, uint32_t cell) const;

    int FCount = 0;
    int FRed[256] = {}, FGreen[256] = {}, FBlue[256] = {};
    uint32_t FGeneration = 0;
    std::vector<uint32_t> FCellGeneration;  // the palette a block's list was made for
    std::vector<uint32_t> FCellStart;       // where its list starts in FCandidates
    std::vector<uint16_t> FCellCount;
    std::vector<uint8_t> FCandidates;
    TColor32 FLastColor = 0;
    uint8_t FLastIndex = 0;
    bool FHasLast = false;
};
