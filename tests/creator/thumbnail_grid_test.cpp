// The thumbnail grid: its layout arithmetic, what each cell shows (a
// missing or damaged file keeps its own cell), selection by mouse and keys,
// and the check boxes, driven as a user drives them.
#include "CreatorGuiTestKit.h"
#include "FormValues.h"
#include "MessageHook.h"
#include "uCreatorGraphicUtil.h"
#include "uOVThumbnail2.h"

#include <QScrollBar>
#include <QTest>

namespace {

constexpr TColor32 kRed = Color32(220, 30, 30), kGreen = Color32(30, 200, 60), kBlue = Color32(40, 60, 220);

struct TGridTest : ::testing::Test {
    TGridTest() {
        OldHook = SetMessageHook([this](TMsgKind, const std::string& text) { Messages.push_back(text); });
    }
    ~TGridTest() override { SetMessageHook(OldHook); }

    // Shows the grid at the size given, with the items.
    void Show(int w, int h, const std::vector<std::string>& items) {
        Items = items;
        Grid.resize(w, h);
        Grid.SetItems(&Items);
        Grid.OnSelectItem = [this](QObject* sender, int i) {
            EXPECT_EQ(sender, nullptr);
            Selected.push_back(i);
        };
        Grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
    }
    // The centre of the picture of item i's cell, in the viewport.
    QPoint PictureCentre(int i) const {
        const QRect cell = Grid.CellRect(i % Grid.ColCount(), i / Grid.ColCount());
        return cell.topLeft() + QPoint(15 + Grid.PictureWidth() / 2, 15 + Grid.PictureHeight() / 2);
    }
    QPoint CheckBoxCentre(int i) const {
        const QRect cell = Grid.CellRect(i % Grid.ColCount(), i / Grid.ColCount());
        return cell.topLeft() + QPoint(18, Grid.PictureHeight() + 11);
    }
    QColor Pixel(const QPoint& p) { return Drawn(*Grid.viewport()).pixelColor(p); }

    TCreatorApplication App;
    TTempDir Dir;
    std::vector<std::string> Items;
    TOVThumbnail2 Grid;
    std::vector<int> Selected;
    std::vector<std::string> Messages;
    TMessageHook OldHook;
};

std::vector<std::string> Missing(int n) {
    std::vector<std::string> items;
    for (int i = 0; i < n; ++i) items.push_back("/nowhere/picture" + std::to_string(i) + ".jpg");
    return items;
}

}  // namespace

