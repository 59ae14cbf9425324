// Pen and fill on the region mask: exact pixels, clipped to the mask.
#include "uMaskPaint.h"

#include "uCommonConst.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <ostream>
#include <string>

namespace {

// Background of distinct values, so that any stray write shows.
TBitmap32 Patterned(int w, int h) {
    // Each pixel's value encodes its position, so a pixel copied from elsewhere shows as well as
    // an overwritten one. In a mask 61 wide, (0, 1) holds 0x0100003D.
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, 0x01000000u + TColor32(y * w + x));
    return b;
}

// Straightforward reference: squared distance from (px, py) to the segment,
// compared exactly (small coordinates only).
bool WithinPen(int64_t px, int64_t py, int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t r) {
    // dot is the projection of the point on the segment, scaled by len: at or below 0 the nearest
    // point is the first end, at or above len the second. The far-off segments give squares around
    // 40000000000, hence 64 bits.
    const int64_t dx = bx - ax, dy = by - ay, vx = px - ax, vy = py - ay;
    const int64_t len = dx * dx + dy * dy, dot = vx * dx + vy * dy;
    if (len == 0 || dot <= 0) return vx * vx + vy * vy <= r * r;
    if (dot >= len) return (px - bx) * (px - bx) + (py - by) * (py - by) <= r * r;
    const int64_t cross = vx * dy - vy * dx;
    // The squared distance to the line is cross * cross / len; multiplying out keeps it in whole
    // numbers. For "Horizontal", (10, 24) gives cross -180 and 32400 <= 16 * 2025 = 32400, so the
    // rim is painted. (10, 25) gives 50625 and is not.
    return cross * cross <= r * r * len;
}

// The ends may lie outside the mask. Radius 0 is valid and paints the pixels whose centres lie
// exactly on the segment.
struct TPenCase {
    const char* Name;
    int X1, Y1, X2, Y2, Radius;
};
// GoogleTest finds this overload by argument type and prints the name in place of the struct's raw
// bytes.
void PrintTo(const TPenCase& c, std::ostream* os) { *os << c.Name; }

class PenSegment : public testing::TestWithParam<TPenCase> {};

TEST_P(PenSegment, PaintsExactlyThePixelsWithinTheRadius) {
    const TPenCase& c = GetParam();
    const int w = 61, h = 47;
    TBitmap32 mask = Patterned(w, h);
    const TBitmap32 before = Patterned(w, h);
    const TColor32 color = RegionColors[1];
    const TRect changed = PaintPenSegment(mask, c.X1, c.Y1, c.X2, c.Y2, c.Radius, color);
    // Stays all zero when no pixel is within reach, so a stroke wholly outside must return exactly
    // that rectangle.
    TRect expected{};
    bool any = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool in = WithinPen(x, y, c.X1, c.Y1, c.X2, c.Y2, c.Radius);
            ASSERT_EQ(mask.Pixel(x, y), in ? color : before.Pixel(x, y)) << x << "," << y;
            if (in) {
                // Right and Bottom are one past the last painted pixel: "Dot1" at (10, 10) gives
                // 9, 9, 12, 12. Only pixels inside the mask are visited, so the expected rectangle
                // is clipped as well.
                expected = any ? TRect{std::min(expected.Left, x), std::min(expected.Top, y),
                                       std::max(expected.Right, x + 1), std::max(expected.Bottom, y + 1)}
                               : TRect{x, y, x + 1, y + 1};
                any = true;
            }
        }
    EXPECT_EQ(changed.Left, expected.Left);
    EXPECT_EQ(changed.Top, expected.Top);
    EXPECT_EQ(changed.Right, expected.Right);
    EXPECT_EQ(changed.Bottom, expected.Bottom);
}

