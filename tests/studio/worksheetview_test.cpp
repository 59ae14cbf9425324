// What the worksheet shows: layout, point conversion and the composed image.
#include "uWorksheetView.h"

#include "uCommonConst.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

constexpr TColor32 kGrey = TWorksheetView::MarginColor;

TBitmap32 Picture(int w, int h) {
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(uint8_t(x * 7), uint8_t(y * 5), uint8_t(x + y)));
    return b;
}

// A view of a picture of the given size in a client of the given size.
void Prepare(TWorksheetView& v, int picW, int picH, int zoom, int clientW, int clientH) {
    v.SetPicture(TBitmap32(picW, picH));
    v.SetClientSize(clientW, clientH);
    v.SetZoomPercent(zoom);
}

// ---- UpdateLayout ----

struct TLayoutCase {
    const char* Name;
    int PicW, PicH, Zoom, ClientW, ClientH, ScrollX, ScrollY;
    int ViewW, ViewH, OffsetX, OffsetY;
    bool VBar, HBar;
    int VMax, HMax, NewScrollX, NewScrollY;
};
void PrintTo(const TLayoutCase& c, std::ostream* os) { *os << c.Name; }

class Layout : public testing::TestWithParam<TLayoutCase> {};

TEST_P(Layout, GivesViewOffsetsAndBars) {
    const TLayoutCase& c = GetParam();
    TWorksheetView v;
    Prepare(v, c.PicW, c.PicH, c.Zoom, c.ClientW, c.ClientH);
    v.ScrollTo(c.ScrollX, c.ScrollY);  // lowered into range by the layout
    v.UpdateLayout();
    EXPECT_EQ(v.ViewWidth(), c.ViewW);
    EXPECT_EQ(v.ViewHeight(), c.ViewH);
    EXPECT_EQ(v.OffsetX(), c.OffsetX);
    EXPECT_EQ(v.OffsetY(), c.OffsetY);
    EXPECT_EQ(v.VScrollBarVisible(), c.VBar);
    EXPECT_EQ(v.HScrollBarVisible(), c.HBar);
    if (c.VBar) {
        EXPECT_EQ(v.VScrollMax(), c.VMax);
    }
    if (c.HBar) {
        EXPECT_EQ(v.HScrollMax(), c.HMax);
    }
    EXPECT_EQ(v.ScrollX(), c.NewScrollX);
    EXPECT_EQ(v.ScrollY(), c.NewScrollY);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    testing::Values(
        // Smaller than the view: centred, no bars, scroll 0 on both axes.
        TLayoutCase{"CentredAt100", 400, 300, 100, 800, 600, 30, 20, 800, 600, 200, 150, false, false, 0, 0, 0, 0},
        TLayoutCase{"CentredAt25", 400, 300, 25, 800, 600, 0, 0, 800, 600, 350, 262, false, false, 0, 0, 0, 0},
        TLayoutCase{"ExactFit", 800, 600, 100, 800, 600, 0, 0, 800, 600, 0, 0, false, false, 0, 0, 0, 0},
        // At 25 % the range is the picture less four times the view.
        TLayoutCase{"BothBarsAt25", 4000, 3000, 25, 800, 600, 5000, 5000, 783, 584, 0, 0, true, true, 664, 868, 868,
                    664},
        // The vertical bar narrows the view so that the width no longer fits.
        TLayoutCase{"VerticalBarBringsHorizontal", 790, 700, 100, 800, 600, 3, 9, 783, 584, 0, 0, true, true, 116, 7,
                    3, 9},
        TLayoutCase{"OnlyVertical", 500, 1000, 100, 800, 600, 50, 20, 783, 600, 141, 0, true, false, 400, 0, 0, 20},
        TLayoutCase{"OnlyHorizontal", 1000, 500, 100, 800, 600, 900, 40, 800, 584, 0, 42, false, true, 0, 200, 200,
                    0},
        TLayoutCase{"BothAt400", 100, 100, 400, 300, 300, 10, 10, 283, 284, 0, 0, true, true, 29, 30, 10, 10},
        TLayoutCase{"ZoomFloorsTheSize", 101, 101, 75, 76, 76, 0, 0, 76, 76, 0, 0, false, false, 0, 0, 0, 0},
        TLayoutCase{"EmptyPicture", 0, 0, 100, 80, 60, 4, 4, 80, 60, 40, 30, false, false, 0, 0, 0, 0},
        TLayoutCase{"TinyClient", 50, 50, 100, 10, 10, 0, 0, 0, 0, 0, 0, true, true, 50, 50, 0, 0}),
    [](const testing::TestParamInfo<TLayoutCase>& info) { return std::string(info.param.Name); });

