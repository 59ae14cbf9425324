// The worksheet as a user drives it: drags with the left and right buttons,
// Ctrl-strokes, scroll bars, the brush cursor and the preview.
#include "FWorkSheet.h"

#include "../gui/FrameShots.h"
#include "../gui/GuiTestKit.h"
#include "uCommonConst.h"
#include "uOVProject.h"
#include "WaterScene.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr TColor32 kPictureColor = 0xFF404040u;

class WorksheetWidget : public testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        Project.Picture.SetSize(200, 150);
        Project.Picture.Clear(kPictureColor);
        Project.Mask.SetSize(200, 150);
        Project.Loaded = true;
        Project.Title = "Lake";
        W = std::make_unique<TfmWorksheet>();
        W->resize(300, 200);  // the picture sits at (50, 25)
        W->OnViewChanged = [this] { ++ViewChanged; };
        W->OnMaskEdited = [this] { ++Edited; };
        W->OnMaskErased = [this] { ++Erased; };
        W->show();
        W->AttachProject(Project);
        W->SetTool(ToolPen, 3);
        W->SetMaskIndex(1);  // region 2
    }

    // A drag as a user makes it: press, moves in small steps, release.
    void Drag(Qt::MouseButton button, QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(W.get(), button, mods, from);
        const int steps = 6;
        for (int i = 1; i <= steps; ++i) QTest::mouseMove(W.get(), from + (to - from) * i / steps);
        QTest::mouseRelease(W.get(), button, mods, to);
    }

    // A move with no button down, as the window system sends it.
    void Hover(QPoint p) {
        QMouseEvent e(QEvent::MouseMove, p, W->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(W.get(), &e);
    }

    QImage Shown() { return W->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    int CountMask(TColor32 c) const {
        int n = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) n += Project.Mask.Pixel(x, y) == c;
        return n;
    }

    TProject Project;
    std::unique_ptr<TfmWorksheet> W;
    int ViewChanged = 0, Edited = 0, Erased = 0;
};

TEST_F(WorksheetWidget, LeftDragPaintsTheSelectedRegionAlongTheStrokeOnly) {
    Drag(Qt::LeftButton, QPoint(70, 60), QPoint(190, 108));  // picture (20, 35) to (140, 83)
    EXPECT_EQ(Edited, 1);
    EXPECT_EQ(Erased, 0);
    EXPECT_EQ(W->History().Count(), 2);
    EXPECT_EQ(Project.Mask.Pixel(20, 35), RegionColors[1]);
    EXPECT_EQ(Project.Mask.Pixel(70, 55), RegionColors[1]);
    EXPECT_EQ(Project.Mask.Pixel(140, 83), RegionColors[1]);
    EXPECT_EQ(Project.Mask.Pixel(70, 62), 0u);
    // Every changed pixel is region 2, all within the pen of the line.
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            const TColor32 m = Project.Mask.Pixel(x, y);
            ASSERT_TRUE(m == 0 || m == RegionColors[1]);
            if (m) {
                const double dist = std::abs((x - 20) * 48.0 - (y - 35) * 120.0) / std::hypot(120.0, 48.0);
                ASSERT_LE(dist, 3.0) << x << "," << y;
            }
        }
    // The window shows the region's colour over the picture where it was painted.
    const QImage shown = Shown();
    EXPECT_EQ(shown.pixel(120, 80), (kPictureColor | RegionColors[1]));
    EXPECT_EQ(shown.pixel(120, 90), kPictureColor);
    EXPECT_EQ(shown.pixel(10, 10), 0xFFD0D0D0u);

    W->Undo();
    EXPECT_EQ(CountMask(0), 200 * 150);
    EXPECT_EQ(Shown().pixel(120, 80), kPictureColor);
}

TEST_F(WorksheetWidget, RightDragErases) {
    Project.Mask.Clear(RegionColors[0]);
    W->AttachProject(Project);
    Drag(Qt::RightButton, QPoint(60, 100), QPoint(240, 100));  // picture row 75
    EXPECT_EQ(Edited, 1);
    EXPECT_EQ(Erased, 1);
    EXPECT_EQ(Project.Mask.Pixel(100, 75), 0u);
    EXPECT_EQ(Project.Mask.Pixel(100, 78), 0u);
    EXPECT_EQ(Project.Mask.Pixel(100, 79), RegionColors[0]);
    EXPECT_EQ(CountMask(0) + CountMask(RegionColors[0]), 200 * 150);
}