// The names become part of the test names, so they must be unique and without spaces.
// "GrazesTheMask" runs along row -8 with radius 9 and so reaches just rows 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Segments, PenSegment,
    testing::Values(TPenCase{"Dot0", 10, 10, 10, 10, 0}, TPenCase{"Dot1", 10, 10, 10, 10, 1},
                    TPenCase{"Dot7", 20, 20, 20, 20, 7}, TPenCase{"Horizontal", 5, 20, 50, 20, 4},
                    TPenCase{"Vertical", 30, 3, 30, 40, 3}, TPenCase{"Diagonal", 4, 4, 40, 40, 5},
                    TPenCase{"Steep", 10, 2, 14, 44, 6}, TPenCase{"Shallow", 2, 30, 58, 25, 2},
                    TPenCase{"Reversed", 50, 40, 8, 5, 4}, TPenCase{"ThinDiagonal", 3, 40, 55, 1, 0},
                    TPenCase{"EndsOutsideLeftTop", -20, -15, 25, 20, 6},
                    TPenCase{"EndsOutsideRightBottom", 40, 30, 90, 80, 9},
                    TPenCase{"CrossesTheWholeMask", -30, 23, 100, 24, 5},
                    TPenCase{"GrazesTheMask", -10, -8, 70, -8, 9}, TPenCase{"WhollyOutside", -40, -40, -30, -20, 8},
                    TPenCase{"FarOutside", -100000, 20, 100000, 26, 3}, TPenCase{"Wide", 20, 20, 40, 25, 24}),
    [](const testing::TestParamInfo<TPenCase>& info) { return std::string(info.param.Name); });

TEST(PenSegment, SmallDiscsHaveTheirKnownShapes) {
    // Radius 1: the pixel and its four neighbours; radius 2: 13 pixels.
    for (const auto& [radius, count] : {std::pair{1, 5}, std::pair{2, 13}, std::pair{3, 29}}) {
        // With the centre at (4, 4), even radius 3 fits inside, so clipping cannot lower the
        // counts.
        TBitmap32 mask(9, 9);
        PaintPenSegment(mask, 4, 4, 4, 4, radius, 0x00FFFF00u);
        int n = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) n += mask.Pixel(x, y) == 0x00FFFF00u;
        EXPECT_EQ(n, count) << radius;
    }
}

TEST(PenSegment, ErasingWritesColourZero) {
    TBitmap32 mask(20, 20);
    mask.Clear(RegionColors[2]);
    PaintPenSegment(mask, 2, 10, 17, 10, 2, 0);
    EXPECT_EQ(mask.Pixel(10, 10), 0u);
    // Row 12 is exactly 2 from the stroke on row 10 and is erased; row 13 is beyond it and keeps
    // its colour.
    EXPECT_EQ(mask.Pixel(10, 12), 0u);
    EXPECT_EQ(mask.Pixel(10, 13), RegionColors[2]);
}

TEST(MaskColor, IndexesPaintTheirRegionColours) {
    // Index 4 shares the colour of index 2. Indexes beyond 4 and negative ones give 0, the erasing
    // colour.
    const std::pair<int, TColor32> cases[] = {{0, RegionColors[0]}, {1, RegionColors[1]}, {2, RegionColors[2]},
                                              {3, RegionColors[3]}, {4, RegionColors[2]}, {5, 0},
                                              {100, 0},             {-1, 0}};
    for (const auto& [index, color] : cases) EXPECT_EQ(MaskColor(index), color) << index;
}

// Reference fill: breadth-first over 4-neighbours.
void ReferenceFill(TBitmap32& b, int x, int y, TColor32 color) {
    const TColor32 target = b.Pixel(x, y);
    // Without this return, recoloured pixels would still equal the target and be queued again
    // without end.
    if (target == color) return;
    std::deque<std::pair<int, int>> todo{{x, y}};
    // A pixel is coloured when it is queued, not when it is taken out, so it enters the queue only
    // once.
    b.SetPixel(x, y, color);
    while (!todo.empty()) {
        const auto [cx, cy] = todo.front();
        todo.pop_front();
        for (const auto& [nx, ny] : {std::pair{cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}}) {
            if (nx < 0 || ny < 0 || nx >= b.Width() || ny >= b.Height() || b.Pixel(nx, ny) != target) continue;
            b.SetPixel(nx, ny, color);
            todo.push_back({nx, ny});
        }
    }
}

