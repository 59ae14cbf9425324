// The creator's main window: the wizard's navigation, the File menu's new,
// open, save and recent files, the templates, and help and home page.
#include "CreatorWindowFixture.h"

#include "FBuild.h"
#include "FGeneral.h"
#include "IniFile.h"
#include "uCommonUtil.h"
#include "uCreatorFiles.h"
#include "uCreatorSetupFiles.h"
#include "uRecentFiles.h"
#include "uTemplateFiles.h"

#include <QFont>

#include <functional>

using namespace creatortest;

namespace {

// Drives the creator's window as a user would, through clicks, typing and menu commands, and
// checks the widgets, the project in memory and the files on disk. A test queues the answers that
// file dialogs and message boxes will take, then runs the command that asks, so the order of those
// two steps matters. Message boxes are recorded in Messages, which several tests empty before a
// command so that a count of one belongs to that command alone. What must survive a restart is
// tested by resetting Window and calling Open again. Paths under CreatorDir stand beside the
// creator, while Path gives the test's own files.
std::string Caption(const std::string& file) { return "Orvane Screensaver Creator - " + file; }

TEST_F(CreatorWindowTest, StartsOnTheFirstPageOfANewProjectAndStepsThroughSix) {
    Open();
    // A project without a file has a bracketed placeholder where Caption would put a file name.
    EXPECT_EQ(Window->windowTitle().toStdString(), "Orvane Screensaver Creator - [New Project]");
    EXPECT_EQ(Window->CurrentPageNo(), 1);
    EXPECT_EQ(Window->CurrentPage(), Window->Page(1));
    EXPECT_TRUE(Window->Page(1)->isVisible());
    EXPECT_FALSE(W<QPushButton>("btnBack")->isEnabled());
    EXPECT_TRUE(W<QPushButton>("btnNext")->isEnabled());
    EXPECT_TRUE(W<QLabel>("lblGeneral")->font().bold());
    EXPECT_EQ(Window->ProjectFileName(), "");
    // The default designed window is in the project from the start, with its full path, before
    // page 4 has been visited.
    EXPECT_EQ(Window->Project().UISetting.UIFile, CreatorDir() + "GUI/CoolBlue.oui");
    EXPECT_EQ(Window->size(), QSize(658, 508));
    auto* work = W<QWidget>("pnlWork");
    EXPECT_EQ(Window->Page(1)->geometry(), work->rect());  // a page fills the work panel

    // Starts at 2 because page 1 was checked above. After five clicks the window is on page 6,
    // which the checks after the loop rely on.
    for (int page = 2; page <= 6; ++page) {
        Click("btnNext");
        EXPECT_EQ(Window->CurrentPageNo(), page);
        EXPECT_TRUE(Window->Page(page)->isVisible()) << page;
        EXPECT_EQ(Window->Page(page)->geometry(), work->rect()) << page;
        // Showing a page must also hide the one before it, since both fill the same panel.
        EXPECT_FALSE(Window->Page(page - 1)->isVisible()) << page;
    }
    // On the last page the two buttons are the reverse of the first page: Next is off and Back is
    // on.
    EXPECT_FALSE(W<QPushButton>("btnNext")->isEnabled());
    EXPECT_TRUE(W<QPushButton>("btnBack")->isEnabled());
    EXPECT_TRUE(W<QLabel>("lblBuildScr")->font().bold());
    EXPECT_FALSE(W<QLabel>("lblGeneral")->font().bold());
    // The highlight follows; a click on a number goes straight to its page.
    EXPECT_EQ(W<QWidget>("shpHighlight")->y(), W<QWidget>("lbl6")->y());
    GoToPage(3);
    EXPECT_EQ(Window->CurrentPageNo(), 3);
    EXPECT_EQ(W<QWidget>("shpHighlight")->y(), W<QWidget>("lbl3")->y());
    Click("btnBack");
    EXPECT_EQ(Window->CurrentPageNo(), 2);
    EXPECT_TRUE(Messages.Messages.empty());
}

// The current page's name, bold, stays inside the highlight's frame.
TEST_F(CreatorWindowTest, TheBoldPageNameStaysInsideItsFrame) {
    Open();
    const QWidget* frame = W<QWidget>("shpHighlight");
    for (int page = 1; page <= TfmOVCreator::kPageCount; ++page) {
        GoToPage(page);
        // The name label is found by its Tag, which holds the page number, together with its bold
        // font. If the current name is not bold, the pointer stays null and the test stops before
        // using it.
        QLabel* name = nullptr;
        for (QLabel* label : Window->findChildren<QLabel*>())
            if (label->property("Tag").toInt() == page && label->font().bold()) name = label;
        ASSERT_NE(name, nullptr) << page;
        EXPECT_EQ(frame->y(), W<QWidget>(("lbl" + std::to_string(page)).c_str())->y());
        // Measures the text itself in the label's own font, because the label's width says nothing
        // about where its text ends.
        const int textRight = name->x() + QFontMetrics(name->font()).horizontalAdvance(name->text());
        // QRect::right() is left + width - 1. A frame at x 10 with a width of 100 has right() 109,
        // so the text must end before 108 and leave the frame's border free.
        EXPECT_LT(textRight, frame->geometry().right() - 1) << name->text().toStdString();
        // Sets a floor for the size, so that a long name cannot be made to fit by shrinking it
        // until it is unreadable.
        EXPECT_GT(name->font().pointSizeF(), 5.9);
    }
}

// Underline follows the mouse and bold follows the current page, independently: number 3 is
// underlined but not bold, while number 1, the current page, becomes both.
TEST_F(CreatorWindowTest, HoveringANumberUnderlinesItsName) {
    Open();
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    // The event goes straight to the number's widget, so the test does not depend on where the
    // real pointer is. sendEvent does not take ownership, which lets the same object be sent to
    // lbl1 further down.
    QApplication::sendEvent(W<QWidget>("lbl3"), &enter);
    EXPECT_TRUE(W<QLabel>("lblScrSettings")->font().underline());
    EXPECT_FALSE(W<QLabel>("lblScrSettings")->font().bold());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(W<QWidget>("lbl3"), &leave);
    EXPECT_FALSE(W<QLabel>("lblScrSettings")->font().underline());
    QApplication::sendEvent(W<QWidget>("lbl1"), &enter);
    EXPECT_TRUE(W<QLabel>("lblGeneral")->font().underline());
    EXPECT_TRUE(W<QLabel>("lblGeneral")->font().bold());
}

// What is entered on pages 1 to 3 is in the saved file under its keys, and
// comes back when the file is opened again.
TEST_F(CreatorWindowTest, EnteredTextsPicturesAndSettingsAreSavedAndShownAgain) {
    // The project file has a title of its own, which must be known again after the saved show is
    // opened.
    const std::string a = Jpeg("a.jpg"), b = Bmp("b.bmp"), p = Project("lake.ovp", "Lake at dawn");
    const std::string music = Path("files/song.mp3");
    WriteWholeFile(music, "not played here");
    Open();
    Type("txtProductName", "Sea Dreams");
    Type("txtPublisher", "Velmora & Co");
    Type("txtWebsite", "www.example.org/sea");

    GoToPage(2);
    // The answer must wait in the queue before the click, because the click itself asks for the
    // pictures. The order a, p, b is also the order expected in the list and in the file.
    ImageAnswers.push_back(QPaths({a, p, b}));
    Click("MyButton21");
    EXPECT_EQ(W<QLabel>("lblTotalImages")->text(), "Images : 3");

    GoToPage(3);
    Choose("cbImageSize", 2);
    Choose("cbShowImageMode", 1);
    TypeNumber("txtDuration", 45);
    // A single click has to turn the sound off, which the file shows as Sound=0, so the box starts
    // checked.
    Click("cbSound");
    // The transition controls are on the second tab, which is brought to the front before they are
    // used.
    W<QTabWidget>("PageControl1")->setCurrentIndex(1);
    TypeNumber("txtTransTime", 900);
    Click("SpeedButton9");  // "<<"
    auto* available = W<QListWidget>("lbTransitionEffect");
    // Rows count from 0 and effects from 1, so row 4 is effect 5 and the file gets
    // TransitionEffects=5.
    available->setCurrentRow(4);
    Click("SpeedButton17");  // ">": effect 5
    W<QTabWidget>("PageControl1")->setCurrentIndex(3);
    MusicAnswers.push_back(QPaths({music}));
    Click("btnAddMusic");
    Choose("cbMusicPlayMode", 1);

    const std::string file = Path("shows/Sea.ovc");
    // Saving does not create missing folders; a save into one ends in an error message, so the
    // folder is made first.
    fs::create_directories(Path("shows"));
    SaveAnswers.push_back(QString::fromStdString(file));
    Menu("SaveProject");
    EXPECT_EQ(Window->windowTitle().toStdString(), Caption("Sea.ovc"));
    EXPECT_EQ(Window->ProjectFileName(), file);
    // The streamed text is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(Messages.Messages.empty()) << Messages.Texts.front();

    // The file as the core reads it, with its keys' values.
    TOVCProject saved;
    // Loads into a separate project object, so the checks depend on what reached the disk and not
    // on what the window still holds.
    ASSERT_TRUE(saved.LoadFromFile(file));
    EXPECT_EQ(saved.FileList.Files, (std::vector<std::string>{a, p, b}));
    EXPECT_EQ(saved.FileList.Checked, (std::vector<std::string>{"TRUE", "TRUE", "TRUE"}));
    const std::string settings = saved.Setting.GetText();
    for (const char* line : {"ProductName=Sea Dreams", "Publisher=Velmora & Co", "Website=www.example.org/sea",
                             "Stretch=1", "Proportional=1", "Sound=0", "Duration=45", "TransitionTime=900",
                             "TransitionEffects=5", "ShowImageMode=1", "MusicMode=1"})
        EXPECT_NE(settings.find(std::string(line) + "\r\n"), std::string::npos) << line << "\n" << settings;
    // A path in the music list is followed by a semicolon, even when it is the only one.
    EXPECT_EQ(saved.Setting.MusicFile, music + ";");
    EXPECT_EQ(saved.UISetting.UIFile, CreatorDir() + "GUI/CoolBlue.oui");

    // A new project empties the pages; opening the file shows it all again.
    Menu("NewProject");
    EXPECT_EQ(Window->windowTitle().toStdString(), "Orvane Screensaver Creator - [New Project]");
    EXPECT_EQ(Window->FileList()->ItemCount(), 0);
    // The window was left on page 3, so page 1 has to be brought up again to look at its emptied
    // fields.
    GoToPage(1);
    EXPECT_EQ(W<QLineEdit>("txtProductName")->text(), "");
    OpenAnswers.push_back(QString::fromStdString(file));
    Menu("OpenProject");
    EXPECT_EQ(Window->windowTitle().toStdString(), Caption("Sea.ovc"));
    EXPECT_EQ(W<QLineEdit>("txtProductName")->text(), "Sea Dreams");
    EXPECT_EQ(W<QLineEdit>("txtPublisher")->text(), "Velmora & Co");
    EXPECT_EQ(W<QLineEdit>("txtWebsite")->text(), "www.example.org/sea");
    EXPECT_EQ(Rows(), (std::vector<std::string>{a, p, b}));
    // Entry 1 is the .ovp file in the middle; its title has to come back along with its path.
    EXPECT_EQ(Window->FileList()->Entries()[1].Title, "Lake at dawn");
    EXPECT_EQ(W<QLabel>("lblTotalImages")->text(), "Images : 3");
    GoToPage(3);
    EXPECT_EQ(W<QComboBox>("cbImageSize")->currentIndex(), 2);
    EXPECT_EQ(W<QComboBox>("cbShowImageMode")->currentIndex(), 1);
    EXPECT_EQ(W<QSpinBox>("txtDuration")->value(), 45);
    EXPECT_FALSE(W<QCheckBox>("cbSound")->isChecked());
    EXPECT_EQ(W<QSpinBox>("txtTransTime")->value(), 900);
    ASSERT_EQ(W<QListWidget>("lbSelectedTrans")->count(), 1);
    // Compares with row 4 of the available list, so choosing an effect must leave that list and
    // its order unchanged.
    EXPECT_EQ(W<QListWidget>("lbSelectedTrans")->item(0)->text(), available->item(4)->text());
    ASSERT_EQ(W<QTreeWidget>("ListMusic")->topLevelItemCount(), 1);
    // The list shows the bare file name, while the project stores the full path.
    EXPECT_EQ(W<QTreeWidget>("ListMusic")->topLevelItem(0)->text(0), "song.mp3");
    EXPECT_EQ(W<QComboBox>("cbMusicPlayMode")->currentIndex(), 1);
    EXPECT_TRUE(Messages.Messages.empty());
}

// A save from a page includes that page's text, without leaving it.
TEST_F(CreatorWindowTest, SavingFromAPageIncludesItsText) {
    Open();
    Type("txtProductName", "Typed");
    const std::string file = Path("typed.ovc");
    SaveAnswers.push_back(QString::fromStdString(file));
    Menu("SaveProjectAs");
    TOVCProject saved;
    ASSERT_TRUE(saved.LoadFromFile(file));
    EXPECT_EQ(saved.Setting.ProductName, "Typed");
    // "Save Project" now writes the same file without asking.
    Type("txtProductName", "Again");
    Menu("SaveProject");
    // No second answer was queued, so the new text can reach this file only if the window reused
    // the name it already knew.
    ASSERT_TRUE(saved.LoadFromFile(file));
    EXPECT_EQ(saved.Setting.ProductName, "Again");
    EXPECT_TRUE(SaveAnswers.empty());
}

// Close (and every command that would drop the project) asks before
// unsaved changes are lost: Yes saves, No drops them, Cancel keeps
// everything as it is. Nothing is asked without a change since the last
// open, new project or save.
TEST_F(CreatorWindowTest, UnsavedChangesAreOfferedBeforeTheyAreLost) {
    // There are two wordings: this one for a project that has no file yet, and the next for a
    // project that was opened from a file and then changed.
    const QString newProject = QStringLiteral("You have not saved your new project\r\nDo you want to save it?");
    const QString changed =
        QStringLiteral("You have made some changes on current project\r\nDo you want to save the changes?");
    const std::string saved = Path("typed.ovc");
    // The templates are written before the window opens, so that "Quick Show" is in its menu for
    // the last command below.
    WriteBuiltInTemplates(CreatorDir());
    Open();
    // The window's own "Close" (pages have a "Button1" of their own).
    QWidget* close = W<QWidget>("pnlBottom")->findChild<QWidget*>("Button1");
    ASSERT_NE(close, nullptr);
    const auto clickClose = [close] { QTest::mouseClick(close, Qt::LeftButton); };
    // Unchanged: nothing is asked.
    Menu("NewProject");
    EXPECT_TRUE(Messages.Messages.empty());

    // Each command after a change: Cancel keeps the window as it is.
    const std::function<void()> commands[] = {
        clickClose,
        [&] { Menu("Exit2"); },
        [&] { Menu("NewProject"); },
        [&] {
            OpenAnswers.push_back(QString::fromStdString(saved));
            Menu("OpenProject");
        },
        [&] { SubmenuItem("NewProjectFromTemplate", "Quick Show")->trigger(); },
    };
    Type("txtProductName", "Typed");
    for (const auto& command : commands) {
        // Emptied for each command, so that the count of one below shows that this command asked
        // exactly once.
        Messages.Messages.clear();
        Messages.Answers.push_back(QMessageBox::Cancel);
        command();
        ASSERT_EQ(Messages.Messages.size(), 1u);
        EXPECT_EQ(Messages.Last(), newProject);
        EXPECT_EQ(Messages.LastKind(), TDlgKind::Confirmation);
        EXPECT_TRUE(Window->isVisible());
        // The typed text and the visible window together show that Cancel stopped the command
        // before it changed anything.
        EXPECT_EQ(W<QLineEdit>("txtProductName")->text(), "Typed");
        EXPECT_EQ(Window->windowTitle().toStdString(), "Orvane Screensaver Creator - [New Project]");
    }
    // Drops an answer that the cancelled open command may have left unused, so that the later open
    // starts with an empty queue.
    OpenAnswers.clear();

    // Yes with the save dialog cancelled: still nothing lost.
    Messages.Answers.push_back(QMessageBox::Yes);
    // SaveAnswers is empty here, which counts as a cancelled save dialog. A save that did not
    // happen must also stop the close.
    clickClose();
    EXPECT_TRUE(Window->isVisible());
    // Yes saves, then the command goes on.
    Messages.Answers.push_back(QMessageBox::Yes);
    // Two questions are answered in turn: Yes to the message, then the file name for a project
    // that has none yet.
    SaveAnswers.push_back(QString::fromStdString(saved));
    Menu("NewProject");
    TOVCProject file;
    ASSERT_TRUE(file.LoadFromFile(saved));
    EXPECT_EQ(file.Setting.ProductName, "Typed");
    // The empty field shows that the new project was really started after the save, while the file
    // read above holds the old text.
    EXPECT_EQ(W<QLineEdit>("txtProductName")->text(), "");

    // An opened project that was changed; No drops the change.
    OpenAnswers.push_back(QString::fromStdString(saved));
    Menu("OpenProject");
    // Clears the earlier questions, so that the count below covers the close alone.
    Messages.Messages.clear();
    Type("txtProductName", "Changed");
    Messages.Answers.push_back(QMessageBox::No);
    clickClose();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Last(), changed);
    EXPECT_FALSE(Window->isVisible());
    // The change was dropped, so the file must still hold the text of the last save.
    ASSERT_TRUE(file.LoadFromFile(saved));
    EXPECT_EQ(file.Setting.ProductName, "Typed");
}

