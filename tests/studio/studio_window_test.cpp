// The studio's main window: its command table and which commands a state
// allows, zoom by keys, the welcome panel with its recent labels and sample
// links, dropped files, help and the about box.
#include "StudioTestKit.h"
#include "UrlCatcher.h"

#include "FAbout.h"
#include "FNewProject.h"
#include "FScrSvr.h"
#include "LinkLabel.h"
#include "uWelcomePanel.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

// A missing name is recorded as a non-fatal failure and comes back as null, so a caller that goes
// on with the row has to test the pointer, as the caption table below does.
QAction* Command(TfmStudio& w, const char* name) {
    auto* action = w.findChild<QAction*>(name);
    EXPECT_NE(action, nullptr) << name;
    return action;
}

// Commands are found by object name, so renaming one in the window breaks its row here. Captions
// are compared with their "&" mnemonics, which means that moving an underlined letter fails the
// test too.
TEST_F(StudioTest, EveryCommandWithItsCaptionAndShortcut) {
    TfmStudio& w = Start();
    const struct {
        const char* Name;
        const char* Caption;
        const char* Keys;  // portable text, alternatives separated by "; "
    } table[] = {
        {"New1", "&New...", "Ctrl+N"},
        {"Open1", "&Open...", "Ctrl+O"},
        {"Save1", "&Save", "Ctrl+S"},
        {"SaveAs1", "Save &As...", "Ctrl+Shift+S"},
        {"Close1", "&Close", ""},
        {"Properties1", "&Properties...", ""},
        {"Exit1", "E&xit", ""},
        {"Undo1", "&Undo", "Ctrl+Z"},
        {"Redo1", "&Redo", "Ctrl+Shift+Z"},
        {"mnuMask1", "Select Water Mask 1", "Ctrl+1"},
        {"mnuMask2", "Select Water Mask 2", "Ctrl+2"},
        {"mnuMask3", "Select Water Mask 3", "Ctrl+3"},
        {"mnuMask4", "Select Water Mask 4", "Ctrl+4"},
        {"mnuPen", "Select Pen Tool", "Ctrl+Q"},
        {"mnuFill", "Select Fill Tool", "Ctrl+W"},
        {"ClearAll1", "&Clear Mask", "Ctrl+Shift+C"},
        {"mnuZoomIn", "Zoom In", "Ctrl+=; Ctrl++"},
        {"mnuZoomOut", "Zoom Out", "Ctrl+-"},
        {"mnuZoomSize", "Actual Size", "Ctrl+0"},
        {"TBXItem7", "Auto Preview", "F9"},
        {"mnuFullPreview1", "Stretch - Full Screen", "F4"},
        {"mnuFullPreview2", "Stretch - Keep Aspect Ratio", "F5"},
        {"mnuFullPreview3", "Original Size", "F6"},
        {"InvertMaskColor1", "&Invert Mask Color", "Ctrl+I"},
        {"btnSCR", "Screensaver (.scr) ...", ""},
        {"btnExe", "Executable File (.exe) ...", ""},
        {"btnAVI", "Video (.avi) ...", ""},
        {"CreateAnimatedGIF1", "Animated GIF (.gif) ...", ""},
        {"Content1", "&Help Contents", "F1"},
        {"TBXItem3", "Share Galdrin Studio with Friends", ""},
        {"About1", "&About...", ""},
        {"Catalog1", "Orvane Screensaver Settings...", ""},
        {"AddtoCatalog1", "Add Current Project to Orvane Screensaver Playlist", ""},
    };
    // One wrong row does not hide the others, because a command that is not found is skipped and
    // the rest use EXPECT. The shortcuts are joined in the order the action holds them: mnuZoomIn
    // must list Ctrl+= before Ctrl++ to give "Ctrl+=; Ctrl++". A command without shortcuts joins
    // to "", which is what its row holds.
    for (const auto& c : table) {
        QAction* a = Command(w, c.Name);
        if (!a) continue;
        EXPECT_EQ(a->text(), c.Caption) << c.Name;
        QStringList keys;
        for (const QKeySequence& k : a->shortcuts()) keys << k.toString(QKeySequence::PortableText);
        EXPECT_EQ(keys.join("; "), c.Keys) << c.Name;
    }
    EXPECT_EQ(w.TBXItem2->text(), "www.velmora.example");

    // Separators are written as "|", so the joined string checks the grouping and the order along
    // with the captions.
    QStringList menus;
    for (QAction* a : w.menuBar()->actions()) menus << (a->isSeparator() ? "|" : a->text());
    EXPECT_EQ(menus.join(","), "&File,&Edit,&View,&Build,&Help,|,&Orvane Screensaver");
    QStringList tools;
    // An action without a text is taken to be the one that holds the split button, and the
    // button's own text stands in for it. An action that lost its caption would therefore show up
    // as a second "Preview".
    for (QAction* a : w.findChild<QToolBar*>("tbMain")->actions())
        tools << (a->isSeparator() ? "|" : a->text().isEmpty() ? w.btnPreview->text() : a->text());
    EXPECT_EQ(tools.join(","), "New,Open,Save,|,Undo,Redo,|,Build Scr,Build Exe,Build Video,Build Gif,|,Preview,Auto View");
    QStringList modes;
    for (QAction* a : w.btnPreview->menu()->actions()) modes << a->text();
    EXPECT_EQ(modes.join(","), "Stretch - Full Screen,Stretch - Keep Aspect Ratio,Original Size");
    // The checked mode is the one a plain click on the split button plays, so this fixes what the
    // button does before the user has chosen anything.
    EXPECT_TRUE(w.Stretch1->isChecked());
    EXPECT_EQ(w.StatusPanel->text(), "Galdrin Studio");
}

