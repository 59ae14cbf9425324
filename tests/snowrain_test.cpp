// Snow and rain: steps, wrapping, alphas, the streak geometry, and drawing
// clipped at the picture's edges.
#include "Rounding.h"
#include "TBitmap32.h"
#include "uRain.h"
#include "uSnow.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fixed step: SpeedTable[10] = 100 percent at speed percent 100.
void FixedInputs(TSnow& s, int32_t opacity = 10) {
    s.FSpeedIndex = 10;
    s.FSpeedPercent = 100;
    s.FOpacity = opacity;
    s.FTimeBased = false;
}
void FixedInputs(TRain& r, int32_t opacity = 10, int32_t wind = 90) {
    r.FSpeedIndex = 10;
    r.FSpeedPercent = 100;
    r.FOpacity = opacity;
    r.FAngle = 180 - wind;
    r.FLengthFactor = 10;
    r.FTimeBased = false;
}

// The blended value white at alpha a gives over black.
uint8_t WhiteOverBlack(int a) { return RedOf(BlendColor32(Color32(255, 255, 255, uint8_t(a)), 0)); }

}  // namespace

TEST(Snow, SetCountCapsAtAThousandAndNegativeCountsGiveNone) {
    TRandom random(1);
    TSnow snow(random);
    const struct {
        int32_t asked, kept;
    } cases[] = {{5000, 1000}, {1000, 1000}, {0, 0}, {-7, 0}, {300, 300}};
    for (const auto& c : cases) {
        snow.SetCount(c.asked);
        EXPECT_EQ(snow.FCount, c.kept) << c.asked;
    }
    TBitmap32 target(50, 40);
    snow.FTarget = &target;
    snow.SetCount(5000);
    snow.CreateFlakes();
    EXPECT_EQ(snow.FFlakes.size(), 1000u);
    for (const TSnowFlake& f : snow.FFlakes) {
        EXPECT_TRUE(f.X >= 0 && f.X < 50 && f.Y >= 0 && f.Y < 40);
        EXPECT_TRUE(f.Size >= 2 && f.Size <= 4);
        EXPECT_TRUE(f.Drift >= -1 && f.Drift <= 1);
    }
    snow.SetCount(0);
    snow.CreateFlakes();
    FixedInputs(snow);
    snow.NextFrame();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(target.Pixel(x, y), 0u);  // nothing drawn
}

TEST(Snow, FixedStepMovesASizeThreeFlakeThreePixels) {
    TRandom random(2);
    TBitmap32 target(100, 100);
    TSnow snow(random);
    snow.FTarget = &target;
    snow.FFlakes = {{10, 20, 3, 0}, {50, 20, 2, 1}, {70, 20, 4, -1}};
    FixedInputs(snow);
    snow.NextFrame();
    // Size may change by one with probability 1 in 20 after the move; the
    // move itself uses the size before.
    EXPECT_DOUBLE_EQ(snow.FFlakes[0].Y, 23);
    EXPECT_DOUBLE_EQ(snow.FFlakes[1].Y, 22);
    EXPECT_DOUBLE_EQ(snow.FFlakes[1].X, 51);
    EXPECT_DOUBLE_EQ(snow.FFlakes[2].Y, 24);
    EXPECT_DOUBLE_EQ(snow.FFlakes[2].X, 69);
}

TEST(Snow, TimeBasedStepUsesSeventyMillisecondsAndBothSpeeds) {
    TRandom random(3);
    TBitmap32 target(100, 100);
    TSnow snow(random);
    snow.FTarget = &target;
    snow.FFlakes = {{10, 0, 2, 0}};
    snow.FSpeedIndex = 19;  // 480 percent
    snow.FSpeedPercent = 50;
    snow.FElapsed = 35;
    snow.FTimeBased = true;
    snow.NextFrame();
    EXPECT_DOUBLE_EQ(snow.FFlakes[0].Y, 2 * (35.0 / 70 * 480 / 100 * 50 / 100));
}

