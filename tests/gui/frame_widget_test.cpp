// The frame widget: where a changed part of the frame lands on the widget,
// and that painting only that part leaves the window as painting it all.
#include "FrameShots.h"
#include "FrameWidget.h"
#include "GuiTestKit.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Checks the two halves of partial painting: WidgetRectOf maps a changed frame rectangle to widget
// pixels, and ShowChanged paints just that area. The second test draws one pattern, replaces a
// part with the same pattern under another seed, and compares the window with a full repaint.
TBitmap32 Pattern(int w, int h, int seed) {
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(uint8_t(x * 5 + seed), uint8_t(y * 7), uint8_t(x * y + seed)));
    return b;
}

}  // namespace

TEST(FrameWidget, ChangedPartOnTheWidget) {
    EnsureApplication();
    // Changed holds left, top, right and bottom, the last two exclusive, while Expected holds x,
    // y, width and height. In the stretched-down case the factor is one half: columns 100 to 104
    // become 50 to 52, and a pixel more on either side gives x 49 and width 4.
    struct TCase {
        const char* Name;
        bool Stretched;
        int OffsetX, OffsetY, FrameW, FrameH;
        TRect Changed;
        QRect Expected;
    } cases[] = {
        {"placed", false, 10, 20, 100, 50, {0, 0, 5, 5}, QRect(10, 20, 5, 5)},
        {"cut at the widget's edges", false, -10, -10, 300, 300, {0, 0, 30, 30}, QRect(0, 0, 20, 20)},
        {"outside the widget", false, 190, 90, 100, 50, {20, 20, 30, 30}, QRect()},
        {"nothing changed", false, 0, 0, 100, 50, {5, 5, 5, 9}, QRect()},
        {"stretched twice, one pixel more around", true, 0, 0, 100, 50, {10, 10, 20, 20}, QRect(19, 19, 22, 22)},
        {"stretched, the whole frame", true, 0, 0, 100, 50, {0, 0, 100, 50}, QRect(0, 0, 200, 100)},
        {"stretched down", true, 0, 0, 400, 200, {100, 100, 104, 102}, QRect(49, 49, 4, 3)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFrameWidget widget;
        widget.resize(200, 100);
        const TBitmap32 frame(c.FrameW, c.FrameH);
        widget.SetFrame(&frame);
        widget.SetOffset(c.OffsetX, c.OffsetY);
        widget.SetStretched(c.Stretched);
        EXPECT_EQ(widget.WidgetRectOf(c.Changed), c.Expected);
    }
}

TEST(FrameWidget, PaintingTheChangedPartLeavesTheWindowAsPaintingItAll) {
    EnsureApplication();
    for (const bool stretched : {false, true}) {
        SCOPED_TRACE(stretched ? "stretched" : "placed");
        TFrameWidget widget;
        widget.resize(300, 200);
        // Stretched from 97 x 61 to 300 x 200 the factors are not whole numbers, so frame pixels
        // end between widget pixels.
        TBitmap32 frame = Pattern(97, 61, 0);
        widget.SetOffset(40, 30);
        widget.SetStretched(stretched);
        widget.show();
        widget.ShowFrame(&frame);
        // The first full paint must be over before the recorder is installed, or its region would
        // be counted too.
        ProcessPendingEvents();
        // The frame changes inside a part; only that part is painted.
        const TRect changed{20, 10, 51, 33};
        const TBitmap32 next = Pattern(97, 61, 90);
        for (int y = changed.Top; y < changed.Bottom; ++y)
            for (int x = changed.Left; x < changed.Right; ++x) frame.SetPixel(x, y, next.Pixel(x, y));
        TPaintRecorder recorder(&widget);
        widget.ShowChanged(changed);
        ProcessPendingEvents();
        // Checked before grab(), which makes the widget paint itself again and would add to the
        // recorded region.
        EXPECT_EQ(recorder.Painted, QRegion(widget.WidgetRectOf(changed)));
        TBitmap32 whole;
        ImageToBitmap(widget.grab().toImage(), whole);
        const TBitmap32 shown = Screenshot(widget);
        // An empty rectangle contains no pixel, so each difference counts as Outside.
        EXPECT_EQ(DiffShots(whole, shown, QRect()).Outside, 0);
    }
}