TEST_F(TGridTest, LaysOutCellsFromPictureSizeWidthAndRowMode) {
    struct TCase {
        bool MultiRows, ShowTitle;
        int Cols, Rows, ColWidth, RowHeight;
    };
    // 7 items in a 350-pixel-wide grid with 80 x 60 pictures.
    for (const TCase c : {TCase{true, false, 3, 3, 100, 80}, TCase{false, false, 7, 1, 100, 80},
                          TCase{true, true, 3, 3, 100, 110}}) {
        TOVThumbnail2 grid;
        grid.resize(350, 250);
        grid.SetMultiRows(c.MultiRows);
        grid.SetShowTitle(c.ShowTitle);
        const std::vector<std::string> items = Missing(7);
        grid.SetItems(&items);
        EXPECT_EQ(grid.ColCount(), c.Cols);
        EXPECT_EQ(grid.RowCount(), c.Rows);
        EXPECT_EQ(grid.DefaultColWidth(), c.ColWidth);
        EXPECT_EQ(grid.DefaultRowHeight(), c.RowHeight);
        EXPECT_EQ(grid.horizontalScrollBarPolicy(), c.MultiRows ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        EXPECT_EQ(grid.verticalScrollBarPolicy(), c.MultiRows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
    // Narrower than one cell: still one column; an empty list: one row.
    TOVThumbnail2 narrow;
    narrow.resize(60, 250);
    const std::vector<std::string> none;
    narrow.SetItems(&none);
    EXPECT_EQ(narrow.ColCount(), 1);
    EXPECT_EQ(narrow.RowCount(), 1);
}

TEST_F(TGridTest, ResizingLaysTheCellsOutAgain) {
    Show(350, 250, Missing(7));
    Grid.resize(520, 250);
    QTest::qWait(0);
    EXPECT_EQ(Grid.ColCount(), 5);
    EXPECT_EQ(Grid.RowCount(), 2);
}

TEST_F(TGridTest, EachItemKeepsItsOwnCellWhateverBecameOfTheOthers) {
    WriteJpeg(Dir / "red.jpg", 640, 480, kRed);
    WriteWholeFile(Dir / "damaged.jpg", "\xFF\xD8\xFF\xE0 this is no picture");
    WriteProject(Dir / "lake.ovp", 160, 120, kGreen, "Lake at dawn");
    WriteWholeFile(Dir / "broken.ovp", "not a project");
    WriteBmp(Dir / "blue.BMP", 200, 100, kBlue);
    WriteWholeFile(Dir / "notes.txt", "text");
    Show(600, 400,
         {Dir / "red.jpg", Dir / "gone.jpg", Dir / "damaged.jpg", Dir / "lake.ovp", Dir / "broken.ovp", Dir / "blue.BMP",
          Dir / "notes.txt"});
    const std::vector<std::string> titles = {"red.jpg",    "gone.jpg", "damaged.jpg", "Lake at dawn",
                                             "broken.ovp", "blue.BMP", "notes.txt"};
    EXPECT_EQ(Grid.Titles(), titles);
    const QColor white(255, 255, 255);
    const std::vector<QColor> shown = {Rgb(kRed), white, white, Rgb(kGreen), white, Rgb(kBlue), white};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Grid.Thumbnail(i).size(), QSize(80, 60)) << i;
        EXPECT_TRUE(ColorNear(Grid.Thumbnail(i).pixelColor(40, 30), shown[size_t(i)])) << i;
        EXPECT_TRUE(ColorNear(Pixel(PictureCentre(i)), shown[size_t(i)])) << i;
        EXPECT_TRUE(Grid.GetItemEnabled(i));
    }
    // Nothing is raised or shown: the grid reads its list again at every
    // change, and a message each time would pile up.
    EXPECT_TRUE(Messages.empty());
    Grid.Reload();
    EXPECT_TRUE(Messages.empty());
}

TEST_F(TGridTest, ReloadReadsTheListAgain) {
    WriteBmp(Dir / "a.bmp", 40, 30, kRed);
    Show(350, 250, {Dir / "a.bmp"});
    Items.push_back(Dir / "a.bmp");
    Items.insert(Items.begin(), Dir / "missing.bmp");
    Grid.Reload();
    ASSERT_EQ(Grid.Titles().size(), 3u);
    EXPECT_TRUE(ColorNear(Grid.Thumbnail(0).pixelColor(1, 1), QColor(255, 255, 255)));
    EXPECT_TRUE(ColorNear(Grid.Thumbnail(2).pixelColor(1, 1), Rgb(kRed)));
}

TEST_F(TGridTest, DrawsFramesCheckBoxesAndGreyedPicturesInTheGridsColours) {
    WriteBmp(Dir / "red.bmp", 80, 60, kRed);
    Grid.SetShowCheckBox(true);
    Grid.SetColor(RGBColor(250, 240, 230));
    Show(350, 250, {Dir / "red.bmp", Dir / "red.bmp", Dir / "red.bmp"});
    Grid.SetChecked(1, true);
    Grid.SetItemEnabled(2, false);
    Grid.SetItemIndex(0);
    const TColor c = Grid.Color();
    // Cell 1: unselected frame and fill, ticked check box.
    const QRect cell1 = Grid.CellRect(1, 0);
    EXPECT_EQ(Pixel(cell1.topLeft() + QPoint(40, 10)), ToQColor(BlendColor(clBlack, c, 20)));
    EXPECT_EQ(Pixel(cell1.topLeft() + QPoint(12, 12)), ToQColor(BlendColor(clBlack, c, 5)));
    EXPECT_EQ(Pixel(cell1.topLeft() + QPoint(13, 66)), ToQColor(BlendColor(clBlack, c, 30)));  // box outline
    EXPECT_EQ(Pixel(cell1.topLeft() + QPoint(18, 72)), ToQColor(BlendColor(clBlack, c, 30)));  // tick
    // Cell 0, selected: a two-pixel frame in the highlight blend.
    const QRect cell0 = Grid.CellRect(0, 0);
    EXPECT_EQ(Pixel(cell0.topLeft() + QPoint(40, 10)), ToQColor(BlendColor(clHighlight, c, 100)));
    EXPECT_EQ(Pixel(cell0.topLeft() + QPoint(40, 11)), ToQColor(BlendColor(clHighlight, c, 100)));
    EXPECT_EQ(Pixel(cell0.topLeft() + QPoint(18, 72)), ToQColor(c));  // not ticked: the box is empty
    // Cell 2, disabled: its picture is grey.
    const QColor grey = Pixel(PictureCentre(2));
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    EXPECT_TRUE(ColorNear(Pixel(PictureCentre(0)), Rgb(kRed)));
}

TEST_F(TGridTest, TitlesShowUnderThePictures) {
    WriteBmp(Dir / "a.bmp", 8, 8, kRed);
    Grid.SetShowTitle(true);
    Show(350, 250, {Dir / "a.bmp", Dir / "a.bmp"});
    Grid.SetItemIndex(1);
    // Text pixels inside the title rectangle of the unselected cell, and
    // the highlight behind the selected cell's title.
    const QImage drawn = Drawn(*Grid.viewport());
    const QRect title0(Grid.CellRect(0, 0).topLeft() + QPoint(10, 84), QSize(90, 26));
    bool ink = false;
    for (int y = title0.top(); y <= title0.bottom(); ++y)
        for (int x = title0.left(); x <= title0.right(); ++x) ink |= drawn.pixelColor(x, y) != ToQColor(Grid.Color());
    EXPECT_TRUE(ink);
    const QRect cell1 = Grid.CellRect(1, 0);
    bool highlight = false;
    for (int x = cell1.left() + 10; x < cell1.right(); ++x)
        highlight |= drawn.pixelColor(x, cell1.top() + 90) == ToQColor(clHighlight);
    EXPECT_TRUE(highlight);
}

// The cell highlighted is always the item reported: an empty cell behind
// the last item selects the last item's cell.
TEST_F(TGridTest, ClickingACellSelectsItsItemAndEmptyCellsTheLast) {
    Show(350, 400, Missing(7));
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, QPoint(150, 100));  // column 1, row 1
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, QPoint(250, 200));  // empty cell after the last
    EXPECT_EQ(Selected, (std::vector<int>{4, 6}));
    EXPECT_EQ(Grid.ItemIndex(), 6);
    EXPECT_EQ(Grid.Col(), 0);
    EXPECT_EQ(Grid.Row(), 2);
    // Drawn so: the frame of item 6's cell is the selected one's (two
    // pixels in the highlight colour), that of item 4's the plain one.
    const QColor highlight = ToQColor(BlendColor(clHighlight, Grid.Color(), 100));
    const QImage drawn = Drawn(*Grid.viewport());
    EXPECT_TRUE(ColorNear(drawn.pixelColor(Grid.CellRect(0, 2).topLeft() + QPoint(11, 11)), highlight));
    EXPECT_FALSE(ColorNear(drawn.pixelColor(Grid.CellRect(1, 1).topLeft() + QPoint(11, 11)), highlight));
}

