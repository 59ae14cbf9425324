// The auto preview's partial redraw: after each engine step the view
// recomposes only the window part that shows the engine's changed
// rectangle, and that gives the pixels a full redraw gives; anything else
// that changed since the last redraw brings a full one.
#include "uWorksheetView.h"

#include "uAnimEngine.h"
#include "uCommonConst.h"
#include "uOVProject.h"
#include "WaterScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

namespace {

constexpr int kPicW = 400, kPicH = 300;
// The one water region, inside the picture on every side.
constexpr TRect kWater{100, 150, 300, 260};

void FillScene(TProject& p) {
    PaintTexturedPicture(p.Picture, kPicW, kPicH);
    p.Mask.SetSize(kPicW, kPicH);
    p.Mask.Clear(0);
    for (int y = kWater.Top; y < kWater.Bottom; ++y)
        for (int x = kWater.Left; x < kWater.Right; ++x) p.Mask.SetPixel(x, y, RegionColors[0]);
    SetMovingWaves(p.WaveParams[0]);
    p.Loaded = true;
}

// The engine's clock: 40 ms a frame.
int64_t gTick = 0;
int64_t StepTick() { return gTick += 40; }

// A picture column (row) shown at window column x (row y) of v, -1 for margin.
int ShownColumn(const TWorksheetView& v, int x) {
    const int64_t u = x - v.OffsetX();
    const int64_t c = u < 0 ? -1 : v.ScrollX() + u * 100 / v.ZoomPercent();
    return c < v.PictureWidth() ? int(c) : -1;
}
int ShownRow(const TWorksheetView& v, int y) {
    const int64_t u = y - v.OffsetY();
    const int64_t r = u < 0 ? -1 : v.ScrollY() + u * 100 / v.ZoomPercent();
    return r < v.PictureHeight() ? int(r) : -1;
}
bool InWater(int c, int r) { return c >= kWater.Left && c < kWater.Right && r >= kWater.Top && r < kWater.Bottom; }

void Prepare(TWorksheetView& v, const TProject& p, const TBitmap32* frame, int zoom, int clientW, int clientH) {
    v.SetPicture(p.Picture);
    v.SetMask(&p.Mask);
    v.SetPreviewFrame(frame);
    v.SetClientSize(clientW, clientH);
    v.SetZoomPercent(zoom);
    v.UpdateLayout();
}

struct TPassCase {
    const char* Name;
    int Zoom, ClientW, ClientH, ScrollX, ScrollY;
    bool WaterShown;  // some of the water is in the view
};
void PrintTo(const TPassCase& c, std::ostream* os) { *os << c.Name; }

class PreviewPass : public testing::TestWithParam<TPassCase> {};

TEST_P(PreviewPass, GivesTheFullRedrawsPixelsAndLeavesThePictureOutsideTheWater) {
    const TPassCase& c = GetParam();
    TProject p;
    FillScene(p);
    TAnimEngine engine(StepTick, [] { return uint64_t(7); });
    engine.SetProject(p);
    engine.Start();
    TWorksheetView v, full, still;
    Prepare(v, p, &engine.Output(), c.Zoom, c.ClientW, c.ClientH);
    Prepare(full, p, &engine.Output(), c.Zoom, c.ClientW, c.ClientH);
    Prepare(still, p, nullptr, c.Zoom, c.ClientW, c.ClientH);  // the picture alone
    still.SetMask(nullptr);
    v.PreviewMode = full.PreviewMode = true;
    v.ScrollTo(c.ScrollX, c.ScrollY);
    ASSERT_EQ(v.ScrollX(), c.ScrollX);  // the case stays inside the scroll range
    ASSERT_EQ(v.ScrollY(), c.ScrollY);
    still.ScrollTo(c.ScrollX, c.ScrollY);

    bool moved = false;
    for (int frame = 0; frame < 5; ++frame) {
        engine.NextFrame();
        v.TakeDirtyRect();
        v.RedrawFrameRect(engine.ChangedRect());
        const TRect dirty = v.TakeDirtyRect();
        if (frame > 0) {  // the first step after Start changes the whole frame
            // Only the window part that shows the water was composed.
            for (int y = dirty.Top; y < dirty.Bottom; y += std::max(dirty.Height() - 1, 1))
                for (int x = dirty.Left; x < dirty.Right; x += std::max(dirty.Width() - 1, 1))
                    ASSERT_TRUE(InWater(ShownColumn(v, x), ShownRow(v, y)))
                        << "frame " << frame << " at " << x << "," << y;
            EXPECT_EQ(dirty.Width() > 0, c.WaterShown);
        }
        full.ScrollTo(c.ScrollX, c.ScrollY);
        const TBitmap32& got = v.BackBuffer();
        ASSERT_EQ(got.Width(), full.BackBuffer().Width());
        ASSERT_EQ(got.Height(), full.BackBuffer().Height());
        for (int y = 0; y < got.Height(); ++y)
            for (int x = 0; x < got.Width(); ++x) {
                ASSERT_EQ(got.Pixel(x, y), full.BackBuffer().Pixel(x, y))
                    << "frame " << frame << " at " << x << "," << y;
                if (InWater(ShownColumn(v, x), ShownRow(v, y)))
                    moved = moved || got.Pixel(x, y) != still.BackBuffer().Pixel(x, y);
                else
                    ASSERT_EQ(got.Pixel(x, y), still.BackBuffer().Pixel(x, y))
                        << "frame " << frame << " at " << x << "," << y;
            }
    }
    EXPECT_EQ(moved, c.WaterShown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewPass,
    testing::Values(
        // 400 x 300 at 25 % is 100 x 75: centred with margins, or scrolled in a smaller view.
        TPassCase{"Zoom25Centred", 25, 160, 120, 0, 0, true},
        TPassCase{"Zoom25Scrolled", 25, 70, 50, 33, 41, true},
        TPassCase{"Zoom100AtOrigin", 100, 180, 170, 0, 0, true},
        TPassCase{"Zoom100AcrossTheWatersEdge", 100, 150, 120, 241, 97, true},
        TPassCase{"Zoom100AboveTheWater", 100, 150, 120, 10, 5, false},
        TPassCase{"Zoom300AcrossTheWatersCorner", 300, 200, 160, 87, 139, true},
        TPassCase{"Zoom300InsideTheWater", 300, 200, 160, 150, 190, true},
        TPassCase{"Zoom300AwayFromTheWater", 300, 200, 160, 0, 0, false}));

// After anything but a frame step the next pass redraws everything, even
// when the step reports no change: the buffer then equals a full redraw.
TEST(PreviewPassAfterAChange, RedrawsEverything) {
    TProject p;
    FillScene(p);
    TBitmap32 a, b;
    a.Assign(p.Picture);
    b.SetSize(kPicW, kPicH);
    b.Clear(0xFF204060u);
    struct TChange {
        const char* Name;
        void (*Apply)(TWorksheetView&, const TBitmap32& other);
    };
    const TChange changes[] = {
        {"resize", [](TWorksheetView& v, const TBitmap32&) { v.SetClientSize(130, 90), v.UpdateLayout(); }},
        {"zoom", [](TWorksheetView& v, const TBitmap32&) { v.SetZoomPercent(200), v.UpdateLayout(); }},
        {"scroll range", [](TWorksheetView& v, const TBitmap32&) { v.SetClientSize(500, 400), v.UpdateLayout(); }},
        {"other frame", [](TWorksheetView& v, const TBitmap32& other) { v.SetPreviewFrame(&other); }},
        {"preview off and on",
         [](TWorksheetView& v, const TBitmap32&) {
             v.PreviewMode = false;
             v.ScrollTo(v.ScrollX(), v.ScrollY());
             v.PreviewMode = true;
         }},
        {"mask patch before the preview",
         [](TWorksheetView& v, const TBitmap32&) {
             v.PreviewMode = false;
             v.DrawMaskPatch(120, 160, 130, 170, 4);
             v.PreviewMode = true;
         }},
    };
    for (const TChange& change : changes) {
        TWorksheetView v, full;
        Prepare(v, p, &a, 100, 150, 120);
        v.PreviewMode = true;
        v.ScrollTo(50, 60);
        change.Apply(v, b);
        // The frame changes inside the view, where no step reported it.
        for (TBitmap32* f : {&a, &b}) f->SetPixel(60, 70, 0xFF00FF00u);
        v.RedrawFrameRect(TRect{});
        Prepare(full, p, nullptr, v.ZoomPercent(), v.ClientWidth(), v.ClientHeight());
        full.SetPreviewFrame(change.Name == std::string("other frame") ? &b : &a);
        full.PreviewMode = true;
        full.ScrollTo(v.ScrollX(), v.ScrollY());
        ASSERT_EQ(v.BackBuffer().Width(), full.BackBuffer().Width()) << change.Name;
        ASSERT_EQ(v.BackBuffer().Height(), full.BackBuffer().Height()) << change.Name;
        for (int y = 0; y < full.BackBuffer().Height(); ++y)
            for (int x = 0; x < full.BackBuffer().Width(); ++x)
                ASSERT_EQ(v.BackBuffer().Pixel(x, y), full.BackBuffer().Pixel(x, y))
                    << change.Name << " at " << x << "," << y;
        a.Assign(p.Picture);
        b.Clear(0xFF204060u);
    }
}

// Without a change the pass composes nothing when the step changed nothing
// in the view, and a rectangle beyond the frame or the picture is cut to it.
TEST(PreviewPassAfterAChange, ComposesOnlyTheShownPartOfTheRectangle) {
    TProject p;
    FillScene(p);
    TWorksheetView v;
    Prepare(v, p, &p.Picture, 200, 300, 200);
    v.PreviewMode = true;
    v.ScrollTo(20, 30);
    v.TakeDirtyRect();
    v.RedrawFrameRect(TRect{});
    EXPECT_EQ(v.TakeDirtyRect().Width(), 0);
    v.RedrawFrameRect(TRect{-50, -40, 30, 35});  // picture 0..29 x 0..34: from the view's corner
    const TRect r = v.TakeDirtyRect();
    EXPECT_EQ(r.Left, 0);
    EXPECT_EQ(r.Top, 0);
    EXPECT_EQ(r.Right, (30 - 20) * 2);
    EXPECT_EQ(r.Bottom, (35 - 30) * 2);
    v.RedrawFrameRect(TRect{kPicW + 5, 0, kPicW + 50, 10});
    EXPECT_EQ(v.TakeDirtyRect().Width(), 0);
}

}  // namespace