// ---- point conversion ----

struct TPointCase {
    const char* Name;
    int PicW, PicH, Zoom, ClientW, ClientH, ScrollX, ScrollY;
    int WinX, WinY, PicX, PicY;    // window -> picture
    int BackX, BackY, ToX, ToY;    // picture -> window
};
void PrintTo(const TPointCase& c, std::ostream* os) { *os << c.Name; }

class PointConversion : public testing::TestWithParam<TPointCase> {};

TEST_P(PointConversion, MapsBothWays) {
    const TPointCase& c = GetParam();
    TWorksheetView v;
    Prepare(v, c.PicW, c.PicH, c.Zoom, c.ClientW, c.ClientH);
    v.UpdateLayout();
    v.ScrollTo(c.ScrollX, c.ScrollY);
    EXPECT_EQ(v.WindowToPicture(c.WinX, c.WinY), (TWorksheetPoint{c.PicX, c.PicY}));
    EXPECT_EQ(v.PictureToWindow(c.BackX, c.BackY), (TWorksheetPoint{c.ToX, c.ToY}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointConversion,
    testing::Values(
        // 100 %: identity plus offsets and scroll.
        TPointCase{"IdentityWithOffsets", 400, 300, 100, 800, 600, 0, 0, 205, 157, 5, 7, 5, 7, 205, 157},
        TPointCase{"IdentityWithScroll", 2000, 1000, 100, 800, 600, 120, 30, 10, 20, 130, 50, 130, 50, 10, 20},
        // The grey margin maps outside the picture.
        TPointCase{"MarginMapsOutside", 400, 300, 100, 800, 600, 0, 0, 3, 2, -197, -148, -1, 400, 199, 550},
        // 25 %: one window pixel covers four picture pixels.
        TPointCase{"Quarter", 4000, 3000, 25, 800, 600, 100, 40, 10, 11, 140, 84, 141, 86, 10, 12},
        // 400 %: halves go to the even neighbour.
        TPointCase{"FourTimesHalfDown", 100, 100, 400, 300, 300, 10, 5, 2, 6, 10, 7, 11, 6, 4, 4},
        TPointCase{"FourTimesThreeQuarters", 100, 100, 400, 300, 300, 10, 5, 3, 3, 11, 6, 12, 8, 8, 12},
        TPointCase{"TwiceHalves", 1000, 1000, 200, 300, 300, 0, 0, 1, 3, 0, 2, 3, 5, 6, 10},
        TPointCase{"ThreeQuarters", 400, 300, 75, 800, 600, 0, 0, 253, 188, 4, 1, 4, 1, 253, 188},
        TPointCase{"HalfSizeHalves", 400, 300, 50, 800, 600, 0, 0, 301, 227, 2, 4, 3, 5, 302, 227}),
    [](const testing::TestParamInfo<TPointCase>& info) { return std::string(info.param.Name); });

// ---- composing ----

TColor32 Composed(TColor32 picture, TColor32 mask, bool invert) {
    const TColor32 m = mask & 0x00FFFFFFu;
    return (invert ? picture ^ m : picture | m) | 0xFF000000u;
}

TEST(Compose, CentresThePictureWithGreyMarginsAndLaysTheMaskOver) {
    for (const bool invert : {false, true}) {
        TWorksheetView v;
        const TBitmap32 pic = Picture(4, 3);
        TBitmap32 mask(4, 3);
        mask.SetPixel(1, 1, RegionColors[0]);
        mask.SetPixel(2, 1, RegionColors[3]);
        mask.SetPixel(3, 2, 0x7F00FF00u);  // damaged: a fourth byte; the view stays opaque
        v.SetPicture(pic);
        v.SetMask(&mask);
        v.InvertMask = invert;
        v.SetClientSize(11, 8);
        v.UpdateLayout();
        v.ScrollTo(0, 0);
        ASSERT_EQ(v.OffsetX(), 3);
        ASSERT_EQ(v.OffsetY(), 2);
        const TBitmap32& back = v.BackBuffer();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 11; ++x) {
                const bool inside = x >= 3 && x < 7 && y >= 2 && y < 5;
                const TColor32 want =
                    inside ? Composed(pic.Pixel(x - 3, y - 2), mask.Pixel(x - 3, y - 2), invert) : kGrey;
                ASSERT_EQ(back.Pixel(x, y), want) << x << "," << y << " invert " << invert;
            }
        const TRect dirty = v.TakeDirtyRect();
        EXPECT_EQ(dirty.Width(), 11);
        EXPECT_EQ(dirty.Height(), 8);
    }
}

// v shows pic and mask in a client area of w x h at zoom, scrolled to sx, sy.
void ShowComposed(TWorksheetView& v, const TBitmap32& pic, const TBitmap32& mask, int w, int h, int zoom, int sx,
                  int sy) {
    v.SetPicture(pic);
    v.SetMask(&mask);
    v.SetClientSize(w, h);
    v.SetZoomPercent(zoom);
    v.UpdateLayout();
    v.ScrollTo(sx, sy);
}

// Every pixel of the view's back buffer is the composed picture pixel its
// window point maps to at zoom, grey outside the picture.
void ExpectRowRule(const TWorksheetView& v, const TBitmap32& pic, const TBitmap32& mask, int zoom) {
    const TBitmap32& back = v.BackBuffer();
    for (int y = 0; y < v.ViewHeight(); ++y)
        for (int x = 0; x < v.ViewWidth(); ++x) {
            const int u = x - v.OffsetX(), w = y - v.OffsetY();
            const int px = v.ScrollX() + u * 100 / zoom, py = v.ScrollY() + w * 100 / zoom;
            const bool inside = u >= 0 && w >= 0 && px < pic.Width() && py < pic.Height();
            const TColor32 want = inside ? Composed(pic.Pixel(px, py), mask.Pixel(px, py), false) : kGrey;
            ASSERT_EQ(back.Pixel(x, y), want) << "zoom " << zoom << " at " << x << "," << y;
        }
}

TEST(Compose, ZoomedViewsRepeatOrDropWholeRowsAndColumns) {
    const TBitmap32 pic = Picture(64, 48);
    TBitmap32 mask(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) mask.SetPixel(x, y, (x + y) % 3 ? 0 : RegionColors[size_t((x * y) % 4)]);
    for (const int zoom : {25, 50, 75, 100, 200, 300, 400}) {
        TWorksheetView v;
        ShowComposed(v, pic, mask, 70, 50, zoom, zoom > 100 ? 5 : 0, zoom > 100 ? 3 : 0);
        ExpectRowRule(v, pic, mask, zoom);
    }
    // At 400 % each picture pixel is a 4 x 4 block from the picture's corner.
    TWorksheetView v;
    v.SetPicture(pic);
    v.SetMask(&mask);
    v.SetClientSize(40, 40);
    v.SetZoomPercent(400);
    v.UpdateLayout();
    v.ScrollTo(2, 1);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) ASSERT_EQ(v.BackBuffer().Pixel(x, y), v.BackBuffer().Pixel(x / 4 * 4, y / 4 * 4));
    EXPECT_EQ(v.BackBuffer().Pixel(0, 0), Composed(pic.Pixel(2, 1), mask.Pixel(2, 1), false));
}

