// The region-mask codec and its edge cases.
#include "Errors.h"
#include "PictureLimits.h"
#include "uWaveUtil.h"

#include <gtest/gtest.h>

#include <random>

namespace {
// Exercises a codec that stores a picture as a list of integers: width, height, then one code per
// run of equal pixels, read row by row. A code is the run length times ten plus a region digit,
// where digits 1 to 4 stand for the four colors below and 0 for everything else. The tests first
// pin the arithmetic of single codes, then encoding and decoding apart, then both together on
// random masks. They share no objects, but the pixel limit is global state, so the test that
// lowers it has to put it back.
constexpr TColor32 kBlue = 0x000000FF, kMagenta = 0x00FF00FF, kRed = 0x00FF0000, kYellow = 0x00FFFF00;
}

TEST(MaskCodes, PackAndUnpack) {
    EXPECT_EQ(PackMaskCode(0, 12), 120);
    EXPECT_EQ(PackMaskCode(3, 5), 53);
    int32_t region, run;
    UnpackMaskCode(53, region, run);
    EXPECT_EQ(region, 3);
    EXPECT_EQ(run, 5);
    // The longest permitted run is paired with the highest region digit, so the largest valid code
    // must survive the trip without overflowing.
    UnpackMaskCode(PackMaskCode(4, kMaxMaskRun), region, run);
    EXPECT_EQ(region, 4);
    EXPECT_EQ(run, kMaxMaskRun);
    // Region digits 5 to 9 read as region 0.
    for (int d = 5; d <= 9; ++d) {
        UnpackMaskCode(70 + d, region, run);
        EXPECT_EQ(region, 0) << d;
        EXPECT_EQ(run, 7);
    }
    // Negative codes: run length 0 or less.
    UnpackMaskCode(-5, region, run);
    // Division truncates toward zero: -5 / 10 is 0 and -31 / 10 is -3. Rounding down would give -1
    // and -4.
    EXPECT_EQ(run, 0);
    EXPECT_EQ(region, 0);
    UnpackMaskCode(-31, region, run);
    EXPECT_EQ(run, -3);
}

TEST(MaskCodes, ColorsAndRegions) {
    EXPECT_EQ(ColorToRegion(kBlue), 1);
    EXPECT_EQ(ColorToRegion(kMagenta), 2);
    EXPECT_EQ(ColorToRegion(kRed), 3);
    EXPECT_EQ(ColorToRegion(kYellow), 4);
    EXPECT_EQ(ColorToRegion(0xFF0000FF), 0) << "blue with a fourth byte is no water";
    EXPECT_EQ(ColorToRegion(0), 0);
    EXPECT_EQ(ColorToRegion(0x00FFFFFF), 0);
    EXPECT_EQ(RegionToColor(0), 0u);
    EXPECT_EQ(RegionToColor(1), kBlue);
    EXPECT_EQ(RegionToColor(4), kYellow);
    EXPECT_EQ(RegionToColor(7), 0u);
    EXPECT_EQ(RegionToColor(-1), 0u);
}

TEST(EncodeMask, PartExamples) {
    TBitmap32 black(4, 3);
    // One run spans all 4 * 3 = 12 pixels, because runs carry on across row ends: 12 * 10 + 0 =
    // 120.
    EXPECT_EQ(EncodeMask(black), (TDynIntArray{4, 3, 120}));

    TBitmap32 two(2, 2);
    two.SetPixel(0, 0, kBlue);
    two.SetPixel(1, 0, kBlue);
    two.SetPixel(0, 1, kMagenta);
    two.SetPixel(1, 1, kMagenta);
    EXPECT_EQ(EncodeMask(two), (TDynIntArray{2, 2, 21, 22}));

    TBitmap32 red(3, 2);
    red.Clear(kRed);
    red.SetPixel(2, 1, 0);
    // Three red pixels in the first row and two in the second join into 5 * 10 + 3 = 53; the last
    // black pixel gives 10.
    EXPECT_EQ(EncodeMask(red), (TDynIntArray{3, 2, 53, 10}));
}

TEST(EncodeMask, RunsAreCutWhereThePixelValueChanges) {
    TBitmap32 m(2, 1);
    m.SetPixel(0, 0, 0x00123456);
    m.SetPixel(1, 0, 0x00654321);
    const TDynIntArray codes = EncodeMask(m);
    // Both values map to region 0, yet the runs stay apart: comparison is by pixel value, not by
    // region, so the result is 10, 10 and not 20.
    EXPECT_EQ(codes, (TDynIntArray{2, 1, 10, 10}));
    TBitmap32 back;
    DecodeMask(codes, back);
    EXPECT_EQ(back.Pixel(0, 0), 0u);
    EXPECT_EQ(back.Pixel(1, 0), 0u);
}

TEST(EncodeMask, EmptyMasks) {
    EXPECT_EQ(EncodeMask(TBitmap32(0, 5)), (TDynIntArray{0, 5}));
    // This result cannot be decoded again, since DecodeMask refuses height 0; a width of 0 with a
    // positive height is accepted.
    EXPECT_EQ(EncodeMask(TBitmap32(5, 0)), (TDynIntArray{5, 0}));
    EXPECT_EQ(EncodeMask(TBitmap32()), (TDynIntArray{0, 0}));
}

TEST(DecodeMask, PartExamples) {
    TBitmap32 b;
    DecodeMask(TDynIntArray{3, 2, 53}, b);
    ASSERT_EQ(b.Width(), 3);
    ASSERT_EQ(b.Height(), 2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b.Pixel(i % 3, i / 3), kRed) << i;
    EXPECT_EQ(b.Pixel(2, 1), 0u) << "the pixel no run reaches is black";

    // Code 31 asks for three pixels where the mask has two.
    EXPECT_THROW(DecodeMask(TDynIntArray{2, 1, 31}, b), EOrvaneError);
}

