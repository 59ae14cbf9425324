// The creator's user-interface page driven as a user drives it: the
// designed-window files of the "GUI" folder, the small preview's panel, the
// outside window designer (a stand-in script that records its arguments)
// for Edit and New, and files the reader rejects.
#include "TempFiles.h"
#include "UIPageFixture.h"
#include "uCreatorFiles.h"

using namespace creatortest;

namespace {

TEST_F(UIPageTest, ANewProjectShowsCoolBlueWithItsFirstWindowAndStoresItsFullPath) {
    Open();
    GoToPage(4);
    const std::string coolBlue = CreatorDir() + "GUI/CoolBlue.oui";
    EXPECT_EQ(FileField().toStdString(), coolBlue);
    auto* box = P<QComboBox>("txtUIFile");
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), "CoolBlue.oui");
    EXPECT_EQ(box->itemText(1), "Shapes.oui");
    EXPECT_EQ(WindowNames(), (QStringList{"MainWindow", "About"}));
    EXPECT_EQ(P<QListWidget>("txtWindows")->currentRow(), 0);
    ASSERT_TRUE(PreviewDrawn("MainWindow"));
    EXPECT_TRUE(P<QWidget>("pnlPreview")->isVisible());
    // A window 560 x 430: 180 high, as wide as its shape.
    EXPECT_EQ(P<QWidget>("pnlPreview")->size(), QSize(234, 180));
    EXPECT_EQ(P<QWidget>("ImgPreview")->size(), QSize(234, 164));

    // Typing changes nothing; the stored file is the full path.
    box->setFocus();
    QTest::keyClicks(box, "xyz");
    EXPECT_EQ(FileField().toStdString(), coolBlue);
    GoToPage(5);
    EXPECT_EQ(Window->Project().UISetting.UIFile, coolBlue);
    EXPECT_TRUE(Messages.Messages.empty()) << Messages.Texts.front();
}

TEST_F(UIPageTest, ThePreviewPanelTakesTheWindowsShapeAndStaysCentred) {
    Open();
    GoToPage(4);
    ASSERT_TRUE(PreviewDrawn("MainWindow"));
    ChooseFile("Shapes.oui");
    EXPECT_EQ(FileField().toStdString(), CreatorDir() + "GUI/Shapes.oui");
    EXPECT_EQ(WindowNames(), (QStringList{"Wide", "Square"}));
    const struct {
        int Row;
        const char* Name;
        QRect Panel;
        QSize Image;
    } cases[] = {
        {0, "Wide", QRect(5, 35, 240, 120), QSize(240, 104)},
        {1, "Square", QRect(35, 5, 180, 180), QSize(180, 164)},
    };
    for (const auto& c : cases) {
        ClickWindow(c.Row);
        ASSERT_TRUE(PreviewDrawn(c.Name)) << c.Name;
        EXPECT_EQ(P<QWidget>("pnlPreview")->geometry(), c.Panel) << c.Name;
        EXPECT_EQ(P<QWidget>("ImgPreview")->geometry(), QRect(QPoint(0, 16), c.Image)) << c.Name;
        EXPECT_EQ(P<QWidget>("lblCaption")->width(), c.Panel.width()) << c.Name;
    }
    // The square window is drawn in the preview: its picture fills the image.
    GoToPage(5);
    EXPECT_EQ(Window->Project().UISetting.UIFile, CreatorDir() + "GUI/Shapes.oui");
    EXPECT_TRUE(Messages.Messages.empty()) << Messages.Texts.front();
}