// A redraw large enough to be composed in bands on the workers gives, pixel
// for pixel, what the rows composed one by one give (odd sizes, so that the
// bands do not divide evenly).
TEST(Compose, LargeRedrawsInBandsMatchTheRowRule) {
    const int pw = 1103, ph = 707;
    const TBitmap32 pic = Picture(pw, ph);
    TBitmap32 mask(pw, ph);
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) mask.SetPixel(x, y, (x / 3 + y / 5) % 4 ? 0 : RegionColors[size_t((x + y) % 4)]);
    for (const int zoom : {25, 100, 300}) {
        TWorksheetView v;
        ShowComposed(v, pic, mask, 1021, 613, zoom, zoom > 100 ? 17 : 0, zoom > 100 ? 11 : 0);
        ExpectRowRule(v, pic, mask, zoom);
    }
}

TEST(Compose, PreviewShowsTheFrameWithoutTheMask) {
    const TBitmap32 pic = Picture(6, 4);
    TBitmap32 mask(6, 4);
    mask.Clear(RegionColors[1]);
    TBitmap32 frame(5, 4);  // a frame narrower than the picture: black beyond it
    frame.Clear(0xFF336699u);
    TWorksheetView v;
    v.SetPicture(pic);
    v.SetMask(&mask);
    v.SetClientSize(6, 4);
    v.UpdateLayout();
    v.PreviewMode = true;
    v.ScrollTo(0, 0);  // no frame set yet: picture and mask
    EXPECT_EQ(v.BackBuffer().Pixel(2, 2), Composed(pic.Pixel(2, 2), RegionColors[1], false));
    v.SetPreviewFrame(&frame);
    v.ScrollTo(0, 0);
    EXPECT_EQ(v.BackBuffer().Pixel(2, 2), 0xFF336699u);
    EXPECT_EQ(v.BackBuffer().Pixel(5, 3), 0xFF000000u);
    // Pen patches wait for the next full redraw in preview mode.
    v.TakeDirtyRect();
    v.DrawMaskPatch(1, 1, 2, 2, 1);
    EXPECT_EQ(v.TakeDirtyRect().Width(), 0);
}

