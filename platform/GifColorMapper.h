// Nearest-colour mapping onto a GIF palette, without dithering: each pixel
// takes the palette entry at the smallest squared RGB distance (the lowest
// index among equals); the fourth byte is ignored.
//
// The search is exact but short: colours are grouped in cubes, and a cube
// lists the entries that can be nearest to some colour inside it (made the
// first time a pixel falls in it). Cubes of 8 x 8 x 8 colours pick from the
// whole palette, cubes of 4 x 4 x 4 from the list of the larger cube they
// lie in, and a pixel compares only the entries of its small cube. The
// answers for recent colours are kept in a small hash table.
#pragma once

#include "GifPalette.h"
#include "TBitmap32.h"

#include <cstdint>
#include <vector>

class TGifColorMapper {
public:
    TGifColorMapper();  // onto the 20 system colours
    // Maps onto this palette from now on (Count at least 1).
    void SetPalette(const TGifPalette& palette);

    uint8_t Map(TColor32 color);
    // n pixels of a row into n indexes.
    void MapRow(const TColor32* src, int n, uint8_t* dst);

private:
    // The candidate lists of one size of cube, valid for one palette.
    struct TCubeLists {
        explicit TCubeLists(int bits);
        int Bits;                         // bits per channel that name a cube
        std::vector<uint32_t> Generation;  // the palette a cube's list was made for
        std::vector<uint32_t> Start;       // where its list starts in Entries
        std::vector<uint16_t> Count;
        std::vector<uint32_t> Entries;     // index << 24 | red << 16 | green << 8 | blue
        uint32_t CubeOf(TColor32 c) const;
        // Lists the cube's candidates among n entries.
        void Make(uint32_t cube, const uint32_t* from, int n, uint32_t generation);
    };
    const uint32_t* SmallCubeList(uint32_t cube, int& n);

    std::vector<uint32_t> FPalette;  // the entries, as in the lists
    uint32_t FGeneration = 0;
    // Colours met lately, hashed: generation << 32 | colour << 8 | index.
    std::vector<uint64_t> FRecent;
    TCubeLists FLarge{5}, FSmall{6};
};