// A handler that selects another item has the last word, and a new layout
// keeps the current item.
TEST_F(TGridTest, TheCurrentItemSurvivesHandlersAndNewLayouts) {
    Show(350, 400, Missing(7));
    Grid.OnSelectItem = [this](QObject*, int i) {
        if (i == 4) Grid.SetItemIndex(2);
    };
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, QPoint(150, 100));  // item 4
    EXPECT_EQ(Grid.ItemIndex(), 2);
    EXPECT_EQ(Grid.Col(), 2);
    Grid.OnSelectItem = nullptr;
    Grid.SetItemIndex(5);
    Grid.resize(520, 400);  // five columns
    QTest::qWait(0);
    EXPECT_EQ(Grid.ItemIndex(), 5);
    EXPECT_EQ(Grid.Col(), 0);
    EXPECT_EQ(Grid.Row(), 1);
    // A list that shrank below it: its last item.
    Items.resize(3);
    Grid.Reload();
    EXPECT_EQ(Grid.ItemIndex(), 2);
    EXPECT_EQ(Grid.Col(), 2);
    EXPECT_EQ(Grid.Row(), 0);
}

TEST_F(TGridTest, WithoutItemsSelectionReportsZero) {
    Show(350, 250, {});
    Grid.SetItemIndex(0);
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(Selected, (std::vector<int>{0, 0}));
}

