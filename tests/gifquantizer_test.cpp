// Colour reduction for GIF frames: the 20 system colours always first, the
// frame's own colours kept exactly when there are few, a median cut when
// there are many; nearest-colour mapping equal to a full search.
#include "GifColorMapper.h"
#include "GifQuantizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>

namespace {

// A frame of n distinct colours that are no system colours (all odd blue).
TBitmap32 FewColours(int n, int width = 37) {
    TBitmap32 b(width, (n + width - 1) / width + 2);
    for (int i = 0; i < b.Width() * b.Height(); ++i) {
        const int k = i % n;
        b.Bits()[i] = Color32(uint8_t(k * 7), uint8_t(k / 3), uint8_t(2 * (k % 100) + 1), uint8_t(i));  // fourth byte varies
    }
    return b;
}

TBitmap32 Noise(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    TBitmap32 b(w, h);
    for (int i = 0; i < w * h; ++i) b.Bits()[i] = rng() | 0xFF000000u;
    return b;
}

uint8_t BruteNearest(const TGifPalette& p, TColor32 c) {
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < p.Count; ++i) {
        const int dr = RedOf(p.Colors[size_t(i)]) - RedOf(c), dg = GreenOf(p.Colors[size_t(i)]) - GreenOf(c),
                  db = BlueOf(p.Colors[size_t(i)]) - BlueOf(c);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return uint8_t(best);
}

void ExpectSystemColoursFirst(const TGifPalette& p) {
    ASSERT_GE(p.Count, kGifSystemColorCount);
    for (int i = 0; i < kGifSystemColorCount; ++i) EXPECT_EQ(p.Colors[size_t(i)], kGifSystemColors[size_t(i)]) << i;
}

}  // namespace

TEST(GifQuantizer, FewColoursAreKeptExactly) {
    TGifQuantizer q;
    TGifColorMapper mapper;
    for (int n : {1, 5, 100, 236}) {
        const TBitmap32 frame = FewColours(n);
        const TGifPalette& p = q.BuildPalette(frame, frame.BoundsRect());
        ExpectSystemColoursFirst(p);
        EXPECT_EQ(p.Count, kGifSystemColorCount + n) << n;
        mapper.SetPalette(p);
        for (int i = 0; i < frame.Width() * frame.Height(); ++i) {
            const TColor32 c = frame.Bits()[i];
            ASSERT_EQ(p.Colors[mapper.Map(c)], c | 0xFF000000u) << n << " pixel " << i;
        }
    }
}

TEST(GifQuantizer, SystemColoursInTheFrameCostNoPlace) {
    TBitmap32 frame = FewColours(236);
    for (int i = 0; i < kGifSystemColorCount; ++i) frame.SetPixel(i, frame.Height() - 1, kGifSystemColors[size_t(i)]);
    TGifQuantizer q;
    const TGifPalette& p = q.BuildPalette(frame, frame.BoundsRect());
    EXPECT_EQ(p.Count, 256);
    const std::set<TColor32> colours(p.Colors.begin(), p.Colors.end());
    EXPECT_EQ(colours.size(), 256u) << "every entry distinct: the frame's colours exactly";
}

TEST(GifQuantizer, ManyColoursAreCutToTheirMeans) {
    TGifQuantizer q;
    TGifColorMapper mapper;
    // 237 colours fall into fewer histogram cells than there are places:
    // each cell gets its own entry, so every colour maps within its cell.
    const TBitmap32 some = FewColours(237, 101);
    const TGifPalette& p1 = q.BuildPalette(some, some.BoundsRect());
    ExpectSystemColoursFirst(p1);
    EXPECT_LE(p1.Count, 256);
    mapper.SetPalette(p1);
    for (int i = 0; i < some.Width() * some.Height(); ++i) {
        const TColor32 c = some.Bits()[i], m = p1.Colors[mapper.Map(c)];
        ASSERT_LE(std::abs(RedOf(c) - RedOf(m)), 7) << i;
        ASSERT_LE(std::abs(GreenOf(c) - GreenOf(m)), 7) << i;
        ASSERT_LE(std::abs(BlueOf(c) - BlueOf(m)), 7) << i;
    }
    // Thousands of colours fill every place with means of the frame's colours.
    const TBitmap32 many = FewColours(5000, 101);
    const TGifPalette& p2 = q.BuildPalette(many, many.BoundsRect());
    ExpectSystemColoursFirst(p2);
    EXPECT_EQ(p2.Count, 256);
    for (int i = kGifSystemColorCount; i < p2.Count; ++i) {
        EXPECT_EQ(AlphaOf(p2.Colors[size_t(i)]), 0xFF);
        EXPECT_LE(BlueOf(p2.Colors[size_t(i)]), 199) << "blue of the frame lies in 1..199";
    }
    // A histogram cell with one colour of many pixels gets that colour itself.
    TBitmap32 frame = Noise(64, 64, 3);
    frame.FillRect({0, 0, 64, 48}, Color32(10, 200, 30));
    const TGifPalette& p = q.BuildPalette(frame, frame.BoundsRect());
    EXPECT_NE(std::find(p.Colors.begin(), p.Colors.begin() + p.Count, Color32(10, 200, 30)), p.Colors.begin() + p.Count);
}

TEST(GifQuantizer, OnlyTheAreaCounts) {
    TBitmap32 frame = Noise(50, 40, 7);
    frame.FillRect({10, 10, 20, 15}, Color32(1, 2, 3));
    TGifQuantizer q;
    const TGifPalette& p = q.BuildPalette(frame, {10, 10, 20, 15});
    EXPECT_EQ(p.Count, kGifSystemColorCount + 1);
    EXPECT_EQ(p.Colors[20], Color32(1, 2, 3));
    EXPECT_EQ(q.BuildPalette(frame, {60, 0, 70, 5}).Count, kGifSystemColorCount) << "an area off the frame";
}

TEST(GifColorMapper, NearestEqualsAFullSearch) {
    TGifQuantizer q;
    TGifColorMapper mapper;
    std::mt19937 rng(11);
    for (uint32_t seed : {1u, 2u}) {
        const TBitmap32 frame = Noise(80, 60, seed);
        const TGifPalette& p = q.BuildPalette(frame, frame.BoundsRect());
        mapper.SetPalette(p);
        for (int i = 0; i < 20000; ++i) {
            const TColor32 c = rng();
            ASSERT_EQ(mapper.Map(c), BruteNearest(p, c)) << std::hex << c;
        }
        std::vector<uint8_t> row(80);
        mapper.MapRow(frame.ScanLine(5), 80, row.data());
        for (int x = 0; x < 80; ++x) EXPECT_EQ(row[size_t(x)], BruteNearest(p, frame.Pixel(x, 5)));
    }
    // Equal distances go to the lower index; a new palette replaces the old lists.
    TGifPalette two;
    two.Colors[0] = Color32(0, 0, 0);
    two.Colors[1] = Color32(0, 0, 2);
    two.Count = 2;
    mapper.SetPalette(two);
    EXPECT_EQ(mapper.Map(Color32(0, 0, 1)), 0);
    EXPECT_EQ(mapper.Map(Color32(0, 0, 2)), 1);
    two.Colors[0] = Color32(0, 0, 2);
    two.Colors[1] = Color32(0, 0, 0);
    mapper.SetPalette(two);
    EXPECT_EQ(mapper.Map(Color32(0, 0, 2)), 0);
    EXPECT_EQ(mapper.Map(Color32(0, 0, 0)), 1);
}
