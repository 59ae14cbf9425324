#include "GifColorMapper.h"

#include <algorithm>
#include <limits>

namespace {

constexpr uint32_t kCells = 32768;  // 32 x 32 x 32 blocks of 8 x 8 x 8 colours

uint32_t CellOf(TColor32 c) { return ((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31); }

int Square(int v) { return v * v; }

// The squared distance from v to the nearest and to the farthest value of
// lo .. lo + 7.
int NearSquare(int v, int lo) { return v < lo ? Square(lo - v) : v > lo + 7 ? Square(v - lo - 7) : 0; }
int FarSquare(int v, int lo) { return Square(std::max(v - lo, lo + 7 - v)); }

}  // namespace

TGifColorMapper::TGifColorMapper() : FCellGeneration(kCells, 0), FCellStart(kCells, 0), FCellCount(kCells, 0) {}

void TGifColorMapper::SetPalette(const TGifPalette& palette) {
    FCount = std::clamp(palette.Count, 1, 256);
    for (int i = 0; i < FCount; ++i) {
        const TColor32 c = palette.Colors[size_t(i)];
        FRed[i] = RedOf(c), FGreen[i] = GreenOf(c), FBlue[i] = BlueOf(c);
    }
    FCandidates.clear();
    FHasLast = false;
    if (++FGeneration == 0) {  // wrapped: every list is stale
        std::fill(FCellGeneration.begin(), FCellGeneration.end(), 0);
        FGeneration = 1;
    }
}

// The entries that can be nearest to some colour of the block: whichever
// entry is nearest to a colour of it lies no farther than the entry whose
// farthest point of the block is nearest, so every entry whose nearest
// point of the block lies beyond that is left out.
void TGifColorMapper::ListCandidates(uint32_t cell) {
    const int r0 = int(cell >> 10) << 3, g0 = int((cell >> 5) & 31) << 3, b0 = int(cell & 31) << 3;
    int bound = std::numeric_limits<int>::max();
    for (int i = 0; i < FCount; ++i)
        bound = std::min(bound, FarSquare(FRed[i], r0) + FarSquare(FGreen[i], g0) + FarSquare(FBlue[i], b0));
    FCellStart[cell] = uint32_t(FCandidates.size());
    for (int i = 0; i < FCount; ++i)
        if (NearSquare(FRed[i], r0) + NearSquare(FGreen[i], g0) + NearSquare(FBlue[i], b0) <= bound)
            FCandidates.push_back(uint8_t(i));
    FCellCount[cell] = uint16_t(FCandidates.size() - FCellStart[cell]);
    FCellGeneration[cell] = FGeneration;
}

uint8_t TGifColorMapper::Nearest(TColor32 color, uint32_t cell) const {
    const int r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
    const uint8_t* list = FCandidates.data() + FCellStart[cell];
    uint8_t best = list[0];
    int bestDistance = std::numeric_limits<int>::max();
    for (uint16_t k = 0; k < FCellCount[cell]; ++k) {
        const int i = list[k];
        const int d = Square(FRed[i] - r) + Square(FGreen[i] - g) + Square(FBlue[i] - b);
        if (d < bestDistance) bestDistance = d, best = uint8_t(i);  // the list is in index order
    }
    return best;
}

uint8_t TGifColorMapper::Map(TColor32 color) {
    color &= 0x00FFFFFFu;
    if (FHasLast && color == FLastColor) return FLastIndex;
    const uint32_t cell = CellOf(color);
    if (FCellGeneration[cell] != FGeneration) ListCandidates(cell);
    FLastColor = color;
    FLastIndex = Nearest(color, cell);
    FHasLast = true;
    return FLastIndex;
}

void TGifColorMapper::MapRow(const TColor32* src, int n, uint8_t* dst) {
    for (int x = 0; x < n; ++x) dst[x] = Map(src[x]);
}