// Without a project only the commands that need none work, also by their
// shortcuts; with one, the project commands work. The previews' commands
// stay grey until they are built.
TEST_F(StudioTest, CommandStatesFollowTheProject) {
    // The project is written first but not passed to Start, so the same window can be checked
    // without a project, with one, and after closing it.
    const std::string path = FilesDir + "lake.ovp";
    WriteStudioProject(path);
    TfmStudio& w = Start();
    EXPECT_TRUE(w.isMaximized());
    EXPECT_FALSE(w.pnlLeft->isVisible());
    EXPECT_TRUE(w.pnlWelcome->isVisible());

    const char* always[] = {"New1",   "Open1", "Exit1", "Content1", "TBXItem3",
                            "TBXItem2", "About1", "tbNew", "tbOpen", "Catalog1"};
    // These follow the project in both directions, and the list is gone through three times:
    // disabled at the start, enabled once the project is open, disabled again after Close1. The
    // preview commands belong to it like the others. A new command that needs a project should be
    // added here, under its object name.
    const char* project[] = {"Save1",       "SaveAs1",       "Close1",     "Properties1", "mnuMask1",
                             "mnuMask4",    "mnuPen",        "mnuFill",    "ClearAll1",   "mnuZoomIn",
                             "mnuZoomOut",  "mnuZoomSize",   "InvertMaskColor1", "tbSave", "btnSCR",
                             "btnExe",      "btnAVI",        "CreateAnimatedGIF1", "AddtoCatalog1", "tbBuildScr",
                             "tbBuildExe",  "tbBuildVideo",  "tbBuildGif", "TBXItem7", "mnuFullPreview1",
                             "mnuFullPreview2", "mnuFullPreview3", "FullPreview1", "tbAuto"};
    for (const char* name : always) EXPECT_TRUE(Command(w, name)->isEnabled()) << name;
    for (const char* name : project) EXPECT_FALSE(Command(w, name)->isEnabled()) << name;
    // Undo and Redo are kept out of the list above because an open project is not enough for them:
    // they also need something to undo or redo.
    for (const char* name : {"Undo1", "Redo1", "tbUndo", "tbRedo"}) EXPECT_FALSE(Command(w, name)->isEnabled()) << name;
    for (QMenu* menu : {w.mnuEdit, w.mnuView, w.mnuBuild}) EXPECT_FALSE(menu->isEnabled());

    // The shortcuts of a disabled menu's items do nothing.
    Key(Qt::Key_3);
    // Key holds Ctrl unless told otherwise, so the three presses are the shortcuts for mask 3, the
    // fill tool and zooming in.
    Key(Qt::Key_W);
    Key(Qt::Key_Equal);
    // Each of the three presses would change one of these starting values if it got through;
    // Ctrl+= alone would take the zoom from 100 to 200.
    EXPECT_EQ(w.Worksheet()->MaskIndex(), 0);
    EXPECT_EQ(w.Worksheet()->Tool(), ToolPen);
    EXPECT_EQ(w.ZoomPercent(), 100);

    // The answer has to be prepared before the key is pressed: the file dialog is modal, and the
    // key press returns only after it has closed.
    AnswerFileDialog(path);
    Key(Qt::Key_O);
    ASSERT_TRUE(w.ProjectShown());
    EXPECT_TRUE(w.pnlLeft->isVisible());
    EXPECT_FALSE(w.pnlWelcome->isVisible());
    for (const char* name : always) EXPECT_TRUE(Command(w, name)->isEnabled()) << name;
    for (const char* name : project) EXPECT_TRUE(Command(w, name)->isEnabled()) << name;
    for (QMenu* menu : {w.mnuEdit, w.mnuView, w.mnuBuild}) EXPECT_TRUE(menu->isEnabled());
    // A project just opened has no history yet, so Undo stays grey while the project commands
    // light up.
    EXPECT_FALSE(w.Undo1->isEnabled());
    // windowTitle() returns the raw text, in which "[*]" is Qt's placeholder for the modified
    // mark; on the screen it becomes an asterisk or nothing.
    EXPECT_EQ(w.windowTitle(), "Galdrin Studio - [Lake[*]]");

    w.Close1->trigger();
    for (const char* name : project) EXPECT_FALSE(Command(w, name)->isEnabled()) << name;
}

