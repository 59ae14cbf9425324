// The worksheet's mouse handling without Qt: strokes, erasing, fills, the
// Ctrl axis lock, the history and the brush cursor.
#include "uWorksheetKernel.h"

#include "uCommonConst.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using B = TWorksheetButton;

// K is declared after the bitmaps, so it is destroyed first, while the Picture and Mask it was
// attached to still exist. The tests read Mask directly after a stroke, so the kernel has to paint
// into this very bitmap.
struct TSheet {
    TBitmap32 Picture;
    TBitmap32 Mask;
    TWorksheetKernel K;

    // A black picture shown at 100 % in a client of the given size.
    TSheet(int picW, int picH, int clientW, int clientH, int maskW = -1, int maskH = -1)
        : Picture(picW, picH), Mask(maskW < 0 ? picW : maskW, maskH < 0 ? picH : maskH) {
        Picture.Clear(0xFF000000u);
        K.View.SetClientSize(clientW, clientH);
        K.Attach(Picture, Mask);
        K.SetTool(ToolPen, 0);
    }

    // Scans the whole mask and adds 1 for each equal pixel. Count(0) therefore gives the number of
    // unpainted pixels.
    int Count(TColor32 c) const {
        int n = 0;
        for (int y = 0; y < Mask.Height(); ++y)
            for (int x = 0; x < Mask.Width(); ++x) n += Mask.Pixel(x, y) == c;
        return n;
    }
};

// Offset of the first move from the press point, and the expected mode: 1 keeps the stroke on its
// column, 2 on its row.
struct TAxisCase {
    int Dx, Dy, Mode;
};

TEST(StrokeAxis, FirstMoveDecides) {
    // The vertical axis needs a strictly larger vertical distance, signs ignored: (1, 2) gives 1,
    // while the ties (3, 3), (-4, -4) and (0, 0) give 2.
    const TAxisCase cases[] = {{3, 3, 2},  {1, 2, 1},  {2, 1, 2}, {0, 0, 2},  {-5, 1, 2},
                               {1, -5, 1}, {0, -1, 1}, {-1, 0, 2}, {-4, -4, 2}};
    for (const auto& c : cases) EXPECT_EQ(ChooseStrokeAxis(100, 50, 100 + c.Dx, 50 + c.Dy), c.Mode) << c.Dx << "," << c.Dy;
}

TEST(StrokeAxis, ACtrlStrokeKeepsItsFirstAxis) {
    struct TCase {
        const char* Name;
        int FirstDx, FirstDy;
        bool Vertical;
    };
    for (const TCase& c : {TCase{"DownFirst", 1, 2, true}, TCase{"DiagonalFirst", 3, 3, false}}) {
        TSheet s(100, 80, 100, 80);
        s.K.MouseDown(B::Left, true, 50, 40, true);
        EXPECT_TRUE(s.K.AxisLock());
        // This first move after the press fixes the axis; the two later moves must not change it.
        s.K.MouseMove(50 + c.FirstDx, 40 + c.FirstDy);
        EXPECT_EQ(s.K.AxisMode(), c.Vertical ? 1 : 2) << c.Name;
        s.K.MouseMove(90, 70);  // far off the axis: the stroke stays on it
        s.K.MouseMove(20, 75);
        s.K.MouseUp(B::Left);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                // The locked stroke covers the extremes of all moves. The vertical one runs from
                // the press at y = 40 through 70 to 75; the horizontal one goes right to x = 90
                // and then back past the start to x = 20.
                const bool onAxis = c.Vertical ? x == 50 && y >= 40 && y <= 75 : y == 40 && x >= 20 && x <= 90;
                // ASSERT ends the test at the first wrong pixel instead of reporting up to 8000 of
                // them.
                ASSERT_EQ(s.Mask.Pixel(x, y), onAxis ? RegionColors[0] : 0u) << c.Name << " " << x << "," << y;
            }
        // The cursor follows the locked point; the last mouse point is the real one.
        EXPECT_EQ(s.K.LastMouse(), (TWorksheetPoint{20, 75}));
        EXPECT_EQ(s.K.CursorPosition(), c.Vertical ? (TWorksheetPoint{50, 75}) : (TWorksheetPoint{20, 40}));
    }
}