TEST_F(CreatorWindowTest, RecentFilesAreNewestFirstOnceEachAndAtMostTen) {
    Open();
    std::vector<std::string> files;
    // Eleven saves are one more than the list holds, so the oldest entry has to fall out.
    for (int i = 0; i < 11; ++i) {
        files.push_back(Path("p" + std::to_string(i) + ".ovc"));
        SaveAnswers.push_back(QString::fromStdString(files.back()));
        Menu("SaveProjectAs");
    }
    const std::string ini = RecentFilesIniPath();
    // Reading files from the end gives p10 down to p1, which is ten entries; p0 is the one
    // dropped.
    std::vector<std::string> expected(files.rbegin(), files.rbegin() + 10);
    EXPECT_EQ(ReadRecentFiles(ini), expected);
    // Opening a listed file puts it first, once.
    OpenAnswers.push_back(QString::fromStdString(files[5]));
    Menu("OpenProject");
    const std::vector<std::string> after = ReadRecentFiles(ini);
    ASSERT_EQ(after.size(), 10u);
    EXPECT_EQ(after.front(), files[5]);
    EXPECT_EQ(std::count(after.begin(), after.end(), files[5]), 1);
    // p5 moved from the middle to the front, so p10, the newest until then, comes second and the
    // length stays ten.
    EXPECT_EQ(after[1], files[10]);
    // Every key has an empty value.
    EXPECT_EQ(TIniFile(ini).ReadString("RecentFiles", files[5], "?"), "");

    // The menu shows the list as it was at the start; the next start shows it now.
    EXPECT_FALSE(W<QMenu>("OpenRecentFiles")->isEnabled());
    // The old window is destroyed before the next one is built, as at a restart, so the menu is
    // filled from the file again.
    Window.reset();
    Open();
    ASSERT_TRUE(W<QMenu>("OpenRecentFiles")->isEnabled());
    EXPECT_EQ(SubmenuItems("OpenRecentFiles").front().toStdString(), files[5]);
    SubmenuItem("OpenRecentFiles", QString::fromStdString(files[10]))->trigger();
    EXPECT_EQ(Window->ProjectFileName(), files[10]);
}

