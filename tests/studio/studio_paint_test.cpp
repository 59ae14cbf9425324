// The studio as a user paints with it: a project opened from the command
// line, a region chosen with Ctrl+2, strokes dragged with the mouse, saved
// with Ctrl+S, undone with Ctrl+Z, erased with the right button.
#include "StudioTestKit.h"

#include <cmath>

namespace {

QColor Rgb(TColor32 c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Distance of (x, y) from the segment a-b.
double DistanceToSegment(double x, double y, QPoint a, QPoint b) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - a.x()) * dx + (y - a.y()) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (a.x() + t * dx), y - (a.y() + t * dy));
}

struct TMaskChange {
    int Changed = 0;     // pixels that differ
    int Elsewhere = 0;   // of those, farther than the pen's radius from the stroke
    int OtherValue = 0;  // of those, not the expected value
};

TMaskChange Compare(const TBitmap32& before, const TBitmap32& after, QPoint a, QPoint b, double radius,
                    TColor32 expected) {
    TMaskChange c;
    for (int y = 0; y < before.Height(); ++y)
        for (int x = 0; x < before.Width(); ++x) {
            if (before.Pixel(x, y) == after.Pixel(x, y)) continue;
            ++c.Changed;
            c.Elsewhere += DistanceToSegment(x, y, a, b) > radius + 0.5;
            c.OtherValue += after.Pixel(x, y) != expected;
        }
    return c;
}

TEST_F(StudioTest, PaintSaveUndoAndEraseAsAUserDoes) {
    const std::string path = FilesDir + "lake.ovp";
    WriteStudioProject(path, "Lake", 400, 300);
    const TBitmap32 original = StoredMask(path);
    TfmStudio& w = Start({path});
    ASSERT_TRUE(w.ProjectShown());
    EXPECT_FALSE(w.IsModified());
    EXPECT_EQ(w.CurrentProject().FileName, path);
    const double radius = 2 * TfmStudio::InitialPenSize;  // the pen's radius in picture pixels

    // Region 2, a stroke across the sky and into the water.
    Key(Qt::Key_2);
    EXPECT_EQ(w.Worksheet()->MaskIndex(), 1);
    const QPoint a(60, 60), b(300, 200);
    Drag(Qt::LeftButton, a, b);
    EXPECT_TRUE(w.IsModified());
    EXPECT_TRUE(w.Undo1->isEnabled());
    Key(Qt::Key_S);
    EXPECT_FALSE(w.IsModified());
    const TBitmap32 painted = StoredMask(path);
    const TMaskChange stroke = Compare(original, painted, a, b, radius, RegionColors[1]);
    EXPECT_GT(stroke.Changed, 5000);
    EXPECT_EQ(stroke.Elsewhere, 0);
    EXPECT_EQ(stroke.OtherValue, 0);
    EXPECT_EQ(painted.Pixel(180, 130), RegionColors[1]);  // on the stroke

    // Undone and saved: the original mask exactly.
    Key(Qt::Key_Z);
    EXPECT_TRUE(w.IsModified());  // undo changes the mask as a stroke does
    EXPECT_FALSE(w.Undo1->isEnabled());
    EXPECT_TRUE(w.Redo1->isEnabled());
    Key(Qt::Key_S);
    EXPECT_TRUE(SameMask(StoredMask(path), original));

    // The right button erases along its stroke, in the water of region 1.
    const QPoint c(40, 240), d(360, 240);
    Drag(Qt::RightButton, c, d);
    Key(Qt::Key_S);
    const TBitmap32 erased = StoredMask(path);
    const TMaskChange rub = Compare(original, erased, c, d, radius, 0);
    EXPECT_GT(rub.Changed, 10000);
    EXPECT_EQ(rub.Elsewhere, 0);
    EXPECT_EQ(rub.OtherValue, 0);
    EXPECT_EQ(erased.Pixel(200, 240), 0u);
    EXPECT_EQ(erased.Pixel(200, 290), RegionColors[0]);  // beyond the pen
}