TEST(StrokeAxis, APressWithoutCtrlUnlocks) {
    TSheet s(100, 80, 100, 80);
    s.K.MouseDown(B::Left, true, 10, 10, true);
    s.K.MouseUp(B::Left);
    s.K.MouseDown(B::Left, false, 10, 10, false);  // even with no project to paint on
    EXPECT_FALSE(s.K.AxisLock());
    EXPECT_FALSE(s.K.LeftDown());
    // With pen radius 0 a press marks a single pixel, so 7999 of the 8000 stay 0.
    EXPECT_EQ(s.Count(0), 100 * 80 - 1);
}

TEST(Stroke, ManySegmentsAreOneUndoStep) {
    TSheet s(100, 80, 100, 80);
    s.K.SetTool(ToolPen, 2);
    s.K.MaskIndex = 1;
    s.K.MouseDown(B::Left, false, 10, 10, true);
    // Eight steps of (8, 6) lead from (10, 10) to (74, 58); the fourth ends at (42, 34). Both
    // points are checked below.
    for (int i = 1; i <= 8; ++i) s.K.MouseMove(10 + i * 8, 10 + i * 6);
    const auto r = s.K.MouseUp(B::Left);
    EXPECT_TRUE(r.MaskEdited);
    EXPECT_FALSE(r.MaskErased);
    // One entry for the mask as attached and one for the whole stroke, however many moves it had.
    EXPECT_EQ(s.K.History.Count(), 2);
    EXPECT_EQ(s.Mask.Pixel(42, 34), RegionColors[1]);
    EXPECT_EQ(s.Mask.Pixel(74, 58), RegionColors[1]);
    const int painted = s.Count(RegionColors[1]);
    // Painted and empty pixels add up to the full mask, so the stroke left no third value, such as
    // a blended edge.
    EXPECT_EQ(painted + s.Count(0), 100 * 80);
    // The composed view shows the stroke (black picture, so the region colour).
    EXPECT_EQ(s.K.View.BackBuffer().Pixel(42, 34), RegionColors[1] | 0xFF000000u);
    s.K.Undo();
    EXPECT_EQ(s.Count(0), 100 * 80);
    // Undo has to recompose the view as well as restore the mask, or the old stroke would stay on
    // screen.
    EXPECT_EQ(s.K.View.BackBuffer().Pixel(42, 34), 0xFF000000u);
    s.K.Redo();
    EXPECT_EQ(s.Count(RegionColors[1]), painted);
}

TEST(Stroke, RightButtonErasesAndSaysSo) {
    TSheet s(100, 80, 100, 80);
    s.Mask.Clear(RegionColors[3]);
    s.K.SetTool(ToolPen, 1);
    s.K.MouseDown(B::Right, false, 20, 20, true);
    s.K.MouseMove(60, 20);
    const auto r = s.K.MouseUp(B::Right);
    EXPECT_TRUE(r.MaskEdited);
    EXPECT_TRUE(r.MaskErased);
    EXPECT_EQ(s.Mask.Pixel(40, 20), 0u);
    // Radius 1 around row 20 erases rows 19 to 21, so row 22 is the first below to keep its
    // colour.
    EXPECT_EQ(s.Mask.Pixel(40, 21), 0u);
    EXPECT_EQ(s.Mask.Pixel(40, 22), RegionColors[3]);
    EXPECT_EQ(s.K.History.Count(), 2);
}

TEST(Stroke, BothButtonsPaintThenEraseAtEachStep) {
    TSheet s(100, 80, 100, 80);
    s.K.SetTool(ToolPen, 2);
    s.K.MouseDown(B::Left, false, 10, 40, true);
    s.K.MouseDown(B::Right, false, 10, 40, true);
    EXPECT_EQ(s.Mask.Pixel(10, 40), 0u);  // the second press painted, then erased
    s.K.MouseMove(50, 40);
    EXPECT_EQ(s.Mask.Pixel(30, 40), RegionColors[0]);  // painted along the segment
    EXPECT_EQ(s.Mask.Pixel(50, 40), 0u);               // erased at its end
    EXPECT_EQ(s.Mask.Pixel(48, 40), 0u);
    // The erasing disc of radius 2 at x = 50 starts at x = 48, so 47 is the last column before it
    // that keeps the paint.
    EXPECT_EQ(s.Mask.Pixel(47, 40), RegionColors[0]);
}