TEST(Compose, MaskOfAnotherSizeIsReadOnlyWhereItHasPixels) {
    const TBitmap32 pic = Picture(6, 5);
    for (const auto& [mw, mh] : {std::pair{3, 2}, std::pair{9, 8}, std::pair{0, 0}}) {
        TBitmap32 mask(mw, mh);
        mask.Clear(RegionColors[2]);
        TWorksheetView v;
        v.SetPicture(pic);
        v.SetMask(&mask);
        v.SetClientSize(6, 5);
        v.UpdateLayout();
        v.ScrollTo(0, 0);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                const TColor32 m = x < mw && y < mh ? RegionColors[2] : 0;
                ASSERT_EQ(v.BackBuffer().Pixel(x, y), Composed(pic.Pixel(x, y), m, false)) << mw << " " << x << "," << y;
            }
    }
}

TEST(Compose, APatchGivesWhatAFullRedrawGives) {
    const TBitmap32 pic = Picture(90, 70);
    for (const int zoom : {25, 75, 100, 200, 400}) {
        for (const auto& [sx, sy] : {std::pair{0, 0}, std::pair{7, 5}}) {
            TBitmap32 mask(90, 70);
            TWorksheetView v;
            v.SetPicture(pic);
            v.SetMask(&mask);
            v.SetClientSize(120, 100);
            v.SetZoomPercent(zoom);
            v.UpdateLayout();
            v.ScrollTo(sx, sy);
            // Paint near the corners and the middle, then patch only there.
            const int spots[][2] = {{0, 0}, {89, 69}, {45, 30}, {sx + 3, sy + 2}};
            for (const auto& s : spots) {
                for (int y = std::max(s[1] - 2, 0); y <= std::min(s[1] + 2, 69); ++y)
                    for (int x = std::max(s[0] - 2, 0); x <= std::min(s[0] + 2, 89); ++x)
                        mask.SetPixel(x, y, RegionColors[0]);
                v.DrawMaskPatch(s[0], s[1], s[0], s[1], 2);
            }
            TBitmap32 patched;
            patched.Assign(v.BackBuffer());
            v.ScrollTo(sx, sy);
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 120; ++x)
                    ASSERT_EQ(patched.Pixel(x, y), v.BackBuffer().Pixel(x, y))
                        << "zoom " << zoom << " scroll " << sx << " at " << x << "," << y;
        }
    }
}

TEST(Compose, APatchRedrawsOnlyAroundTheSegment) {
    TBitmap32 mask(200, 200);
    TWorksheetView v;
    v.SetPicture(Picture(200, 200));
    v.SetMask(&mask);
    v.SetClientSize(400, 400);
    v.SetZoomPercent(200);
    v.UpdateLayout();
    v.ScrollTo(10, 20);
    v.TakeDirtyRect();
    v.DrawMaskPatch(60, 50, 50, 70, 3);  // picture 45..65 x 45..75 after growing by radius + 2
    const TRect r = v.TakeDirtyRect();
    EXPECT_EQ(r.Left, (45 - 10) * 2);
    EXPECT_EQ(r.Right, (66 - 10) * 2);
    EXPECT_EQ(r.Top, (45 - 20) * 2);
    EXPECT_EQ(r.Bottom, (76 - 20) * 2);
}

}  // namespace