TEST_F(UIPageTest, AFileChosenOutsideTheGuiFolderIsShownAndStoredWithItsPath) {
    const std::string file = Path("files/Mine.oui");
    WriteWholeFile(file, PlainWindows({{"Only", 300, 200}}));
    Open();
    GoToPage(4);
    UIFileAnswers.push_back(QString::fromStdString(file));
    PClick("SpeedButton3");
    EXPECT_EQ(FileField().toStdString(), file);
    EXPECT_EQ(WindowNames(), QStringList{"Only"});
    ASSERT_TRUE(PreviewDrawn("Only"));
    // Cancelling the dialog keeps the file.
    PClick("SpeedButton3");
    EXPECT_EQ(FileField().toStdString(), file);
    GoToPage(1);
    EXPECT_EQ(Window->Project().UISetting.UIFile, file);
}

// Preview shows the chosen window as the screensaver shows it; its "show
// full screen" plays the current picture through the creator's slideshow.
TEST_F(UIPageTest, PreviewShowsTheWindowWhosePlayButtonUsesTheCreatorsSlideshow) {
    const std::string a = Jpeg("a.jpg"), b = Jpeg("b.jpg", Color32(220, 140, 40));
    Open();
    Type("txtProductName", "Sea Dreams");
    GoToPage(2);
    ImageAnswers.push_back(QPaths({a, b}));
    Click("MyButton21");
    GoToPage(4);
    ASSERT_TRUE(PreviewDrawn("MainWindow"));
    const TAwaitedDialog config = WhenModal<TfmOVCOnfigWindow>([&](TfmOVCOnfigWindow* w) {
        EXPECT_EQ(w->windowTitle(), "Sea Dreams - Settings");
        QWidget* play = w->FindControl("lblShowFull");
        ASSERT_NE(play, nullptr);
        QTest::mouseClick(play, Qt::LeftButton, {}, QPoint(5, 5));
        w->close();
    });
    PClick("BitBtn3");
    EXPECT_TRUE(config.Shown());
    EXPECT_EQ(Previews, std::vector<std::string>{a});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Messages.Messages.empty()) << Messages.Texts.front();
}

// Edit hands the shown file, the project and the chosen window to the
// designer; while it runs Edit and New wait, and the creator stays usable;
// when it ends the file is read again with its changes.
TEST_F(UIPageTest, EditPassesFileProjectAndWindowAndTheFileIsReadAgainWhenTheDesignerEnds) {
    const std::string changed = Path("files/changed.oui");
    WriteWholeFile(changed, PlainWindows({{"Renamed", 300, 300}, {"Added", 200, 100}}));
    SetDesigner(Designer(changed));
    Open();
    Type("txtProductName", "Sea Dreams");
    GoToPage(4);
    ChooseFile("Shapes.oui");
    ClickWindow(1);
    ASSERT_TRUE(PreviewDrawn("Square"));

    PClick("BitBtn2");
    ASSERT_TRUE(Page()->DesignerRunning());
    EXPECT_FALSE(P<QPushButton>("BitBtn1")->isEnabled());
    EXPECT_FALSE(P<QPushButton>("BitBtn2")->isEnabled());
    EXPECT_TRUE(P<QPushButton>("BitBtn3")->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Path("designer.sh.args")); }, 10000));
    // The creator answers meanwhile: another page opens.
    GoToPage(2);
    EXPECT_EQ(Window->CurrentPageNo(), 2);
    GoToPage(4);

    const std::vector<std::string> args = DesignerArguments();
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0], CreatorDir() + "GUI/Shapes.oui");
    EXPECT_EQ(args[1], CreatorUserDir() + TaggedName("~OUI", ".ovc", 255, true));  // the user's, the creator run's own
    EXPECT_EQ(args[2], "Square");
    TOVCProject handed;
    ASSERT_TRUE(handed.LoadFromFile(args[1]));
    EXPECT_EQ(handed.Setting.ProductName, "Sea Dreams");

    LetDesignerEnd();
    EXPECT_FALSE(fs::exists(args[1]));  // the designer is done with it
    EXPECT_TRUE(P<QPushButton>("BitBtn1")->isEnabled());
    EXPECT_TRUE(P<QPushButton>("BitBtn2")->isEnabled());
    EXPECT_EQ(FileField().toStdString(), CreatorDir() + "GUI/Shapes.oui");
    EXPECT_EQ(WindowNames(), (QStringList{"Renamed", "Added"}));
    EXPECT_TRUE(PreviewDrawn("Renamed"));
    EXPECT_TRUE(Messages.Messages.empty()) << Messages.Texts.front();
}