TEST(Stroke, MiddleReleaseOnlyTellsTheMaskWasEdited) {
    TSheet s(100, 80, 100, 80);
    s.K.MouseDown(B::Left, false, 10, 10, true);
    const auto r = s.K.MouseUp(B::Other);
    EXPECT_TRUE(r.MaskEdited);
    EXPECT_FALSE(r.MaskErased);
    EXPECT_TRUE(s.K.LeftDown());
    // The stroke is still open here: its history step is added by the release of the button that
    // draws, not by this one.
    EXPECT_EQ(s.K.History.Count(), 1);
    // Without a stroke a left release tells nothing.
    s.K.MouseUp(B::Left);
    EXPECT_FALSE(s.K.MouseUp(B::Left).MaskEdited);
}

TEST(Stroke, RegionIndexesPaintTheirColours) {
    // The index is not simply a position in RegionColors: 4 paints entry 2, and 5 paints 0, which
    // erases.
    const std::pair<int, TColor32> cases[] = {{0, RegionColors[0]}, {3, RegionColors[3]}, {4, RegionColors[2]}, {5, 0}};
    for (const auto& [index, color] : cases) {
        TSheet s(20, 20, 20, 20);
        // A nonzero background makes index 5 testable; on an empty mask, painting 0 would look the
        // same as painting nothing.
        s.Mask.Clear(0x00123456u);
        s.K.MaskIndex = index;
        s.K.MouseDown(B::Left, false, 5, 5, true);
        s.K.MouseUp(B::Left);
        EXPECT_EQ(s.Mask.Pixel(5, 5), color) << index;
    }
}

TEST(Margin, PenSegmentsAreClippedAndFillsThereDoNothing) {
    // Picture 100 x 80 centred in 200 x 160: offsets (50, 40).
    TSheet s(100, 80, 200, 160);
    s.K.SetTool(ToolPen, 3);
    s.K.MouseDown(B::Left, false, 10, 10, true);  // picture (-40, -30)
    EXPECT_EQ(s.Count(0), 100 * 80);
    s.K.MouseMove(60, 45);  // picture (10, 5)
    s.K.MouseUp(B::Left);
    EXPECT_EQ(s.Mask.Pixel(10, 5), RegionColors[0]);
    // The segment from (-40, -30) to (10, 5) crosses x = 0 at y = -2, so the corner pixel is
    // within reach of radius 3 although the press itself was outside.
    EXPECT_EQ(s.Mask.Pixel(0, 0), RegionColors[0]);
    EXPECT_EQ(s.K.View.BackBuffer().Pixel(60, 45), RegionColors[0] | 0xFF000000u);
    // Window column 45 is left of the picture, which starts at 50, and must stay grey.
    EXPECT_EQ(s.K.View.BackBuffer().Pixel(45, 40), TWorksheetView::MarginColor);

    TBitmap32 before;
    before.Assign(s.Mask);
    s.K.SetTool(ToolFill, 3);
    // One point in the top left margin, one to the right at picture (140, 60) and one below at
    // picture (50, 110).
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{190, 100}, std::pair{100, 150}}) {
        s.K.MouseDown(B::Left, false, x, y, true);
        s.K.MouseUp(B::Left);
    }
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(s.Mask.Pixel(x, y), before.Pixel(x, y));
}

