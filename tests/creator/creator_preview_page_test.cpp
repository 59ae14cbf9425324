// The creator's preview page driven as a user drives it: the display-settings
// mock with the project's preview picture, the designed settings window and
// the slideshow, and the messages that stop each of them.
#include "CreatorWindowFixture.h"

#include "FOVConfigWindow.h"
#include "FPreview.h"
#include "FPreviewDisplay.h"
#include "PreviewPictures.h"

#include <QLabel>

using namespace creatortest;

namespace {

const QString kNoPreview =
    QStringLiteral("You have not specified the preview image.\r\nPlease go to Settings page to configure it.");
const QString kInvalidPreview = QStringLiteral("Invalid preview file.\r\nPlease configure it in Settings page.");
class CreatorPreviewPageTest : public CreatorWindowTest {
protected:
    void OpenOnPage5() {
        Open();
        GoToPage(5);
        ASSERT_EQ(Window->CurrentPage(), Window->Preview());
    }
    TOVCSetting& Setting() { return Window->Project().Setting; }
    std::string& UIFile() { return Window->Project().UISetting.UIFile; }

    // A picture whose top-left 152 x 112 are one colour and the rest another.
    std::string TwoColourPicture(const std::string& name, int w, int h) {
        TBitmap32 b(w, h);
        b.Clear(kOutside);
        for (int y = 0; y < std::min(h, 112); ++y)
            for (int x = 0; x < std::min(w, 152); ++x) b.SetPixel(x, y, kInside);
        const std::string path = Path("files/" + name);
        SaveBmpFile(b, path);
        return path;
    }

    // Clicks "Preview Display Properties" and runs steps on the mock once it
    // shows; closes it afterwards when the steps left it open. False when no
    // mock showed.
    bool WithMock(const std::function<void(TfmDPPreview&)>& steps) {
        const TAwaitedDialog mock = WhenModal<TfmDPPreview>([&](TfmDPPreview* mock) {
            steps(*mock);
            if (mock->isVisible()) mock->reject();
        });
        Click("Button1");
        return mock.Shown();
    }