TEST(Snow, OutOfRangeSpeedIndexAndOpacityAreClamped) {
    TRandom random(4);
    TBitmap32 target(100, 100);
    TSnow snow(random);
    snow.FTarget = &target;
    snow.FFlakes = {{5, 5, 4, 0}};
    snow.FSpeedIndex = 99;  // read as 20: 500 percent
    snow.FSpeedPercent = 100;
    snow.FOpacity = 40;  // read as 10
    snow.FTimeBased = false;
    snow.NextFrame();
    EXPECT_DOUBLE_EQ(snow.FFlakes[0].Y, 5 + 4 * 5.0);
    snow.FFlakes = {{5, 5, 4, 0}};
    snow.FSpeedIndex = -3;  // read as 0: 10 percent
    target.Clear(0);
    snow.NextFrame();
    EXPECT_NEAR(snow.FFlakes[0].Y, 5 + 4 * 0.1, 1e-12);
    EXPECT_EQ(RedOf(target.Pixel(5, 5)), WhiteOverBlack(240));
}

TEST(Snow, FlakeShapesAndAlphas) {
    // Opacity 10 and 5 (halves, rounded to even: 117.5 -> 118 does not occur
    // for snow, 120 does), sizes 2, 3 and 4 at (10, 10), nothing moving.
    struct Pixel {
        int dx, dy, alpha10;
    };
    const std::vector<Pixel> size2 = {{0, 0, 160}, {1, 0, 60}, {0, 1, 60}};
    const std::vector<Pixel> size3 = {{0, 0, 200},  {-1, 0, 160}, {0, -1, 160}, {1, 0, 160}, {0, 1, 160},
                                      {-1, -1, 60}, {1, -1, 60},  {-1, 1, 60},  {1, 1, 60}};
    std::vector<Pixel> size4;
    for (int dy = -1; dy <= 2; ++dy)
        for (int dx = -1; dx <= 2; ++dx)
            if (!((dx == -1 || dx == 2) && (dy == -1 || dy == 2))) size4.push_back({dx, dy, 240});
    const struct {
        int size;
        const std::vector<Pixel>* pixels;
    } shapes[] = {{2, &size2}, {3, &size3}, {4, &size4}};
    for (int opacity : {10, 5}) {
        for (const auto& shape : shapes) {
            TRandom random(5);
            TBitmap32 target(30, 30);
            TSnow snow(random);
            snow.FTarget = &target;
            snow.FFlakes = {{10, 10, shape.size, 0}};
            FixedInputs(snow, opacity);
            snow.FSpeedPercent = 0;  // no move
            snow.NextFrame();
            int lit = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x) lit += target.Pixel(x, y) != 0;
            // The size may have changed after the move; check the flake as drawn.
            if (snow.FFlakes[0].Size != shape.size) continue;
            EXPECT_EQ(lit, int(shape.pixels->size())) << "size " << shape.size;
            for (const Pixel& p : *shape.pixels) {
                const int alpha = int(RoundHalfEven(double(p.alpha10 * opacity) / 10));
                EXPECT_EQ(RedOf(target.Pixel(10 + p.dx, 10 + p.dy)), WhiteOverBlack(alpha))
                    << "size " << shape.size << " opacity " << opacity << " at " << p.dx << "," << p.dy;
            }
        }
    }
    EXPECT_EQ(int(RoundHalfEven(240 * 5 / 10.0)), 120);
}

TEST(Snow, WrapsAtTheEdges) {
    TBitmap32 target(100, 80);
    // Leaving at the bottom: back above the top.
    {
        TRandom random(6);
        TSnow snow(random);
        snow.FTarget = &target;
        snow.FFlakes = {{40, 78.5, 2, 0}};
        FixedInputs(snow);
        snow.NextFrame();
        EXPECT_LE(snow.FFlakes[0].Y, 0);
        EXPECT_GT(snow.FFlakes[0].Y, -100);
    }
    // Leaving on the left: put beyond the right edge, then (unless the
    // offset was 0) straight back left of the picture. Over many flakes some
    // reappear at the right edge, the rest left of 0.
    TRandom random(7);
    TSnow snow(random);
    snow.FTarget = &target;
    snow.FFlakes.assign(2000, {0.5, 10, 2, -1});
    FixedInputs(snow);
    snow.NextFrame();
    int right = 0, left = 0;
    for (const TSnowFlake& f : snow.FFlakes) {
        if (f.X == 100) ++right;
        else if (f.X <= 0 && f.X > -50) ++left;
        else ADD_FAILURE() << "flake at " << f.X;
    }
    EXPECT_GT(right, 10);  // about 1 in 50
    EXPECT_LT(right, 120);
    EXPECT_EQ(right + left, 2000);
}

