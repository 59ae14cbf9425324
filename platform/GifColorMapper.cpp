#include "GifColorMapper.h"

#include <algorithm>
#include <limits>

namespace {

int Square(int v) { return v * v; }

// The squared distance from v to the nearest and to the farthest value of
// lo .. hi.
int NearSquare(int v, int lo, int hi) { return v < lo ? Square(lo - v) : v > hi ? Square(v - hi) : 0; }
int FarSquare(int v, int lo, int hi) { return Square(std::max(v - lo, hi - v)); }

uint32_t Entry(int index, TColor32 c) { return uint32_t(index) << 24 | (c & 0x00FFFFFFu); }

}  // namespace

TGifColorMapper::TCubeLists::TCubeLists(int bits)
    : Bits(bits), Generation(size_t(1) << (3 * bits), 0), Start(Generation.size(), 0), Count(Generation.size(), 0) {}

uint32_t TGifColorMapper::TCubeLists::CubeOf(TColor32 c) const {
    const int shift = 8 - Bits;
    return uint32_t(RedOf(c) >> shift) << (2 * Bits) | uint32_t(GreenOf(c) >> shift) << Bits | uint32_t(BlueOf(c) >> shift);
}

// Whichever entry is nearest to a colour of the cube lies no farther from it
// than the entry whose farthest point of the cube is nearest; every entry
// whose nearest point of the cube lies beyond that distance is left out.
void TGifColorMapper::TCubeLists::Make(uint32_t cube, const uint32_t* from, int n, uint32_t generation) {
    const int side = 1 << (8 - Bits), mask = (1 << Bits) - 1;
    const int r0 = int(cube >> (2 * Bits)) * side, g0 = int((cube >> Bits) & uint32_t(mask)) * side,
              b0 = int(cube & uint32_t(mask)) * side;
    const int r1 = r0 + side - 1, g1 = g0 + side - 1, b1 = b0 + side - 1;
    int bound = std::numeric_limits<int>::max();
    for (int k = 0; k < n; ++k) {
        const uint32_t e = from[k];
        bound = std::min(bound, FarSquare(RedOf(e), r0, r1) + FarSquare(GreenOf(e), g0, g1) + FarSquare(BlueOf(e), b0, b1));
    }
    Start[cube] = uint32_t(Entries.size());
    for (int k = 0; k < n; ++k) {
        const uint32_t e = from[k];
        if (NearSquare(RedOf(e), r0, r1) + NearSquare(GreenOf(e), g0, g1) + NearSquare(BlueOf(e), b0, b1) <= bound)
            Entries.push_back(e);
    }
    Count[cube] = uint16_t(Entries.size() - Start[cube]);
    Generation[cube] = generation;
}

constexpr int kRecentBits = 16;

TGifColorMapper::TGifColorMapper() : FRecent(size_t(1) << kRecentBits, 0) {
    TGifPalette system;
    std::copy(kGifSystemColors.begin(), kGifSystemColors.end(), system.Colors.begin());
    system.Count = kGifSystemColorCount;
    SetPalette(system);
}

void TGifColorMapper::SetPalette(const TGifPalette& palette) {
    const int count = std::clamp(palette.Count, 1, 256);
    FPalette.clear();
    for (int i = 0; i < count; ++i) FPalette.push_back(Entry(i, palette.Colors[size_t(i)]));
    FLarge.Entries.clear();
    FSmall.Entries.clear();
    if (++FGeneration == 0) {  // wrapped: every list is stale
        std::fill(FLarge.Generation.begin(), FLarge.Generation.end(), 0);
        std::fill(FSmall.Generation.begin(), FSmall.Generation.end(), 0);
        std::fill(FRecent.begin(), FRecent.end(), 0);
        FGeneration = 1;
    }
}

const uint32_t* TGifColorMapper::SmallCubeList(uint32_t cube, int& n) {
    if (FSmall.Generation[cube] != FGeneration) {
        // The large cube holding it: one bit less of each channel.
        const uint32_t large = (cube >> 13 & 31) << 10 | (cube >> 7 & 31) << 5 | (cube >> 1 & 31);
        if (FLarge.Generation[large] != FGeneration) FLarge.Make(large, FPalette.data(), int(FPalette.size()), FGeneration);
        FSmall.Make(cube, FLarge.Entries.data() + FLarge.Start[large], FLarge.Count[large], FGeneration);
    }
    n = FSmall.Count[cube];
    return FSmall.Entries.data() + FSmall.Start[cube];
}

uint8_t TGifColorMapper::Map(TColor32 color) {
    color &= 0x00FFFFFFu;
    const uint64_t tag = uint64_t(FGeneration) << 32 | uint64_t(color) << 8;
    uint64_t& recent = FRecent[(color * 2654435761u) >> (32 - kRecentBits)];
    if ((recent & ~uint64_t(0xFF)) == tag) return uint8_t(recent);
    int n = 0;
    const uint32_t* list = SmallCubeList(FSmall.CubeOf(color), n);
    const int r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
    // The smallest distance << 8 | index: the nearest entry, the lowest index
    // among equals (a distance fits 18 bits; the list is in index order).
    uint32_t best = std::numeric_limits<uint32_t>::max();
    for (int k = 0; k < n; ++k) {
        const uint32_t e = list[k];
        const int d = Square(int(RedOf(e)) - r) + Square(int(GreenOf(e)) - g) + Square(int(BlueOf(e)) - b);
        best = std::min(best, uint32_t(d) << 8 | (e >> 24));
    }
    recent = tag | (best & 0xFF);
    return uint8_t(best);
}

void TGifColorMapper::MapRow(const TColor32* src, int n, uint8_t* dst) {
    for (int x = 0; x < n; ++x) dst[x] = Map(src[x]);
}