TEST_F(StudioTest, ZoomByKeys) {
    const std::string path = FilesDir + "lake.ovp";
    WriteStudioProject(path);
    // The zoom commands are disabled without a project, so one is opened from the start.
    TfmStudio& w = Start({path});
    const struct {
        int Key;
        int Zoom;
    } steps[] = {
        {Qt::Key_Equal, 200}, {Qt::Key_Equal, 300}, {Qt::Key_Plus, 400}, {Qt::Key_Equal, 400},  // stops at 400
        {Qt::Key_Minus, 300}, {Qt::Key_Minus, 200},  {Qt::Key_Minus, 100}, {Qt::Key_Minus, 75},
        {Qt::Key_Minus, 50},  {Qt::Key_Minus, 25},   {Qt::Key_Minus, 25},  {Qt::Key_Equal, 50},  // stops at 25
        {Qt::Key_0, 100},
    };
    // The steps build on each other, so their order matters. The zoom moves by 100 above 100 % and
    // by 25 below it: 400, 300, 200, 100, 75, 50, 25. A press at either end changes nothing, and
    // the next press the other way must take effect at once: from 25 it goes to 50. The window and
    // the worksheet each report a zoom, and the two must agree after every key.
    for (const auto& s : steps) {
        Key(s.Key);
        EXPECT_EQ(w.ZoomPercent(), s.Zoom);
        EXPECT_EQ(w.Worksheet()->ZoomPercent(), s.Zoom);
    }
    // Leaves the zoom at 200 before closing; otherwise it would still be 100 from the last step
    // and the check after reopening would prove nothing.
    Key(Qt::Key_Equal);
    w.Close1->trigger();
    AnswerFileDialog(path);
    Key(Qt::Key_O);
    EXPECT_EQ(w.ZoomPercent(), 100);  // every project shown starts at 100 %
}