TEST(Snow, DrawingInRowBandsEqualsDrawingWhole) {
    TBitmap32 whole(64, 48), banded(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) whole.SetPixel(x, y, Color32(uint8_t(x * 3), uint8_t(y * 5), 90));
    banded.Assign(whole);
    TRandom r1(8), r2(8);
    TSnow a(r1), b(r2);
    a.FTarget = &whole;
    b.FTarget = &banded;
    a.SetCount(400);
    b.SetCount(400);
    a.CreateFlakes();
    b.CreateFlakes();
    for (int frame = 0; frame < 5; ++frame) {
        FixedInputs(a, 7);
        FixedInputs(b, 7);
        a.NextFrame();
        b.Move();
        for (int y0 = 0; y0 < 48; y0 += 5) b.Draw(y0, y0 + 5);
        ASSERT_EQ(std::memcmp(whole.Bits(), banded.Bits(), whole.ByteCount()), 0) << frame;
    }
}

TEST(Rain, FixedStepMovesADepthThreeDropNinePixels) {
    TRandom random(9);
    TBitmap32 target(200, 200);
    TRain rain(random);
    rain.FTarget = &target;
    rain.FDrops = {{100, 50, 3, 2}, {20, 50, 2, 1}, {150, 50, 4, 4}};
    FixedInputs(rain);  // wind 90: straight down
    rain.NextFrame();
    EXPECT_DOUBLE_EQ(rain.FDrops[0].Y, 59);
    EXPECT_DOUBLE_EQ(rain.FDrops[1].Y, 56);
    EXPECT_DOUBLE_EQ(rain.FDrops[2].Y, 62);
    EXPECT_NEAR(rain.FDrops[0].X, 100, 1e-9);
}

TEST(Rain, TimeBasedStepUsesFiftyMilliseconds) {
    TRandom random(10);
    TBitmap32 target(200, 200);
    TRain rain(random);
    rain.FTarget = &target;
    rain.FDrops = {{100, 10, 2, 1}};
    FixedInputs(rain);
    rain.FTimeBased = true;
    rain.FElapsed = 25;
    rain.NextFrame();
    EXPECT_DOUBLE_EQ(rain.FDrops[0].Y, 10 + 2 * (25.0 / 50 * 100 / 100 * 100 / 100) * 3);
}

TEST(Rain, WindSetsTheDirectionOfFallAndOfTheStreak) {
    // Wind 0: angle 180, one pixel left per pixel of fall; 180: angle 0, one
    // right; 90: straight down, streaks vertical.
    const struct {
        int wind;
        double dxPerDy;
    } cases[] = {{0, -1}, {180, 1}, {90, 0}};
    for (const auto& c : cases) {
        TRandom random(11);
        TBitmap32 target(200, 200);
        TRain rain(random);
        rain.FTarget = &target;
        rain.FDrops = {{100, 50, 4, 4}};
        FixedInputs(rain, 10, c.wind);
        rain.NextFrame();
        const double dy = 4 * 1.0 * 3;
        EXPECT_NEAR(rain.FDrops[0].X, 100 + c.dxPerDy * dy, 1e-9) << c.wind;
        // The streak: from the head (100 + dx, 62) along the fall, 16 rows
        // long (length 4 x depth 4 x factor 10 / 10), last point left out.
        const int x = int(RoundHalfEven(rain.FDrops[0].X)), y = 62;
        for (int k = 0; k < 16; ++k) {
            const int px = x + int(RoundHalfEven(c.dxPerDy * k));
            EXPECT_NE(target.Pixel(px, y + k), 0u) << "wind " << c.wind << " step " << k;
        }
        EXPECT_EQ(target.Pixel(x + int(c.dxPerDy * 16), y + 16), 0u) << c.wind;
    }
}