// Works on plain lists without a window. Paths are compared with their case: "/a/One.ovc" and
// "/a/one.ovc" are two entries, and pushing the second moves it to the front without touching the
// first.
TEST(RecentFileList, PushKeepsEachPathOnceExactly) {
    const std::vector<std::string> list = {"/a/One.ovc", "/a/two.ovc", "/a/one.ovc"};
    EXPECT_EQ(PushRecentFile(list, "/a/one.ovc"), (std::vector<std::string>{"/a/one.ovc", "/a/One.ovc", "/a/two.ovc"}));
    // A path that is not in the list is added, so three entries become four.
    EXPECT_EQ(PushRecentFile(list, "/b.ovc").size(), 4u);
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(std::to_string(i));
    // A full list gives up its last entry, "9", to make room for the new one.
    EXPECT_EQ(PushRecentFile(ten, "new"),
              (std::vector<std::string>{"new", "0", "1", "2", "3", "4", "5", "6", "7", "8"}));
}

// A damaged or foreign file: a message, and the project, its pages, the
// caption, the file name, the recent list and the file stay as they were.
TEST_F(CreatorWindowTest, ADamagedOrForeignFileChangesNothing) {
    const std::string picture = Jpeg("a.jpg");
    Open();
    Type("txtProductName", "Kept");
    // Leaving page 1 puts the typed name into the project, where the checks in the loop below look
    // for it.
    GoToPage(2);
    ImageAnswers.push_back(QPaths({picture}));
    Click("MyButton21");
    const std::string good = Path("good.ovc");
    SaveAnswers.push_back(QString::fromStdString(good));
    Menu("SaveProject");
    const std::string goodBytes = ReadWholeFile(good);
    // Taken after the save, so it already lists good.ovc. The failed opens below must not add to
    // it.
    const std::string recent = ReadWholeFile(RecentFilesIniPath());

    // Files that hold no whole creator project.
    WriteWholeFile(Path("text.ovc"), "[FileListHeader]\r\nHeader=1\r\n");
    // Twenty bytes short at the end: the beginning is that of a real project, so the damage shows
    // only further in.
    WriteWholeFile(Path("cut.ovc"), goodBytes.substr(0, goodBytes.size() - 20));
    WriteWholeFile(Path("picture.ovc"), ReadWholeFile(picture));
    WriteWholeFile(Path("empty.ovc"), "");
    // Containers that are intact but hold the wrong number of parts, even though each part is a
    // whole project file.
    WriteContainer("", Path("two.ovc"), {good, good});
    WriteContainer("", Path("four.ovc"), {good, good, good, good});
    WriteWholeFile(Path("list.tmp"), "[Other]\r\nx=1\r\n");
    // Three parts this time, but their text has none of a project's sections, so the right
    // container form is not enough.
    WriteContainer("", Path("foreign.ovc"), {Path("list.tmp"), Path("list.tmp"), Path("list.tmp")});
    // missing.ovc is not created above, so opening a name without a file is covered too.
    const std::vector<std::string> names = {"text.ovc", "cut.ovc",     "picture.ovc", "empty.ovc",
                                            "two.ovc",  "four.ovc", "foreign.ovc", "missing.ovc"};
    for (const std::string& name : names) {
        const std::string path = Path(name);
        const std::string before = FileExists(path) ? ReadWholeFile(path) : std::string("<none>");
        Messages.Messages.clear();
        OpenAnswers.push_back(QString::fromStdString(path));
        Menu("OpenProject");
        ASSERT_EQ(Messages.Messages.size(), 1u) << name;
        EXPECT_EQ(Messages.LastKind(), TDlgKind::Error) << name;
        // The message must name the file, so the user knows which one was refused.
        EXPECT_TRUE(Messages.Last().contains(QString::fromStdString(path))) << name;
        EXPECT_EQ(Window->windowTitle().toStdString(), Caption("good.ovc")) << name;
        EXPECT_EQ(Window->ProjectFileName(), good) << name;
        EXPECT_EQ(Rows(), std::vector<std::string>{picture}) << name;
        EXPECT_EQ(Window->Project().Setting.ProductName, "Kept") << name;
        EXPECT_EQ(ReadWholeFile(RecentFilesIniPath()), recent) << name;
        EXPECT_EQ(FileExists(path) ? ReadWholeFile(path) : std::string("<none>"), before) << name;
    }
    // Loading a page's fields again must show the kept text, not something left by one of the
    // failed opens.
    GoToPage(1);
    EXPECT_EQ(W<QLineEdit>("txtProductName")->text(), "Kept");
    EXPECT_EQ(ReadWholeFile(good), goodBytes);
}