TEST(Margin, AMaskSmallerThanThePictureIsPaintedOnlyWhereItIs) {
    TSheet s(100, 80, 100, 80, 50, 40);
    s.K.SetTool(ToolFill, 2);
    s.K.MaskIndex = 2;
    s.K.MouseDown(B::Left, false, 70, 60, true);  // inside the picture, outside the mask
    s.K.MouseUp(B::Left);
    EXPECT_EQ(s.Count(RegionColors[2]), 0);
    s.K.MouseDown(B::Left, false, 45, 2, true);
    s.K.MouseUp(B::Left);
    // The mask was still all 0, one connected area, so the fill reaches its full 2000 pixels and
    // stops at the mask's edge.
    EXPECT_EQ(s.Count(RegionColors[2]), 50 * 40);  // all of the small mask
    EXPECT_EQ(s.K.View.BackBuffer().Pixel(70, 60), 0xFF000000u);
    EXPECT_EQ(s.K.View.BackBuffer().Pixel(45, 2), RegionColors[2] | 0xFF000000u);

    s.K.SetTool(ToolPen, 2);
    s.K.MaskIndex = 0;
    s.K.MouseDown(B::Left, false, 10, 10, true);
    s.K.MouseMove(95, 75);  // leaves the mask halfway
    s.K.MouseUp(B::Left);
    // The line from (10, 10) to (95, 75) passes exactly through this point: 17 columns on, it has
    // dropped 17 * 65 / 85 = 13 rows.
    EXPECT_EQ(s.Mask.Pixel(27, 23), RegionColors[0]);
    EXPECT_EQ(s.Mask.Pixel(49, 39), RegionColors[0]);
    // Far from the line, so the earlier fill must survive here.
    EXPECT_EQ(s.Mask.Pixel(49, 0), RegionColors[2]);
}

TEST(Fill, PressFillsTheAreaAndTheViewShowsIt) {
    TSheet s(40, 30, 40, 30);
    for (int y = 0; y < 30; ++y) s.Mask.SetPixel(20, y, RegionColors[0]);  // a wall
    s.K.SetTool(ToolFill, 12);
    s.K.MaskIndex = 3;
    s.K.MouseDown(B::Left, false, 5, 5, true);
    s.K.MouseMove(10, 10);  // more fills over the same area change nothing
    const auto r = s.K.MouseUp(B::Left);
    EXPECT_TRUE(r.MaskEdited);
    // The 20 columns left of the wall, 30 rows each. The wall keeps its own colour and the right
    // side stays 0.
    EXPECT_EQ(s.Count(RegionColors[3]), 20 * 30);
    EXPECT_EQ(s.Mask.Pixel(25, 5), 0u);
    EXPECT_EQ(s.K.View.BackBuffer().Pixel(3, 3), RegionColors[3] | 0xFF000000u);
    EXPECT_EQ(s.K.History.Count(), 2);
}

// Pixels of the disc with a 4-neighbour outside it.
std::set<std::pair<int, int>> ReferenceOutline(int r) {
    // For whole numbers this is the disc of radius r + 1/2. With r = 1 the limit is 2, so (1, 1)
    // is inside and (2, 0) is not; with r = 0 just the centre remains.
    const auto inside = [r](int x, int y) { return x * x + y * y <= r * r + r; };
    std::set<std::pair<int, int>> out;
    for (int y = -r - 1; y <= r + 1; ++y)
        for (int x = -r - 1; x <= r + 1; ++x)
            if (inside(x, y) && !(inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1)))
                out.insert({x, y});
    return out;
}

// The patch starts at 0, so one inversion gives 0x00FFFFFF and a second would bring back 0. A
// pixel inverted twice is therefore missing from the result, and a partly changed one fails the
// check in the loop.
std::set<std::pair<int, int>> InvertedPixels(const TWorksheetKernel& k, int w, int h) {
    TBitmap32 patch(w, h);
    k.InvertBrushCursor(patch, 0, 0);
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (patch.Pixel(x, y) == 0x00FFFFFFu)
                out.insert({x, y});
            else
                EXPECT_EQ(patch.Pixel(x, y), 0u);
    return out;
}

TEST(BrushCursor, PenCircleScalesWithTheZoomAndIsInvertedOnce) {
    // The window radius is radius * zoom / 100, rounded with halves going to the even neighbour: 3
    // at 25 % is 0.75 and gives 1, 5 at 50 % is 2.5 and gives 2.
    for (const auto& [radius, zoom, windowRadius] : {std::tuple{5, 200, 10}, std::tuple{3, 25, 1}, std::tuple{0, 100, 0},
                                                      std::tuple{24, 100, 24}, std::tuple{5, 50, 2}}) {
        TSheet s(300, 300, 300, 300);
        s.K.SetZoom(zoom);
        s.K.SetTool(ToolPen, radius);
        // At 25 % the picture is 75 pixels wide and starts at (300 - 75) / 2 = 112, so this point
        // lies in the margin; the cursor must show there too.
        s.K.MouseMove(60, 70);
        ASSERT_TRUE(s.K.CursorShown());
        const TRect r = s.K.CursorRect();
        EXPECT_EQ(r.Left, 60 - windowRadius);
        // Right and Bottom are exclusive: window radius 10 around x = 60 gives 50 to 71, 21
        // columns.
        EXPECT_EQ(r.Right, 61 + windowRadius);
        EXPECT_EQ(r.Top, 70 - windowRadius);
        EXPECT_EQ(r.Bottom, 71 + windowRadius);
        std::set<std::pair<int, int>> want;
        for (const auto& [x, y] : ReferenceOutline(windowRadius)) want.insert({60 + x, 70 + y});
        EXPECT_EQ(InvertedPixels(s.K, 200, 200), want) << radius << " at " << zoom;
    }
}