    static constexpr TColor32 kInside = Color32(220, 40, 30);
    static constexpr TColor32 kOutside = Color32(20, 180, 60);
};

// Neither the mock nor any other window opens after these messages.
TEST_F(CreatorPreviewPageTest, DisplayPropertiesRefusesAMissingPreviewPicture) {
    OpenOnPage5();
    const std::string deleted = Jpeg("gone.jpg");
    fs::remove(deleted);
    const struct {
        std::string PreviewFile;
        QString Message;
    } cases[] = {{"", kNoPreview}, {deleted, kInvalidPreview}, {Path("files"), kInvalidPreview}};
    for (const auto& c : cases) {
        Setting().PreviewFile = c.PreviewFile;
        Messages.Messages.clear();
        Click("Button1");
        ProcessPendingEvents();
        ASSERT_EQ(Messages.Messages.size(), 1u) << c.PreviewFile;
        EXPECT_EQ(Messages.Last(), c.Message);
        EXPECT_EQ(Messages.LastKind(), TDlgKind::Information);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(CreatorPreviewPageTest, TheMockShowsTheTopLeftPartOfALargePreviewUnscaled) {
    OpenOnPage5();
    Setting().PreviewFile = TwoColourPicture("large.bmp", 640, 480);
    const bool shown = WithMock([&](TfmDPPreview& mock) {
        EXPECT_EQ(mock.windowTitle(), QStringLiteral("Display Properties Preview"));
        EXPECT_EQ(mock.size(), QSize(400, 422));
        EXPECT_EQ(mock.ImgPreview()->geometry(), kDisplaySettingsScreen);
        const QImage monitor = Drawn(*mock.ImgPreview());
        ASSERT_EQ(monitor.size(), QSize(152, 112));
        // Every pixel of the monitor is the picture's top-left part: nothing
        // of the rest, nothing scaled in.
        for (int y = 0; y < 112; y += 3)
            for (int x = 0; x < 152; x += 3)
                ASSERT_TRUE(ColorNear(monitor.pixelColor(x, y), Rgb(kInside), 0)) << x << "," << y;
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Messages.Messages.empty());
}

// A picture smaller than the monitor sits in its top-left corner, the rest
// of the screen black.
TEST_F(CreatorPreviewPageTest, ASmallPreviewSitsInTheTopLeftCorner) {
    OpenOnPage5();
    Setting().PreviewFile = TwoColourPicture("small.bmp", 40, 30);
    EXPECT_TRUE(WithMock([&](TfmDPPreview& mock) {
        const QImage monitor = Drawn(*mock.ImgPreview());
        EXPECT_TRUE(ColorNear(monitor.pixelColor(0, 0), Rgb(kInside), 0));
        EXPECT_TRUE(ColorNear(monitor.pixelColor(39, 29), Rgb(kInside), 0));
        EXPECT_TRUE(ColorNear(monitor.pixelColor(41, 10), Qt::black, 0));
        EXPECT_TRUE(ColorNear(monitor.pixelColor(151, 111), Qt::black, 0));
    }));
}

// The OK and Cancel areas close the mock; clicks anywhere else do nothing.
TEST_F(CreatorPreviewPageTest, OnlyTheOkAndCancelAreasCloseTheMock) {
    OpenOnPage5();
    Setting().PreviewFile = Jpeg("preview.jpg", Color32(40, 120, 200), 300, 200);
    for (const char* button : {"Label1", "Label2"}) {
        bool closed = false;
        EXPECT_TRUE(WithMock([&](TfmDPPreview& mock) {
            auto* picture = mock.findChild<QLabel*>(QStringLiteral("Image1"));
            const QPoint elsewhere[] = {{20, 20}, {200, 120}, {kDisplaySettingsOk.left() - 3, 400},
                                        {kDisplaySettingsCancel.right() + 4, 400}, {352, 402}};
            for (const QPoint& at : elsewhere) QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseClick(mock.ImgPreview(), Qt::LeftButton);
            EXPECT_TRUE(mock.isVisible()) << button;
            auto* area = mock.findChild<QLabel*>(QLatin1String(button));
            EXPECT_EQ(area->cursor().shape(), Qt::PointingHandCursor);
            QTest::mouseClick(area, Qt::LeftButton);
            closed = !mock.isVisible();
        }));
        EXPECT_TRUE(closed) << button;
    }
}

// The picture of the dialog is drawn whole: its monitor frames the screen
// area, and OK and Cancel lie under the areas that take the clicks.
TEST_F(CreatorPreviewPageTest, TheDialogPictureFramesTheMonitorAndTheButtons) {
    const QImage picture = DisplaySettingsPicture();
    ASSERT_EQ(picture.size(), kDisplaySettingsSize);
    const QRect screen = kDisplaySettingsScreen;
    EXPECT_TRUE(ColorNear(picture.pixelColor(screen.center()), Qt::black, 0));
    EXPECT_TRUE(ColorNear(picture.pixelColor(screen.topLeft()), Qt::black, 0));
    EXPECT_FALSE(Near(picture.pixelColor(screen.topLeft() - QPoint(3, 3)), Qt::black, 0));  // the bezel
    // The buttons are drawn where the click areas are: not the plain dialog
    // colour at their centres, and a frame around them.
    for (const QRect& button : {kDisplaySettingsOk, kDisplaySettingsCancel}) {
        EXPECT_NE(picture.pixelColor(button.topLeft() + QPoint(6, 0)), picture.pixelColor(button.center()));
        EXPECT_FALSE(Near(picture.pixelColor(button.left() + 4, button.top()), QColor(239, 235, 222), 2));
    }
    EXPECT_TRUE(ColorNear(picture.pixelColor(4, 404), QColor(239, 235, 222), 0));
}

TEST_F(CreatorPreviewPageTest, SettingsShowsTheDesignedMainWindow) {
    OpenOnPage5();
    EXPECT_EQ(UIFile(), CreatorDir() + "GUI/CoolBlue.oui");  // a new project's
    QString shownName;
    WhenModal<TfmOVCOnfigWindow>([&](TfmOVCOnfigWindow* w) {
        shownName = w->objectName();
        w->close();
    });
    Click("Button2");
    EXPECT_EQ(shownName.toLower(), QStringLiteral("mainwindow"));
    EXPECT_TRUE(Messages.Messages.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The settings window's "play this picture" plays the current picture
// through the creator's own preview, though the user-interface page never
// showed its preview.
TEST_F(CreatorPreviewPageTest, TheSettingsWindowPlaysThroughTheCreator) {
    const std::string a = Jpeg("a.jpg"), b = Jpeg("b.jpg", Color32(220, 140, 40));
    Open();
    GoToPage(2);
    ImageAnswers.push_back(QPaths({a, b}));
    Click("MyButton21");
    GoToPage(5);
    const TAwaitedDialog config = WhenModal<TfmOVCOnfigWindow>([&](TfmOVCOnfigWindow* w) {
        QWidget* play = w->FindControl("lblShowFull");
        ASSERT_NE(play, nullptr);
        QTest::mouseClick(play, Qt::LeftButton, {}, QPoint(5, 5));
        w->close();
    });
    Click("Button2");
    EXPECT_TRUE(config.Shown());
    EXPECT_EQ(Previews, std::vector<std::string>{a});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Messages.Messages.empty());
}

// A file the reader rejects is said in plain words; no window opens.
TEST_F(CreatorPreviewPageTest, ADamagedDesignedWindowFileIsReported) {
    OpenOnPage5();
    const std::string damaged = Path("files/Damaged.oui");
    WriteWholeFile(damaged, "two\r\nwindows\r\n");
    UIFile() = damaged;
    Click("Button2");
    ProcessPendingEvents();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Error);
    EXPECT_TRUE(Messages.Last().contains(QString::fromStdString(damaged))) << Messages.Last().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(CreatorPreviewPageTest, RunPlaysTheCreatorsOwnProject) {
    OpenOnPage5();
    Click("Button3");
    ASSERT_EQ(SlideShows.size(), 1u);
    EXPECT_EQ(SlideShows[0], &Window->Project());
    EXPECT_TRUE(Messages.Messages.empty());
}

}  // namespace