TEST(DecodeMask, StartsBlackAndKeepsItWithoutCodes) {
    TBitmap32 b(7, 7);
    // The old size and color differ from the result, so leftover pixels would show.
    b.Clear(kBlue);
    DecodeMask(TDynIntArray{4, 3}, b);
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(b.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(b.Pixel(x, y), 0u);
}

TEST(DecodeMask, FailureCases) {
    TBitmap32 b;
    EXPECT_THROW(DecodeMask(TDynIntArray{}, b), EOrvaneError);
    EXPECT_THROW(DecodeMask(TDynIntArray{5}, b), EOrvaneError);
    EXPECT_THROW(DecodeMask(TDynIntArray{5, 0}, b), EOrvaneError) << "height 0 fails";
    EXPECT_THROW(DecodeMask(TDynIntArray{0, 0}, b), EOrvaneError) << "height 0 fails";
    EXPECT_THROW(DecodeMask(TDynIntArray{-1, 5}, b), EOrvaneError);
    EXPECT_THROW(DecodeMask(TDynIntArray{5, -1}, b), EOrvaneError);
    EXPECT_THROW(DecodeMask(TDynIntArray{2, 2, 21, 11, 20}, b), EOrvaneError) << "five pixels in a 2 x 2 mask";
    EXPECT_THROW(DecodeMask(TDynIntArray{0, 3, 10}, b), EOrvaneError);
    // Holds only while every decode above has failed, including the one whose first runs were
    // valid.
    EXPECT_TRUE(b.Empty());
    // A forged size is refused before anything is allocated.
    EXPECT_THROW(DecodeMask(TDynIntArray{60000, 60000}, b), EOrvaneError);
    EXPECT_THROW(DecodeMask(TDynIntArray{kMaxPictureSide + 1, 1}, b), EOrvaneError);
    SetMaxPicturePixels(100);
    // 11 * 10 = 110 pixels exceed the limit of 100, while 10 * 10 meets it exactly and passes.
    EXPECT_THROW(DecodeMask(TDynIntArray{11, 10}, b), EOrvaneError);
    EXPECT_NO_THROW(DecodeMask(TDynIntArray{10, 10}, b));
    // Without this, later masks in the same process, up to 40 x 40 = 1600 pixels, would be
    // refused.
    SetMaxPicturePixels(kDefaultMaxPicturePixels);
}

TEST(DecodeMask, WidthZeroAndNonPaintingCodes) {
    TBitmap32 b;
    DecodeMask(TDynIntArray{0, 3}, b);
    EXPECT_EQ(b.Width(), 0);
    // Codes with a run length of 0 or less paint nothing.
    DecodeMask(TDynIntArray{2, 1, 1, 4, -25, 0, 11}, b);
    // Codes 1, 4, -25 and 0 have run lengths 0, 0, -2 and 0 and must not move the position, so 11
    // still lands on the first pixel.
    EXPECT_EQ(b.Pixel(0, 0), kBlue);
    EXPECT_EQ(b.Pixel(1, 0), 0u);
    // Region digits 5..9 paint black.
    DecodeMask(TDynIntArray{2, 1, 19, 14}, b);
    EXPECT_EQ(b.Pixel(0, 0), 0u);
    EXPECT_EQ(b.Pixel(1, 0), kYellow);
}

TEST(MaskCodec, RandomRoundTrips) {
    // The fixed seed repeats the same masks on every run, so a failure can be reproduced.
    std::mt19937 rng(42);
    const TColor32 palette[] = {kBlue, kMagenta, kRed, kYellow, 0, 0x00808080, 0xFF0000FF, 0x00FFFFFF};
    for (int round = 0; round < 50; ++round) {
        const int w = int(rng() % 40) + 1, h = int(rng() % 40) + 1;
        TBitmap32 m(w, h);
        TColor32 c = palette[rng() % 8];
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // A new color is drawn for about one pixel in five, which gives runs of several
                // pixels that often cross row ends.
                if (rng() % 5 == 0) c = palette[rng() % 8];
                m.SetPixel(x, y, c);
            }
        const TDynIntArray codes = EncodeMask(m);
        // Codes cover the mask exactly.
        int64_t total = 0;
        for (size_t i = 2; i < codes.size(); ++i) total += codes[i] / 10;
        ASSERT_EQ(total, int64_t(w) * h);
        TBitmap32 back;
        DecodeMask(codes, back);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const TColor32 p = m.Pixel(x, y);
                // Colors without a region are lost and come back as 0.
                ASSERT_EQ(back.Pixel(x, y), ColorToRegion(p) ? p : 0u) << x << "," << y;
            }
        // Encoding the decoded mask gives codes with the same regions per pixel.
        TBitmap32 again;
        // Pixels are compared, not codes, because neighboring runs of region 0 can merge once
        // decoded to black: 10, 10 becomes 20.
        DecodeMask(EncodeMask(back), again);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(again.Pixel(x, y), back.Pixel(x, y));
    }
}

TEST(EncodeMask, TwoPassesCountExactly) {
    // The array is allocated once, at its final length: capacity == size.
    TBitmap32 m(100, 100);
    m.FillRect({10, 10, 50, 50}, kRed);
    m.FillRect({60, 0, 61, 100}, kYellow);
    const TDynIntArray codes = EncodeMask(m);
    // An array grown by appending would usually keep spare capacity.
    EXPECT_EQ(codes.capacity(), codes.size());
    EXPECT_EQ(codes[0], 100);
    EXPECT_EQ(codes[1], 100);
}