TEST(BrushCursor, FillCrossHasAGapBesideItsCentre) {
    TSheet s(100, 100, 100, 100);
    s.K.SetTool(ToolFill, 12);
    s.K.MouseMove(30, 40);
    std::set<std::pair<int, int>> want;
    for (int d : {-5, -4, -3, 0, 3, 4, 5}) want.insert({30 + d, 40});
    // Offsets 1 and 2 are left out on both arms; 0 is already in the set from the horizontal arm.
    for (int d : {-5, -4, -3, 3, 4, 5}) want.insert({30, 40 + d});
    EXPECT_EQ(InvertedPixels(s.K, 100, 100), want);
    EXPECT_EQ(s.K.CursorRect().Left, 25);
    EXPECT_EQ(s.K.CursorRect().Bottom, 46);
}

TEST(BrushCursor, MovesRepaintOldAndNewPlacesAndLeavingHidesIt) {
    TSheet s(100, 100, 100, 100);
    s.K.SetTool(ToolPen, 4);
    s.K.TakeDirtyRect();
    s.K.MouseMove(20, 20);
    // Taking the rectangle empties it, so the next one holds just what the following move adds.
    s.K.TakeDirtyRect();
    s.K.MouseMove(60, 30);
    const TRect moved = s.K.TakeDirtyRect();
    // The union of both cursor places at radius 4: from 20 - 4 = 16 on both axes to 60 + 5 = 65
    // across and 30 + 5 = 35 down.
    EXPECT_EQ(moved.Left, 16);
    EXPECT_EQ(moved.Top, 16);
    EXPECT_EQ(moved.Right, 65);
    EXPECT_EQ(moved.Bottom, 35);
    s.K.MouseLeave();
    EXPECT_FALSE(s.K.CursorShown());
    // Leaving repaints the last cursor place, 60 - 4 = 56, so that no inverted circle stays
    // behind.
    EXPECT_EQ(s.K.TakeDirtyRect().Left, 56);
    s.K.SetTool(ToolNone, 4);
    s.K.MouseMove(50, 50);
    EXPECT_FALSE(s.K.CursorShown());
}

TEST(Detached, MouseDoesNothing) {
    TSheet s(50, 50, 50, 50);
    s.K.Detach();
    s.K.MouseDown(B::Left, false, 10, 10, true);
    s.K.MouseMove(20, 20);
    EXPECT_FALSE(s.K.MouseUp(B::Left).MaskEdited);
    EXPECT_EQ(s.Count(0), 50 * 50);
    // No expectation follows; these calls just have to return with nothing attached.
    s.K.Undo();
    s.K.ClearMask();
}

TEST(Edit, ClearSnapshotUndoRedo) {
    TSheet s(30, 20, 30, 20);
    s.Mask.Clear(RegionColors[1]);
    // The mask was coloured directly, behind the kernel's back. Without attaching again, Undo
    // would return to the empty mask of the constructor.
    s.K.Attach(s.Picture, s.Mask);  // the history starts with the mask as attached
    s.K.ClearMask();
    EXPECT_EQ(s.Count(0), 600);
    s.K.SaveSnapshot();
    EXPECT_EQ(s.K.History.Count(), 2);
    s.K.Undo();
    EXPECT_EQ(s.Count(RegionColors[1]), 600);
    EXPECT_EQ(s.K.View.BackBuffer().Pixel(5, 5), RegionColors[1] | 0xFF000000u);
    s.K.Redo();
    EXPECT_EQ(s.Count(0), 600);
}

}  // namespace