TEST_F(CreatorWindowTest, AProjectThatCannotBeWrittenKeepsItsNameAndSaysSo) {
    Open();
    const std::string first = Path("first.ovc");
    SaveAnswers.push_back(QString::fromStdString(first));
    Menu("SaveProject");
    // The folder does not exist, so the file cannot be written there.
    SaveAnswers.push_back(QString::fromStdString(Path("no/such/folder/x.ovc")));
    Menu("SaveProjectAs");
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Error);
    // The new name may be taken over only after a successful write. The caption and the recent
    // list follow the same rule below.
    EXPECT_EQ(Window->ProjectFileName(), first);
    EXPECT_EQ(Window->windowTitle().toStdString(), Caption("first.ovc"));
    EXPECT_EQ(ReadRecentFiles(RecentFilesIniPath()), std::vector<std::string>{first});
}

// The installer options kept for a project without a file move beside it
// when it is first saved, under its own name; they never replace a file.
TEST_F(CreatorWindowTest, FirstSaveMovesTheInstallerOptionsBesideTheProject) {
    Open();
    const std::string options = TemporaryInstallerOptionsFile();
    WriteWholeFile(options, "options");
    // The dot in the folder's name matters: the extension must be replaced in the file name alone,
    // giving My.Shows/Beach.ws1. Cutting the path at its first dot would give My.ws1.
    fs::create_directories(Path("My.Shows"));
    SaveAnswers.push_back(QString::fromStdString(Path("My.Shows/Beach.ovc")));
    Menu("SaveProject");
    EXPECT_EQ(ReadWholeFile(Path("My.Shows/Beach.ws1")), "options");
    // The options are moved, not copied, so nothing remains to be picked up by the next project.
    EXPECT_FALSE(FileExists(options));
    EXPECT_EQ(InstallerOptionsFileOf(Window->ProjectFileName()), Path("My.Shows/Beach.ws1"));
    // A later save under another name does not move anything.
    WriteWholeFile(options, "later");
    SaveAnswers.push_back(QString::fromStdString(Path("Other.ovc")));
    Menu("SaveProjectAs");
    // The project already had a file, so options lying at the temporary place are not treated as
    // its own.
    EXPECT_FALSE(FileExists(Path("Other.ws1")));

    // A new project deletes them; a file already there is not replaced.
    Menu("NewProject");
    // These are the options written before the second save, which left them where they were.
    EXPECT_FALSE(FileExists(options));
    WriteWholeFile(options, "new");
    WriteWholeFile(Path("Taken.ws1"), "taken");
    SaveAnswers.push_back(QString::fromStdString(Path("Taken.ovc")));
    Menu("SaveProject");
    // The options of another project win over the move: Taken.ws1 keeps its text and the temporary
    // file stays where it is.
    EXPECT_EQ(ReadWholeFile(Path("Taken.ws1")), "taken");
    EXPECT_EQ(ReadWholeFile(options), "new");
    // Closing the window deletes them.
    Window->close();
    EXPECT_FALSE(FileExists(options));
}