TEST_F(UIPageTest, NewPassesNilAndTheProjectAndKeepsTheShownFile) {
    SetDesigner(Designer());
    Open();
    GoToPage(4);
    PClick("BitBtn1");
    ASSERT_TRUE(Page()->DesignerRunning());
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Path("designer.sh.args")); }, 10000));
    const std::vector<std::string> args = DesignerArguments();
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0], "nil");
    EXPECT_EQ(fs::path(args[1]).filename(), TaggedName("~OUI", ".ovc", 255, true));
    // A second start is refused while the designer runs.
    PClick("BitBtn1");
    PClick("BitBtn2");
    LetDesignerEnd();
    EXPECT_EQ(FileField().toStdString(), CreatorDir() + "GUI/CoolBlue.oui");
    EXPECT_EQ(WindowNames(), (QStringList{"MainWindow", "About"}));
    EXPECT_TRUE(Messages.Messages.empty()) << Messages.Texts.front();
}

TEST_F(UIPageTest, WithoutADesignerEditAndNewSaySoAndStartNothing) {
    const struct {
        const char* Setting;  // nullptr: no settings file
        const char* Says;
    } cases[] = {
        {nullptr, "No window designer is set up"},
        {"", "No window designer is set up"},
        {"/no/such/designer --wide", "The window designer \"/no/such/designer --wide\" cannot be found."},
        {"no-such-designer-program", "cannot be found"},
    };
    for (const auto& c : cases) {
        fs::remove(CreatorDir() + "OVCreatorPro.ini");
        if (c.Setting) SetDesigner(c.Setting);
        Open();
        GoToPage(4);
        for (const char* button : {"BitBtn2", "BitBtn1"}) {
            Messages.Messages.clear();
            PClick(button);
            EXPECT_FALSE(Page()->DesignerRunning()) << c.Says;
            ASSERT_EQ(Messages.Messages.size(), 1u) << c.Says;
            EXPECT_TRUE(Messages.Last().contains(QLatin1String(c.Says))) << Messages.Last().toStdString();
            EXPECT_TRUE(P<QPushButton>(button)->isEnabled());
        }
        EXPECT_EQ(WindowNames(), (QStringList{"MainWindow", "About"}));
    }
}

// Closing the creator while the designer runs leaves the designer running
// with the project it was given; its end later touches nothing of the freed
// page. The next start of the creator removes that project.
TEST_F(UIPageTest, ClosingTheCreatorWhileTheDesignerRunsLeavesItToFinish) {
    // What the designer saves is damaged: a page that read it would say so.
    const std::string saved = Path("files/saved.oui");
    WriteWholeFile(saved, "1\r\n2\r\nobject MainWindow: TForm\r\n");
    SetDesigner(Designer(saved));
    Open();
    GoToPage(4);
    PClick("BitBtn2");
    ASSERT_TRUE(Page()->DesignerRunning());
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Path("designer.sh.args")); }, 10000));
    const pid_t designer = DesignerProcess();
    Window->close();
    Window.reset();
    EXPECT_EQ(kill(designer, 0), 0) << "the designer ended with the creator";
    const std::string handed = DesignerArguments().at(1);
    EXPECT_TRUE(fs::exists(handed));

    WriteWholeFile(Path("designer.sh.go"), "");
    // Gone from the process table once it has ended and its end was taken.
    ASSERT_TRUE(WaitUntil([&] { return kill(designer, 0) != 0; }, 10000));
    ProcessPendingEvents();
    EXPECT_TRUE(ReadWholeFile(CreatorDir() + "GUI/CoolBlue.oui") == ReadWholeFile(saved)) << "the designer saved nothing";
    EXPECT_TRUE(Messages.Messages.empty());
    EXPECT_TRUE(fs::exists(handed));
    // The file is this creator run's own: a creator window opened again in
    // it keeps it; a creator started once this run has ended removes it
    // (CreatorHandOver).
    Open();
    EXPECT_TRUE(fs::exists(handed));
}