TEST_F(WorksheetWidget, CtrlDragKeepsToItsFirstAxis) {
    W->SetTool(ToolPen, 0);
    QTest::mousePress(W.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(100, 100));
    QTest::mouseMove(W.get(), QPoint(101, 102));  // first move: more down than sideways
    QTest::mouseMove(W.get(), QPoint(180, 150));
    QTest::mouseMove(W.get(), QPoint(20, 160));
    QTest::mouseRelease(W.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(20, 160));
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool onColumn = x == 50 && y >= 75 && y <= 135;
            ASSERT_EQ(Project.Mask.Pixel(x, y), onColumn ? RegionColors[1] : 0u) << x << "," << y;
        }
}

TEST_F(WorksheetWidget, FillClickFillsAndADragFromTheMarginIsClipped) {
    W->SetTool(ToolFill, 3);
    W->SetMaskIndex(3);
    QTest::mouseClick(W.get(), Qt::LeftButton, {}, QPoint(5, 5));  // grey margin: nothing
    EXPECT_EQ(CountMask(0), 200 * 150);
    QTest::mouseClick(W.get(), Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_EQ(CountMask(RegionColors[3]), 200 * 150);
    EXPECT_EQ(W->History().Count(), 3);
    W->SetTool(ToolPen, 2);
    Drag(Qt::RightButton, QPoint(10, 100), QPoint(80, 100));  // from the margin into the picture
    EXPECT_EQ(Project.Mask.Pixel(0, 75), 0u);
    EXPECT_EQ(Project.Mask.Pixel(30, 75), 0u);
    EXPECT_EQ(Project.Mask.Pixel(33, 75), RegionColors[3]);
}

TEST_F(WorksheetWidget, BrushCursorIsDrawnInvertedOverTheCleanImage) {
    EXPECT_EQ(W->cursor().shape(), Qt::BlankCursor);
    W->SetZoom(200);  // pen radius 3 shows as 6 window pixels
    Hover(QPoint(100, 100));
    const TBitmap32& back = W->Kernel().View.BackBuffer();
    QImage shown = Shown();
    EXPECT_EQ(shown.pixel(100, 94), (back.Pixel(100, 94) ^ 0x00FFFFFFu));  // top of the circle
    EXPECT_EQ(shown.pixel(106, 100), (back.Pixel(106, 100) ^ 0x00FFFFFFu));
    EXPECT_EQ(shown.pixel(100, 100), back.Pixel(100, 100));  // the centre is clear
    EXPECT_EQ(back.Pixel(100, 94), kPictureColor);           // the buffer stays clean
    // Leaving the window takes the brush cursor away.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(W.get(), &leave);
    shown = Shown();
    EXPECT_EQ(shown.pixel(100, 94), back.Pixel(100, 94));
    // No tool, no brush: the system cursor comes back.
    W->SetTool(ToolNone, 0);
    EXPECT_NE(W->cursor().shape(), Qt::BlankCursor);
}

TEST_F(WorksheetWidget, ScrollBarsFollowTheZoomAndScrollTheView) {
    EXPECT_FALSE(W->vScrollBar->isVisible());
    EXPECT_FALSE(W->pnlScrollBar->isVisible());
    const int before = ViewChanged;
    W->SetZoom(400);
    EXPECT_GT(ViewChanged, before);
    EXPECT_TRUE(W->vScrollBar->isVisible());
    EXPECT_TRUE(W->pnlScrollBar->isVisible());
    EXPECT_TRUE(W->ScrollCorner->isVisible());
    EXPECT_EQ(W->ViewWidth(), 283);
    EXPECT_EQ(W->ViewHeight(), 184);
    EXPECT_EQ(W->hScrollBar->maximum(), 200 - 283 * 100 / 400);
    EXPECT_EQ(W->vScrollBar->maximum(), 150 - 184 * 100 / 400);
    const int beforeScroll = ViewChanged;
    W->hScrollBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // a click on the arrow
    EXPECT_EQ(W->ScrollX(), 5);
    EXPECT_EQ(ViewChanged, beforeScroll + 1);
    W->vScrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(W->ScrollY(), 20);
    // Painting lands where the view now shows.
    QTest::mouseClick(W.get(), Qt::LeftButton, {}, QPoint(41, 41));
    EXPECT_EQ(Project.Mask.Pixel(15, 30), RegionColors[1]);
    // A wider window needs no horizontal bar any more.
    W->resize(900, 300);
    EXPECT_FALSE(W->pnlScrollBar->isVisible());
    EXPECT_EQ(W->ViewWidth(), 900 - 17);
}

TEST_F(WorksheetWidget, PreviewShowsTheEngineFrameWhilePaintingGoesOn) {
    TBitmap32 frame(200, 150);
    frame.Clear(0xFF2060A0u);
    W->SetPreviewFrame(frame);
    W->SetPreviewMode(true);
    W->Redraw();
    EXPECT_EQ(Shown().pixel(150, 100), 0xFF2060A0u);
    Drag(Qt::LeftButton, QPoint(100, 100), QPoint(140, 100));
    EXPECT_EQ(Project.Mask.Pixel(70, 75), RegionColors[1]);
    EXPECT_EQ(Shown().pixel(120, 110), 0xFF2060A0u);
    W->SetPreviewMode(false);
    W->Redraw();
    EXPECT_EQ(Shown().pixel(120, 100), (kPictureColor | RegionColors[1]));
}

// A preview frame repaints the part of the view it changed; the scroll bars
// that cover the window's edges are not painted again for it.
TEST_F(WorksheetWidget, PreviewFrameRepaintsTheViewNotTheScrollBars) {
    W->SetZoom(400);  // both bars show
    TBitmap32 frame(200, 150);
    frame.Clear(0xFF2060A0u);
    W->SetPreviewFrame(frame);
    W->SetPreviewMode(true);
    W->Redraw();
    ProcessPendingEvents();
    TPaintRecorder view(W.get()), vBar(W->vScrollBar), hBar(W->hScrollBar), corner(W->ScrollCorner);
    frame.Clear(0xFF40A020u);
    W->RedrawPreviewRect(frame.BoundsRect());
    ASSERT_TRUE(WaitUntil([&] { return view.Paints > 0; }));
    EXPECT_EQ(view.Painted.boundingRect(), QRect(0, 0, W->ViewWidth(), W->ViewHeight()));
    EXPECT_EQ(vBar.Paints + hBar.Paints + corner.Paints, 0);
    EXPECT_EQ(Screenshot(*W).Pixel(W->ViewWidth() - 1, W->ViewHeight() - 1) & 0xFFFFFF, 0x40A020u);
}

// The worksheet paints its back buffer straight into its window's buffer:
// wherever it sits in its window, the window shows the back buffer pixel for
// pixel over the view, at any zoom and scroll, also after a preview frame
// repainted a part of it.
TEST(WorksheetWindow, ShowsTheBackBufferPixelForPixel) {
    EnsureApplication();
    TProject project;
    FillWaterScene(project, 400, 300);
    project.Loaded = true;
    TBitmap32 frame;
    PaintTexturedPicture(frame, 400, 300);
    struct TCase {
        const char* Name;
        int Zoom, ScrollX, ScrollY;
        bool Preview;
    } cases[] = {
        {"centred with margins", 50, 0, 0, false},
        {"at 100 %, scrolled", 100, 37, 21, true},
        {"at 300 %, scrolled", 300, 150, 120, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QWidget window;
        window.resize(360, 260);
        TfmWorksheet* w = new TfmWorksheet(&window);
        w->setGeometry(13, 7, 320, 230);
        window.show();
        w->AttachProject(project);
        w->SetPreviewFrame(frame);
        w->SetPreviewMode(c.Preview);
        w->SetZoom(c.Zoom);
        w->ScrollTo(c.ScrollX, c.ScrollY);
        TPaintRecorder painted(w);
        const auto showsTheBackBuffer = [&] {
            const TBitmap32 shot = Screenshot(window);
            const TBitmap32& back = w->Kernel().View.BackBuffer();
            for (int y = 0; y < w->ViewHeight(); ++y)
                for (int x = 0; x < w->ViewWidth(); ++x)
                    if ((shot.Pixel(13 + x, 7 + y) ^ back.Pixel(x, y)) & 0xFFFFFF) return false;
            return true;
        };
        ASSERT_TRUE(WaitUntil([&] { return painted.Paints > 0; }));
        EXPECT_TRUE(showsTheBackBuffer());
        // A frame step changes a part of the frame: only that part is painted.
        for (int y = 100; y < 160; ++y)
            for (int x = 120; x < 200; ++x) frame.SetPixel(x, y, frame.Pixel(x, y) ^ 0x00A0C0E0u);
        painted.Clear();
        w->RedrawPreviewRect(TRect{120, 100, 200, 160});
        ASSERT_TRUE(WaitUntil([&] { return painted.Paints > 0; }));
        EXPECT_TRUE(showsTheBackBuffer());
        w->DetachProject();
    }
}

TEST_F(WorksheetWidget, DetachedOrUnloadedItIgnoresTheMouse) {
    Project.Loaded = false;
    Drag(Qt::LeftButton, QPoint(70, 60), QPoint(170, 100));
    EXPECT_EQ(CountMask(0), 200 * 150);
    EXPECT_EQ(Edited, 0);
    Project.Loaded = true;
    W->DetachProject();
    EXPECT_EQ(W->AttachedProject(), nullptr);
    Drag(Qt::LeftButton, QPoint(70, 60), QPoint(170, 100));
    EXPECT_EQ(CountMask(0), 200 * 150);
    EXPECT_EQ(Edited, 0);
    EXPECT_FALSE(W->vScrollBar->isVisible());
    EXPECT_NE(W->cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(Shown().pixel(120, 80), 0xFFD0D0D0u);  // the background colour
}

}  // namespace