TEST_F(TGridTest, ArrowKeysMoveTheSelectionWithinTheGrid) {
    Show(350, 200, Missing(7));  // two rows in view
    Grid.setFocus();
    Grid.SetItemIndex(0);
    Selected.clear();
    QTest::keyClick(&Grid, Qt::Key_Up);  // already at the top: nothing
    QTest::keyClick(&Grid, Qt::Key_Right);
    QTest::keyClick(&Grid, Qt::Key_Down);
    QTest::keyClick(&Grid, Qt::Key_Down);  // row 2, column 1: behind the last item, so the last
    QTest::keyClick(&Grid, Qt::Key_Home);  // column 0 of row 2: already there
    QTest::keyClick(&Grid, Qt::Key_Up);
    QTest::keyClick(&Grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Selected, (std::vector<int>{1, 4, 6, 3, 6}));
    // The selection is scrolled into view.
    EXPECT_EQ(Grid.TopRow(), 1);
}

TEST_F(TGridTest, CheckBoxesOfEnabledItemsToggleAndShowTheHand) {
    WriteBmp(Dir / "a.bmp", 8, 8, kRed);
    Grid.SetShowCheckBox(true);
    Show(350, 250, {Dir / "a.bmp", Dir / "a.bmp"});
    Grid.SetItemEnabled(1, false);
    QTest::mouseMove(Grid.viewport(), CheckBoxCentre(0));
    EXPECT_EQ(Grid.viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, CheckBoxCentre(0));
    EXPECT_TRUE(Grid.GetChecked(0));
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, CheckBoxCentre(0));
    EXPECT_FALSE(Grid.GetChecked(0));
    // A disabled item's box: the arrow, and a click changes nothing (but selects).
    QTest::mouseMove(Grid.viewport(), CheckBoxCentre(1));
    EXPECT_EQ(Grid.viewport()->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, CheckBoxCentre(1));
    EXPECT_FALSE(Grid.GetChecked(1));
    EXPECT_EQ(Selected.back(), 1);
    // Outside the box the picture is clicked, not the box.
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, PictureCentre(0) - QPoint(0, 20));
    EXPECT_FALSE(Grid.GetChecked(0));
}

TEST_F(TGridTest, FlagsGrowWithTheListBeyondAThousandItems) {
    Show(350, 250, Missing(1500));
    EXPECT_TRUE(Grid.GetItemEnabled(1499));
    EXPECT_FALSE(Grid.GetItemEnabled(1500));
    Grid.SetChecked(1400, true);
    Grid.SetChecked(2000, true);
    EXPECT_TRUE(Grid.GetChecked(1400));
    EXPECT_TRUE(Grid.GetChecked(2000));
    EXPECT_FALSE(Grid.GetChecked(1999));
    Grid.SetChecked(-1, true);
    EXPECT_FALSE(Grid.GetChecked(-1));
    Grid.SetItemIndex(1499);
    EXPECT_EQ(Selected.back(), 1499);
    EXPECT_GT(Grid.TopRow(), 0);
}

TEST_F(TGridTest, LargePicturesAreThumbnailedWhole) {
    // A 1600 x 1200 JPEG, left half red and right half blue.
    TBitmap32 b = SolidBitmap(1600, 1200, kRed);
    b.FillRect({800, 0, 1600, 1200}, kBlue);
    const std::vector<uint8_t> bytes = EncodeJpeg(b, 95);
    WriteWholeFile(Dir / "big.jpg", std::string(bytes.begin(), bytes.end()));
    Show(350, 250, {Dir / "big.jpg"});
    EXPECT_TRUE(ColorNear(Grid.Thumbnail(0).pixelColor(10, 30), Rgb(kRed), 6));
    EXPECT_TRUE(ColorNear(Grid.Thumbnail(0).pixelColor(70, 30), Rgb(kBlue), 6));
}