TEST_F(UIPageTest, AFileTheReaderRejectsShowsItsMessageAndNoWindows) {
    const std::string badForm = Path("files/BadForm.oui");
    WriteWholeFile(badForm, "1\r\n3\r\nobject W: TForm\r\n  Left 5\r\nend\r\n0\r\n0\r\n");
    const std::string badCount = Path("files/BadCount.oui");
    WriteWholeFile(badCount, "two\r\n");
    const std::string shortFile = Path("files/Short.oui");
    WriteWholeFile(shortFile, "1\r\n9\r\nobject W: TForm\r\n");
    const struct {
        std::string File;
        const char* Says;
    } cases[] = {
        {badForm, "The window \"W\" of the user interface file"},
        {badForm, "cannot be read: Line 2: '=' expected"},
        {badCount, "cannot be read: 'two' is not a valid integer value"},
        {shortFile, "cannot be read: List index out of bounds"},
    };
    Open();
    GoToPage(4);
    ASSERT_TRUE(PreviewDrawn("MainWindow"));
    for (const auto& c : cases) {
        Messages.Messages.clear();
        UIFileAnswers.push_back(QString::fromStdString(c.File));
        PClick("SpeedButton3");
        ASSERT_EQ(Messages.Messages.size(), 1u) << c.File;
        EXPECT_EQ(Messages.LastKind(), TDlgKind::Error);
        EXPECT_TRUE(Messages.Last().contains(QString::fromStdString(c.Says))) << Messages.Last().toStdString();
        EXPECT_TRUE(WindowNames().isEmpty()) << c.File;
        EXPECT_EQ(Page()->Forms().Count(), 0u);
        EXPECT_FALSE(P<QWidget>("pnlPreview")->isVisible()) << c.File;
        // Preview and Edit have no window to show.
        Messages.Messages.clear();
        PClick("BitBtn3");
        EXPECT_EQ(Messages.Last(), "Choose a window of the list first.");
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // A good file afterwards is shown again.
    ChooseFile("CoolBlue.oui");
    EXPECT_EQ(WindowNames(), (QStringList{"MainWindow", "About"}));
    EXPECT_TRUE(PreviewDrawn("MainWindow"));
    EXPECT_TRUE(P<QWidget>("pnlPreview")->isVisible());
    // A project naming a file removed since: field and list empty, no preview.
    fs::remove(CreatorDir() + "GUI/Shapes.oui");
    Window->Project().UISetting.UIFile = CreatorDir() + "GUI/Shapes.oui";
    Page()->LoadFromProject();
    EXPECT_EQ(FileField(), "");
    EXPECT_TRUE(WindowNames().isEmpty());
    EXPECT_FALSE(P<QWidget>("pnlPreview")->isVisible());
}

// A damaged default file is said once when the creator starts (not again
// for the page's own first reading before any project).
TEST_F(UIPageTest, ADamagedDefaultFileIsSaidOnceAtStart) {
    WriteWholeFile(CreatorDir() + "GUI/CoolBlue.oui", "1\r\n2\r\nobject MainWindow: TForm\r\n");
    Open();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_TRUE(Messages.Last().contains("CoolBlue.oui\" cannot be read: List index out of bounds"))
        << Messages.Last().toStdString();
    EXPECT_TRUE(WindowNames().isEmpty());
    EXPECT_EQ(FileField().toStdString(), CreatorDir() + "GUI/CoolBlue.oui");
}

}  // namespace