TEST_F(StudioTest, WelcomePanelListsRecentProjects) {
    TfmStudio& w = Start();
    TWelcomePanel* panel = w.pnlWelcome;
    // With no recent files the section takes no room at all: its height is 0 and the help section
    // moves up to the same y.
    EXPECT_FALSE(panel->pnlRecent->isVisible());
    EXPECT_EQ(panel->pnlRecent->height(), 0);
    EXPECT_EQ(panel->pnlHelp->y(), panel->pnlRecent->y());
    // The labels exist from the start, filled or not, 16 pixels apart; label 2, for example, sits
    // at y = 20 + 32 = 52.
    for (int i = 0; i < TWelcomePanel::RecentLabelCount; ++i)
        EXPECT_EQ(panel->RecentLabels[size_t(i)]->geometry().topLeft(), QPoint(40, 20 + 16 * i));
    EXPECT_EQ(panel->RecentLabels[0]->font().family(), "Tahoma");
    EXPECT_TRUE(panel->RecentLabels[0]->font().underline());
    EXPECT_EQ(panel->RecentLabels[0]->cursor().shape(), Qt::PointingHandCursor);

    std::vector<std::string> paths;
    // The "&" in the first name is there on purpose, since Qt treats it specially in menu texts.
    for (const char* name : {"a & b.ovp", "lake.ovp", "sea.ovp"}) {
        paths.push_back(FilesDir + name);
        WriteStudioProject(paths.back());
    }
    // The newest file goes on top, so after the three calls sea.ovp is label 0 and "a & b.ovp",
    // added first, is label 2.
    for (const std::string& p : paths) w.AddRecentFile(p);
    EXPECT_TRUE(panel->pnlRecent->isVisibleTo(&w));
    // Three labels of 16 pixels and a margin of 20 make 68, which is also how far the help section
    // moves down.
    EXPECT_EQ(panel->pnlRecent->height(), 16 * 3 + 20);
    EXPECT_EQ(panel->pnlHelp->y(), panel->pnlRecent->y() + 68);
    EXPECT_EQ(panel->RecentLabels[0]->text(), "sea.ovp");
    EXPECT_EQ(panel->RecentLabels[2]->text(), "a & b.ovp");
    // The label shows only the file name, so the tool tip is where the user sees the folder.
    EXPECT_EQ(panel->RecentLabels[2]->toolTip().toStdString(), paths[0]);
    // Stops the test here if an entry is missing, as the next line reads the third one.
    ASSERT_EQ(w.fOpenRecent->actions().size(), 3);
    // The menu shows the full path, with the "&" doubled: a single one would be read as a mnemonic
    // and vanish from the text. The label above keeps it single.
    EXPECT_EQ(w.fOpenRecent->actions()[2]->text().toStdString(), FilesDir + "a && b.ovp");
    // The panel stays in the middle of the window.
    const QRect frame = w.frameGeometry();
    EXPECT_EQ(panel->x(), (frame.width() - panel->width()) / 2);

    // Labels past the list are hidden, not only cut off: neither the
    // keyboard nor a screen reader finds them. The others are announced by
    // their file names.
    for (int i = 0; i < TWelcomePanel::RecentLabelCount; ++i) {
        TLinkLabel* label = panel->RecentLabels[size_t(i)];
        EXPECT_EQ(label->isVisibleTo(panel), i < 3) << i;
        if (i >= 3) continue;
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(label);
        EXPECT_EQ(link->role(), QAccessible::Link) << i;
        EXPECT_EQ(link->text(QAccessible::Name), label->text()) << i;
    }

    // Label 2 stands for paths[0], so this also shows that the name with the "&" still leads to
    // the right file.
    QTest::mouseClick(panel->RecentLabels[2], Qt::LeftButton);
    EXPECT_EQ(w.CurrentProject().FileName, paths[0]);
    // A link is reached with the keyboard too: Return opens it.
    w.Close1->trigger();
    // The path is read from the label itself, so the check holds whatever order the list has after
    // the click. It must differ from the project opened just before, or the last comparison could
    // not tell that Return opened anything.
    TLinkLabel* second = panel->RecentLabels[1];
    const std::string secondPath = TWelcomePanel::RecentPath(second);
    EXPECT_NE(secondPath, paths[0]);
    second->setFocus();
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(w.CurrentProject().FileName, secondPath);
}

