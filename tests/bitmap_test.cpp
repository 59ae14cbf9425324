/*
 * Checks TBitmap32 and the integer rounding helpers through their public calls. The bitmap tests
 * build small images, run a drawing or stretching operation and read pixels back, so clipping,
 * sampling and blending rules show up as exact values. The rounding tests compare inputs with
 * fixed results, and no test shares state with another.
 */
#include "Rounding.h"
#include "TBitmap32.h"

#include <gtest/gtest.h>

TEST(Bitmap32, SetSizeClearsAndClampsNegativeSizes) {
    TBitmap32 b(3, 2);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(b.Pixel(x, y), 0u);
    b.SetSize(-4, 5);
    EXPECT_EQ(b.Width(), 0);
    EXPECT_TRUE(b.Empty());
}

TEST(Bitmap32, DrawToClipsOnEverySide) {
    TBitmap32 src(4, 4), dst(3, 3);
    src.Clear(0x11223344);
    dst.Clear(0);
    // Placed at (-2, 2), the 4x4 source spans x -2..1 and y 2..5, so only (0, 2) and (1, 2) land
    // inside the 3x3 target.
    src.DrawTo(dst, -2, 2);
    EXPECT_EQ(dst.Pixel(0, 2), 0x11223344u);
    EXPECT_EQ(dst.Pixel(1, 2), 0x11223344u);
    EXPECT_EQ(dst.Pixel(2, 2), 0u);
    EXPECT_EQ(dst.Pixel(0, 1), 0u);
}

TEST(Bitmap32, NearestStretchRepeatsAndDropsWholeRowsAndColumns) {
    TBitmap32 src(2, 2);
    src.SetPixel(0, 0, 1);
    src.SetPixel(1, 0, 2);
    src.SetPixel(0, 1, 3);
    src.SetPixel(1, 1, 4);
    TBitmap32 big(4, 4);
    src.StretchNearestTo(big, big.BoundsRect());
    const uint32_t expected[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(big.Pixel(x, y), expected[y][x]) << x << "," << y;
    TBitmap32 small(1, 1);
    // Any source value from 1 to 4 passes, which leaves open which pixel gets sampled.
    big.StretchNearestTo(small, small.BoundsRect());
    EXPECT_TRUE(small.Pixel(0, 0) >= 1 && small.Pixel(0, 0) <= 4);
}

TEST(Bitmap32, SmoothStretchKeepsFlatColourFlat) {
    TBitmap32 src(7, 5), dst(13, 3);
    src.Clear(Color32(10, 200, 30));
    src.StretchSmoothTo(dst, dst.BoundsRect());
    for (int y = 0; y < dst.Height(); ++y)
        for (int x = 0; x < dst.Width(); ++x) EXPECT_EQ(dst.Pixel(x, y), Color32(10, 200, 30));
}

TEST(Bitmap32, BlendedPixelWriteWeighsByAlphaAndClips) {
    TBitmap32 b(2, 1);
    b.Clear(Color32(0, 0, 0, 0x12));
    b.SetPixelTS(0, 0, Color32(255, 255, 255, 255));
    // Over black this gives 255 * 128 / 255 = 128 per channel, while the target keeps its own
    // alpha of 0x12.
    b.SetPixelTS(1, 0, Color32(255, 255, 255, 128));
    b.SetPixelTS(5, 0, Color32(255, 255, 255, 255));  // outside: ignored
    EXPECT_EQ(b.Pixel(0, 0), Color32(255, 255, 255, 0x12));
    EXPECT_EQ(RedOf(b.Pixel(1, 0)), 128);
    EXPECT_EQ(AlphaOf(b.Pixel(1, 0)), 0x12);
}

TEST(Bitmap32, LineLeavesOutItsLastPoint) {
    TBitmap32 b(5, 5);
    b.LineTS(0, 0, 3, 0, Color32(255, 0, 0, 255));
    EXPECT_EQ(RedOf(b.Pixel(0, 0)), 255);
    EXPECT_EQ(RedOf(b.Pixel(2, 0)), 255);
    EXPECT_EQ(RedOf(b.Pixel(3, 0)), 0);
    b.LineTS(-10, 2, 10, 2, Color32(0, 255, 0, 255));  // clipped, no crash
    EXPECT_EQ(GreenOf(b.Pixel(4, 2)), 255);
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case { double x; int64_t r; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {22.5, 22}, {117.5, 118}, {1.854, 2}, {-2.4, -2}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.r) << c.x;
}

TEST(Rounding, MulDivRoundsItsQuotient) {
    EXPECT_EQ(MulDiv(1920, 5, 100), 96);
    EXPECT_EQ(MulDiv(1080, 50, 100), 540);
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(7, 7, 0), -1);
    // The product 6,000,000,000 exceeds 32 bits, so it has to be held in a wider type until the
    // division.
    EXPECT_EQ(MulDiv(2000000000, 3, 3), 2000000000);
}