TEST_F(StudioTest, ClearMaskUndoAndRedoMarkTheProjectChanged) {
    const std::string path = FilesDir + "lake.ovp";
    WriteStudioProject(path);
    const TBitmap32 original = StoredMask(path);
    TfmStudio& w = Start({path});

    Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(w.IsModified());
    const TBitmap32& mask = w.CurrentProject().Mask;
    EXPECT_EQ(mask.Pixel(10, 100), 0u);
    EXPECT_TRUE(w.Undo1->isEnabled());

    Key(Qt::Key_S);
    Key(Qt::Key_Z);
    EXPECT_TRUE(w.IsModified());
    EXPECT_TRUE(SameMask(mask, original));
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // redo
    EXPECT_EQ(mask.Pixel(10, 100), 0u);
    Key(Qt::Key_S);
    EXPECT_EQ(StoredMask(path).Pixel(10, 100), 0u);
}

// Ctrl+I shows the water with its region colour inverting the picture's
// colours instead of saturating them, and checks the menu item; a second
// Ctrl+I shows it saturated again. The sky shows the picture either way and
// the project does not change.
TEST_F(StudioTest, InvertMaskColorByItsCommand) {
    const std::string path = FilesDir + "lake.ovp";
    WriteStudioProject(path);  // region 1 (blue) over the lower half
    TfmStudio& w = Start({path});
    const auto shown = [&](int x, int y) { return w.Worksheet()->grab().toImage().pixelColor(At(x, y)); };
    // The picture as loaded (its JPEG may be a step off what was written).
    const auto picture = [&](int x, int y) { return Rgb(w.CurrentProject().Picture.Pixel(x, y)); };
    const QColor water = picture(10, 100), sky = picture(10, 10);
    const QColor saturated(water.red(), water.green(), 255), inverted(water.red(), water.green(), 255 - water.blue());
    EXPECT_FALSE(w.InvertMaskColor1->isChecked());
    EXPECT_EQ(shown(10, 100), saturated);
    Key(Qt::Key_I);
    EXPECT_TRUE(w.InvertMaskColor1->isChecked());
    EXPECT_TRUE(w.Worksheet()->InvertMask());
    EXPECT_EQ(shown(10, 100), inverted);
    EXPECT_EQ(shown(10, 10), sky);
    Key(Qt::Key_I);
    EXPECT_FALSE(w.InvertMaskColor1->isChecked());
    EXPECT_EQ(shown(10, 100), saturated);
    EXPECT_EQ(shown(10, 10), sky);
    EXPECT_FALSE(w.IsModified());
}

// The Edit items choose the region and the tool as the panel's buttons do;
// a new project shown starts at region 1 with the pen.
TEST_F(StudioTest, RegionAndToolItems) {
    const std::string path = FilesDir + "lake.ovp";
    WriteStudioProject(path);
    TfmStudio& w = Start({path});
    TfmWorksheet* ws = w.Worksheet();
    EXPECT_EQ(ws->MaskIndex(), 0);
    EXPECT_EQ(ws->Tool(), ToolPen);
    EXPECT_EQ(ws->PenRadius(), 24);

    const struct {
        int Key;
        int Mask;
        int Tool;
    } steps[] = {{Qt::Key_4, 3, ToolPen}, {Qt::Key_W, 3, ToolFill}, {Qt::Key_3, 2, ToolFill}, {Qt::Key_Q, 2, ToolPen},
                 {Qt::Key_1, 0, ToolPen}};
    for (const auto& s : steps) {
        Key(s.Key);
        EXPECT_EQ(ws->MaskIndex(), s.Mask);
        EXPECT_EQ(ws->Tool(), s.Tool);
        EXPECT_TRUE(w.mnuMask[s.Mask]->isChecked());
        EXPECT_EQ(w.mnuPen->isChecked(), s.Tool == ToolPen);
    }

    // The fill with region 2 fills the sky, which is connected.
    Key(Qt::Key_2);
    Key(Qt::Key_W);
    QTest::mouseClick(ws, Qt::LeftButton, {}, At(10, 10));
    EXPECT_EQ(w.CurrentProject().Mask.Pixel(150, 50), RegionColors[1]);
    EXPECT_EQ(w.CurrentProject().Mask.Pixel(150, 70), RegionColors[0]);
    EXPECT_TRUE(w.IsModified());

    // Reopened (and saved first, answering Yes), the project starts at
    // region 1 with the pen again.
    AnswerFileDialog(path);
    Key(Qt::Key_O);
    EXPECT_FALSE(w.IsModified());
    EXPECT_EQ(ws->MaskIndex(), 0);
    EXPECT_EQ(ws->Tool(), ToolPen);
    EXPECT_TRUE(w.mnuMask[0]->isChecked());
}

}  // namespace