TEST(Rain, StreakAlphasAndGreys) {
    // Depth 4 at opacity 10: tail alpha 130, leading quarter 235, grey 255;
    // opacity 5: 65 and Round(117.5) = 118. Depth 2: grey 218, depth 3: 227.
    const struct {
        int depth, opacity, tail, lead, grey;
    } cases[] = {{4, 10, 130, 235, 255}, {4, 5, 65, 118, 255}, {3, 10, 110, 215, 227}, {2, 10, 90, 195, 218}};
    for (const auto& c : cases) {
        TRandom random(12);
        TBitmap32 target(50, 80);
        TRain rain(random);
        rain.FTarget = &target;
        rain.FDrops = {{20, 10, c.depth, 4}};
        FixedInputs(rain, c.opacity, 90);
        rain.FSpeedPercent = 0;  // no move
        rain.NextFrame();
        const int len = 4 * c.depth;  // y2 - y
        const int ym = int(RoundHalfEven(10 + len * 6 / 8.0));
        const auto blended = [&](int a) { return RedOf(BlendColor32(Color32(uint8_t(c.grey), 0, 0, uint8_t(a)), 0)); };
        EXPECT_EQ(RedOf(target.Pixel(20, 10)), blended(c.tail)) << c.depth << "/" << c.opacity;
        EXPECT_EQ(RedOf(target.Pixel(20, ym - 1)), blended(c.tail)) << c.depth << "/" << c.opacity;
        EXPECT_EQ(RedOf(target.Pixel(20, ym)), blended(c.lead)) << c.depth << "/" << c.opacity;
        EXPECT_EQ(RedOf(target.Pixel(20, 10 + len - 1)), blended(c.lead)) << c.depth << "/" << c.opacity;
        EXPECT_EQ(target.Pixel(20, 10 + len), 0u);
    }
}

TEST(Rain, WrapsAtTheEdges) {
    TBitmap32 target(60, 40);
    TRandom random(13);
    TRain rain(random);
    rain.FTarget = &target;
    // Wind 0: a depth-2 drop moves 6 left and 6 down per frame.
    rain.FDrops = {{81, 10, 2, 1}, {30, 59, 2, 1}};
    rain.FDrops.resize(2 + 2000, {-15, 10, 2, 1});
    FixedInputs(rain, 10, 0);
    rain.NextFrame();
    EXPECT_DOUBLE_EQ(rain.FDrops[0].X, 75);  // 75 is not right of width + 20
    EXPECT_LE(rain.FDrops[1].Y, 0);           // below height + 20: back above the top
    EXPECT_GT(rain.FDrops[1].Y, -100);
    // Left of -20: beyond the right edge; back at the right only when the
    // offset was at most 20, else straight left of the picture again.
    int right = 0, left = 0;
    for (size_t i = 2; i < rain.FDrops.size(); ++i) {
        const double x = rain.FDrops[i].X;
        if (x >= 60 && x <= 80) ++right;
        else if (x <= 0 && x > -100) ++left;
        else ADD_FAILURE() << "drop at " << x;
    }
    EXPECT_GT(right, 300);  // about 21 in 100
    EXPECT_LT(right, 550);
}

TEST(Rain, StreaksPartlyOutsideAreClipped) {
    TBitmap32 target(60, 40);
    TRandom random(16);
    TRain rain(random);
    rain.FTarget = &target;
    rain.FDrops = {{58, 35, 4, 4}, {-0.4, -5, 4, 4}};
    FixedInputs(rain, 10, 90);
    rain.FSpeedPercent = 0;
    rain.NextFrame();
    for (int y = 35; y < 40; ++y) EXPECT_NE(target.Pixel(58, y), 0u) << y;
    for (int y = 0; y < 11; ++y) EXPECT_NE(target.Pixel(0, y), 0u) << y;
    EXPECT_EQ(target.Pixel(0, 11), 0u);
}

TEST(Rain, DamagedLengthFactorDrawsAClippedStreakQuickly) {
    TBitmap32 target(40, 30);
    TRandom random(14);
    TRain rain(random);
    rain.FTarget = &target;
    rain.FDrops = {{10, 5, 4, 4}};
    FixedInputs(rain, 10, 70);
    rain.FLengthFactor = 2000000000;  // a streak far longer than any picture
    rain.FSpeedPercent = 0;
    rain.NextFrame();
    EXPECT_NE(target.Pixel(10, 5), 0u);
}

TEST(Rain, DrawingInRowBandsEqualsDrawingWhole) {
    TBitmap32 whole(64, 48), banded(64, 48);
    whole.Clear(Color32(10, 40, 90));
    banded.Assign(whole);
    TRandom r1(15), r2(15);
    TRain a(r1), b(r2);
    a.FTarget = &whole;
    b.FTarget = &banded;
    a.SetCount(300);
    b.SetCount(300);
    a.CreateDrops();
    b.CreateDrops();
    for (int frame = 0; frame < 5; ++frame) {
        FixedInputs(a, 6, 40 * frame);
        FixedInputs(b, 6, 40 * frame);
        a.NextFrame();
        b.Move();
        for (int y0 = -3; y0 < 48; y0 += 7) b.Draw(y0, y0 + 7);
        ASSERT_EQ(std::memcmp(whole.Bits(), banded.Bits(), whole.ByteCount()), 0) << frame;
    }
}