TEST_F(CreatorWindowTest, TemplatesAreListedAndStartANewProject) {
    Open();
    // With no templates the menu has one placeholder entry, which is disabled so that it cannot be
    // chosen.
    EXPECT_EQ(SubmenuItems("NewProjectFromTemplate"), QStringList{"No Template Available"});
    EXPECT_FALSE(W<QMenu>("NewProjectFromTemplate")->actions().front()->isEnabled());

    WriteBuiltInTemplates(CreatorDir());
    TOVCProject beach;
    beach.Setting.ProductName = "Beach Show";
    beach.Setting.Duration = 12;
    // A template is an ordinary project file in the Templates folder. The capital extension checks
    // that .OVT is found as well as .ovt.
    beach.SaveToFile(CreatorDir() + "Templates/beach & sun.OVT");
    Window.reset();
    Open();
    // Qt takes a single "&" in a menu text as a shortcut mark, so a real one is doubled. The order
    // ignores case: "beach" comes before "Classic", although a plain byte comparison would put
    // capitals first.
    EXPECT_EQ(SubmenuItems("NewProjectFromTemplate"),
              (QStringList{"beach && sun", "Classic Slideshow", "Gentle Fades", "Quick Show"}));

    // Gives the window a file name first, so that the check for an empty name below proves
    // something.
    const std::string saved = Path("saved.ovc");
    SaveAnswers.push_back(QString::fromStdString(saved));
    Menu("SaveProject");
    SubmenuItem("NewProjectFromTemplate", "beach && sun")->trigger();
    EXPECT_EQ(Window->windowTitle().toStdString(), "Orvane Screensaver Creator - [New Project]");
    // The template's own path must not become the project's file name, or a plain save would
    // overwrite the template.
    EXPECT_EQ(Window->ProjectFileName(), "");
    EXPECT_EQ(W<QLineEdit>("txtProductName")->text(), "Beach Show");
    GoToPage(3);
    EXPECT_EQ(W<QSpinBox>("txtDuration")->value(), 12);

    SubmenuItem("NewProjectFromTemplate", "Gentle Fades")->trigger();
    // Page 3 is still in front, so its controls must be refreshed by the command itself, without a
    // change of page.
    EXPECT_EQ(W<QSpinBox>("txtTransTime")->value(), 3000);
    EXPECT_EQ(W<QListWidget>("lbSelectedTrans")->count(), 5);
    // Its designed windows are named without a folder: those of "GUI".
    GoToPage(4);
    // Leaving page 4 writes its fields back into the project, so the path checked next has been
    // through the page.
    GoToPage(1);
    EXPECT_EQ(Window->Project().UISetting.UIFile, CreatorDir() + "GUI/CoolBlue.oui");
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(CreatorWindowTest, SavingTheSettingsAsATemplate) {
    Open();
    Type("txtProductName", "From template");
    // Set up before the menu command, because a modal dialog holds that call until it is closed.
    // The handler types the name and presses Save while the dialog is running.
    WhenModal<QDialog>([](QDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>("Edit1");
        QTest::keyClicks(name, "Mine");
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnSave"), Qt::LeftButton);
    });
    Menu("SaveCurrentSettingsasaTemplate1");
    TOVCProject mine;
    ASSERT_TRUE(mine.LoadFromFile(UserTemplatesDir() + "Mine.ovt"));  // the user's, not beside the creator
    EXPECT_EQ(mine.Setting.ProductName, "From template");
    // The new template is in the menu at once, without a restart. It stands alone because this
    // test writes no built-in templates.
    EXPECT_EQ(SubmenuItems("NewProjectFromTemplate"), QStringList{"Mine"});
}

// Pages 4 and 6 keep their project fields.
TEST_F(CreatorWindowTest, UserInterfaceAndBuildPagesKeepTheirFields) {
    Open();
    TOVCProject& project = Window->Project();
    project.Setting.BuildFileName = "/out/My.Saver.scr";
    project.UISetting.UIFile = "CoolBlue.oui";
    // The project's fields were set directly, so the pages have to be told to read them again.
    Window->LoadPages();
    GoToPage(6);
    EXPECT_EQ(W<QLineEdit>("txtFileName")->text(), "/out/My.Saver.scr");
    // The proposed installer goes into a setup folder beside the saver and takes its name. Only
    // the last extension is replaced, so "My.Saver.scr" becomes "My.Saver.exe".
    EXPECT_EQ(W<QLineEdit>("txtInstall")->text(), "/out/setup/My.Saver.exe");
    EXPECT_EQ(W<QLineEdit>("txtIco")->text().toStdString(), CreatorDir() + "images/Default.ico");
    Type("txtFileName", "/shows/Sea.scr");
    // The proposal follows the file name as it is typed, without leaving the page.
    EXPECT_EQ(W<QLineEdit>("txtInstall")->text(), "/shows/setup/Sea.exe");
    Type("txtIco", "/icons/sea.ico");
    // The fields of page 6 reach the project when the page is left, so the checks below need this
    // step.
    GoToPage(4);
    EXPECT_EQ(project.Setting.BuildFileName, "/shows/Sea.scr");
    EXPECT_EQ(project.Setting.BuildInstall, "/shows/setup/Sea.exe");
    EXPECT_EQ(project.Setting.BuildIcon, "/icons/sea.ico");
    // A stored installer file wins over the proposed one.
    project.Setting.BuildInstall = "/elsewhere/install.exe";
    Window->LoadPages();
    EXPECT_EQ(W<QLineEdit>("txtInstall")->text(), "/elsewhere/install.exe");
    // A designed-window file without a folder lies in "GUI", and is shown so.
    EXPECT_EQ(W<QComboBox>("txtUIFile")->currentText().toStdString(), CreatorDir() + "GUI/CoolBlue.oui");
    // One entry only: the name given without a folder and the file found in "GUI" are the same and
    // must not be listed twice.
    EXPECT_EQ(W<QComboBox>("txtUIFile")->count(), 1);
    GoToPage(5);
    EXPECT_EQ(project.UISetting.UIFile, CreatorDir() + "GUI/CoolBlue.oui");
}

TEST_F(CreatorWindowTest, HelpAndHomePageOpenThroughTheDesktop) {
    Open();
    Click("btnHelp");
    // The fixture records what would be opened, so no real viewer or browser is started.
    EXPECT_EQ(Documents, std::vector<QString>{QString::fromStdString(CreatorDir() + "help/index.html")});
    Click("btnHome");
    EXPECT_EQ(WebPages, std::vector<std::string>{"https://www.velmora.example/"});
    // The window is already open, so the address has to be read at the click and not once at the
    // start.
    TIniFile(CreatorDir() + "OVCreatorPro.ini").WriteString("Links", "HomePage", "https://example.org/home");
    Click("btnHome");
    EXPECT_EQ(WebPages.back(), "https://example.org/home");

    fs::remove(CreatorDir() + "help/index.html");
    Click("btnHelp");
    // Still the one document from the first click: a missing help file leads to a message and
    // nothing is opened.
    EXPECT_EQ(Documents.size(), 1u);
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_TRUE(Messages.Last().contains("help"));
}

TEST_F(CreatorWindowTest, TheFileButtonOpensItsMenuBelowItAndExitCloses) {
    Open();
    auto* file = W<QWidget>("btnFile");
    // The right button opens the menu too; Alt+F is tried further down.
    QTest::mouseClick(file, Qt::RightButton);
    ASSERT_TRUE(WaitUntil([&] { return Window->FileMenu()->isVisible(); }));
    // Both positions are in screen coordinates. The menu's corner is at the button's left edge, 18
    // pixels below its top.
    EXPECT_EQ(Window->FileMenu()->pos(), file->mapToGlobal(QPoint(0, 18)));
    Window->FileMenu()->hide();
    QTest::keyClick(Window.get(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([&] { return Window->FileMenu()->isVisible(); }));
    Window->FileMenu()->hide();
    // "About" shows the creator's about box.
    bool about = false;
    // The handler has to be in place before the click, which does not return while the box is
    // open; reject() closes it again.
    WhenModal<QDialog>([&about](QDialog* box) {
        about = box->objectName() == QLatin1String("TfmAbout") || box->inherits("TfmAbout");
        box->reject();
    });
    Click("SpeedButton1");
    EXPECT_TRUE(about);
    Menu("Exit2");
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(Window->Page(1), nullptr);  // the pages went with the window
}

}  // namespace