TEST(FloodFill, MatchesAFourConnectedReferenceOnRandomMasks) {
    // The fixed seed gives the same masks on each run, so a failing round can be repeated.
    std::mt19937 random(1234);
    const TColor32 palette[] = {0, RegionColors[0], RegionColors[1]};
    for (int round = 0; round < 200; ++round) {
        // Sizes start at 1, which lets masks of a single row or column occur.
        const int w = 1 + int(random() % 40), h = 1 + int(random() % 30);
        TBitmap32 mask(w, h);
        // Mostly one colour with walls: large areas with leaks in every direction.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) mask.SetPixel(x, y, palette[random() % 5 < 3 ? 0 : 1 + random() % 2]);
        TBitmap32 expected;
        // The copy must be taken before either fill runs, so that both start from the same pixels.
        expected.Assign(mask);
        const int sx = int(random() % unsigned(w)), sy = int(random() % unsigned(h));
        // Drawn from the mask's own palette, so the fill colour can equal the start pixel's, where
        // nothing may change.
        const TColor32 color = palette[random() % 3];
        ReferenceFill(expected, sx, sy, color);
        FloodFill(mask, sx, sy, color);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(mask.Pixel(x, y), expected.Pixel(x, y)) << "round " << round << " at " << x << "," << y;
    }
}

TEST(FloodFill, DiagonalNeighboursDoNotConnect) {
    // A diagonal wall of region 1 parts two black areas.
    TBitmap32 mask(6, 6);
    for (int i = 0; i < 6; ++i) mask.SetPixel(i, i, RegionColors[0]);
    // The fill takes the side where x > y: columns 1 to 5 and rows 0 to 4, which gives the
    // rectangle 1, 0, 6, 5. A fill that also went diagonally would slip from (1, 0) to (0, 1).
    const TRect r = FloodFill(mask, 5, 0, RegionColors[3]);
    EXPECT_EQ(mask.Pixel(4, 0), RegionColors[3]);
    EXPECT_EQ(mask.Pixel(5, 4), RegionColors[3]);
    EXPECT_EQ(mask.Pixel(0, 5), 0u);
    EXPECT_EQ(mask.Pixel(0, 1), 0u);
    EXPECT_EQ(r.Left, 1);
    EXPECT_EQ(r.Top, 0);
    EXPECT_EQ(r.Right, 6);
    EXPECT_EQ(r.Bottom, 5);
}

TEST(FloodFill, OutsideTheMaskOrOnTheFillColourChangesNothing) {
    TBitmap32 mask = Patterned(8, 5);
    const TBitmap32 before = Patterned(8, 5);
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {8, 0}, {0, 5}, {-1000, 3}, {3, 100000}};
    for (const auto& [x, y] : outside) EXPECT_EQ(FloodFill(mask, x, y, RegionColors[0]).Width(), 0);
    mask.SetPixel(2, 2, RegionColors[0]);
    EXPECT_EQ(FloodFill(mask, 2, 2, RegionColors[0]).Width(), 0);
    // Puts the pattern back at the one pixel the test itself changed, so the loop below can expect
    // the whole mask untouched.
    mask.SetPixel(2, 2, before.Pixel(2, 2));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(mask.Pixel(x, y), before.Pixel(x, y));
}

TEST(FloodFill, FollowsALongWindingCorridorWithoutRecursion) {
    // A serpentine of one-pixel corridors, 1999 rows: a recursive fill would
    // go millions of calls deep.
    const int w = 1001, h = 1999;
    TBitmap32 mask(w, h);
    // Walls stand on the odd rows. Row 1 has its gap at the right, row 3 at the left, and so on in
    // turn, so the even rows form one path.
    for (int y = 1; y < h; y += 2) {
        for (int x = 0; x < w; ++x) mask.SetPixel(x, y, RegionColors[0]);
        mask.SetPixel((y / 2) % 2 == 0 ? w - 1 : 0, y, 0);  // the gap that turns the corridor
    }
    FloodFill(mask, 0, 0, RegionColors[1]);
    // The last wall, row 1997, opens at the right (1997 / 2 = 998, even), so the left end of the
    // bottom row is the far end of the path.
    EXPECT_EQ(mask.Pixel(0, h - 1), RegionColors[1]);
    EXPECT_EQ(mask.Pixel(w / 2, h - 1), RegionColors[1]);
    EXPECT_EQ(mask.Pixel(w - 1, 1), RegionColors[1]);
    EXPECT_EQ(mask.Pixel(w / 2, 1), RegionColors[0]);
}

TEST(FloodFill, ReplacesAnyExactValueAndKeepsTheFourthByteOfTheFillColour) {
    TBitmap32 mask(4, 4);
    mask.Clear(0xFF0000FFu);  // blue with a fourth byte: no region
    // The comparison below covers all 32 bits, so the old 0xFF byte must not be carried into the
    // filled pixels.
    FloodFill(mask, 1, 1, RegionColors[0]);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(mask.Pixel(x, y), RegionColors[0]);
}

}  // namespace