// A sample link whose project is missing says so; the other links run the
// toolbar's commands. Each is a link to assistive technology, named by its
// text, and its press action runs it.
TEST_F(StudioTest, SampleAndCommandLinks) {
    TfmStudio& w = Start();
    const TWelcomePanel& panel = *w.pnlWelcome;
    for (TLinkLabel* label : {panel.Label14, panel.Label22, panel.Label25, panel.Label26, panel.Label32, panel.Label33,
                              panel.Label34}) {
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(label);
        EXPECT_EQ(link->role(), QAccessible::Link) << label->objectName().toStdString();
        EXPECT_EQ(link->text(QAccessible::Name), label->text());
        EXPECT_TRUE(link->state().linked);
        EXPECT_TRUE(link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    // No sample is written in this test, so the links have nothing to open, and the message must
    // name the full path in the common folder.
    const std::string missing = CommonFilesDir("files") + "cascadingwaterfall.ovp";
    QTest::mouseClick(w.pnlWelcome->Label25, Qt::LeftButton);
    EXPECT_EQ(Messages.Last().toStdString(), "File " + missing + " does not exist!");
    EXPECT_FALSE(w.ProjectShown());
    // Without this the wait below would end at once on the message from the first link.
    Messages.Messages.clear();
    const std::string pond = CommonFilesDir("files") + "waterfallpond.ovp";
    // Presses the link the way assistive technology does. The test waits for the outcome instead
    // of expecting it as soon as the call returns.
    QAccessible::queryAccessibleInterface(panel.Label26)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(WaitUntil([&] { return !Messages.Messages.empty(); }));
    EXPECT_EQ(Messages.Last().toStdString(), "File " + pond + " does not exist!");

    // A sample that is there plays: studio_preview_test. The other links run
    // the toolbar's commands.
    WhenModal<QFileDialog>([this](QFileDialog* dlg) {
        EXPECT_EQ(dlg->objectName(), "OpenDlg");
        // absolutePath() has no slash at its end and FilesDir has one, so it is added for the
        // comparison.
        EXPECT_EQ(dlg->directory().absolutePath().toStdString() + "/", FilesDir);  // starts in the common "Files"
        dlg->reject();
    });
    // The handler is registered before the click, because the click returns only once the dialog
    // has been closed. The same goes for the New dialog below.
    QTest::mouseClick(w.pnlWelcome->Label22, Qt::LeftButton);
    WhenModal<TfmNewProject>([](TfmNewProject* dlg) { dlg->reject(); });
    QTest::mouseClick(w.pnlWelcome->Label14, Qt::LeftButton);
    EXPECT_FALSE(w.ProjectShown());
}

TEST_F(StudioTest, DroppedFiles) {
    const std::string picture = Temp / "shore.bmp";
    WriteTestPicture(picture);
    const std::string project = FilesDir + "lake.ovp";
    WriteStudioProject(project);
    TfmStudio& w = Start();
    // The drop itself must succeed for refused files as well; what was wrong with them is told
    // only by the message.
    auto drop = [&](const QList<QUrl>& urls) { EXPECT_TRUE(DropUrls(&w, urls)); };
    auto file = FileUrl;

    // Either file would be taken on its own, so it is their number that is refused.
    drop({file(picture), file(project)});
    EXPECT_EQ(Messages.Last(), "You can drop only one image file at a time!");
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Plain);
    // The first has the wrong extension; the second has the right one but is not a local file, so
    // the extension alone is not enough.
    for (const QUrl& bad : {file(Temp / "x.png"), QUrl("https://example.test/lake.ovp")}) {
        // Cleared each time, so that each bad drop has to bring up its own message.
        Messages.Messages.clear();
        drop({bad});
        EXPECT_EQ(Messages.Last(), "Please drop a JPEG or a Bitmap or a Ovp file.") << bad.toString().toStdString();
        EXPECT_EQ(Messages.LastKind(), TDlgKind::Error);
    }
    EXPECT_FALSE(w.ProjectShown());

    drop({file(project)});
    ASSERT_TRUE(w.ProjectShown());
    EXPECT_EQ(w.CurrentProject().FileName, project);
    EXPECT_EQ(RecentText(), "");  // a dropped project is not listed

    // A picture opens the New dialog with it.
    WhenModal<TfmNewProject>([](TfmNewProject* dlg) {
        // The picture is already in the dialog when it opens; the test only has to confirm it with
        // Button1.
        EXPECT_TRUE(dlg->findChild<QLabel*>("imgImage")->pixmap().width() > 0);
        QTest::mouseClick(dlg->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    drop({file(picture)});
    // The test picture is 120 pixels wide, which shows that the new project has taken the place of
    // the lake.
    EXPECT_EQ(w.CurrentProject().Picture.Width(), 120);
    EXPECT_EQ(w.CurrentProject().Mask.Pixel(10, 80), 0u);  // a new, empty mask
    EXPECT_EQ(w.CurrentProject().FileName, FilesDir + "Noname1.ovp");
    EXPECT_FALSE(w.IsModified());
}

TEST_F(StudioTest, HelpAndAbout) {
    TUrlCatcher catcher;
    // Both schemes go to the catcher, so no browser is started and the addresses can be compared.
    // Qt calls the handler by its name, "Open", so that must remain a slot or an invokable method.
    QDesktopServices::setUrlHandler("file", &catcher, "Open");
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    TfmStudio& w = Start();

    Key(Qt::Key_F1, Qt::NoModifier);
    // With the help file missing, F1 gives a message and opens nothing, which is why only three
    // addresses are expected below and not four.
    EXPECT_EQ(Messages.Last().toStdString(), "The help file " + StudioDir + "help/index.html cannot be found.");
    // The file is made while the studio is running, and the help link must find it: its presence
    // is looked up at each request, not once at the start.
    std::filesystem::create_directories(StudioDir + "help");
    WriteWholeFile(StudioDir + "help/index.html", "<html></html>");
    QTest::mouseClick(w.pnlWelcome->Label34, Qt::LeftButton);
    w.TBXItem3->trigger();
    w.TBXItem2->trigger();
    // Taken off before the ASSERT, which leaves the test when it fails, so the handlers do not
    // outlast the local catcher.
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(catcher.Opened.size(), 3);
    EXPECT_EQ(catcher.Opened[0].toLocalFile().toStdString(), StudioDir + "help/index.html");
    EXPECT_EQ(catcher.Opened[1].toString(), "https://www.velmora.example/tellfriends.php?product=GDStudio");
    EXPECT_EQ(catcher.Opened[2].toString(), "https://www.velmora.example/");

    auto* app = dynamic_cast<TOrvaneApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // The title belongs to the application object, which outlives this test, so it is set only for
    // the about box and emptied again at the end.
    app->SetTitle("Galdrin Studio");
    WhenModal<TfmAbout>([](TfmAbout* about) {
        EXPECT_EQ(about->findChild<QLabel*>("Label8")->text(), "Galdrin Studio");
        EXPECT_EQ(about->findChild<QLabel*>("Label3")->text(), "Version: 1.40");
        QTest::mouseClick(about->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    w.About1->trigger();
    app->SetTitle(QString());
}

}  // namespace

#include "moc_UrlCatcher.cpp"
