// The studio's project files as a user handles them: opening through the
// dialog, the recent list, exiting with changes, damaged files, and the
// question every command that replaces a changed project asks first.
#include "StudioTestKit.h"

#include "FCreateAVI.h"
#include "FMain_Panel.h"
#include "ReadOnlyFolder.h"
#include "uWavePresetMenu.h"
#include "uWaveSettingManager.h"
#include "FNewProject.h"
#include "uWelcomePanel.h"
#include "LinkLabel.h"

#include <QInputDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <functional>

namespace fs = std::filesystem;

namespace {

const QString kChangedQuestion = "You have made some changes on current project\r\nDo you want to save the changes?";
const QString kNewQuestion = "You have not saved your new project\r\nDo you want to save it?";

TEST_F(StudioTest, RecentListKeepsTheLastFiveOpened) {
    std::vector<std::string> paths;
    for (int i = 1; i <= 6; ++i) {
        paths.push_back(FilesDir + "p" + std::to_string(i) + ".ovp");
        WriteStudioProject(paths.back(), "P" + std::to_string(i));
    }
    TfmStudio& w = Start();
    EXPECT_FALSE(w.fOpenRecent->menuAction()->isEnabled());
    for (const std::string& p : paths) {
        AnswerFileDialog(p);
        Key(Qt::Key_O);
        ASSERT_EQ(w.CurrentProject().FileName, p);
        EXPECT_FALSE(w.IsModified());
    }
    auto lines = [&](std::initializer_list<int> order) {
        std::string text;
        for (int i : order) text += paths[size_t(i - 1)] + "\r\n";
        return text;
    };
    EXPECT_EQ(RecentText(), lines({6, 5, 4, 3, 2}));
    ASSERT_EQ(w.fOpenRecent->actions().size(), 5);
    EXPECT_TRUE(w.fOpenRecent->menuAction()->isEnabled());

    // Reopened from "Open Recent": to the top, listed once.
    QAction* third = w.fOpenRecent->actions()[2];
    EXPECT_EQ(third->data().toByteArray().toStdString(), paths[3]);
    third->trigger();
    EXPECT_EQ(w.CurrentProject().Title, "P4");
    EXPECT_EQ(RecentText(), lines({4, 6, 5, 3, 2}));

    // The welcome panel lists them too; an entry whose file is gone says so
    // and the list stays.
    w.Close1->trigger();
    TWelcomePanel* panel = w.pnlWelcome;
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->RecentLabels[1]->text(), "p6.ovp");
    EXPECT_EQ(panel->RecentLabels[1]->toolTip().toStdString(), paths[5]);
    fs::remove(paths[5]);
    QTest::mouseClick(panel->RecentLabels[1], Qt::LeftButton);
    EXPECT_EQ(Messages.Last(), "File does not exist!");
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Error);
    EXPECT_EQ(RecentText(), lines({4, 6, 5, 3, 2}));
    EXPECT_FALSE(w.ProjectShown());
    QTest::mouseClick(panel->RecentLabels[3], Qt::LeftButton);
    EXPECT_EQ(w.CurrentProject().Title, "P3");
    EXPECT_EQ(RecentText(), lines({3, 4, 6, 5, 2}));
}

TEST_F(StudioTest, ExitWithChangesYesSavesNoCloses) {
    for (const bool yes : {true, false}) {
        const std::string path = FilesDir + "lake.ovp";
        WriteStudioProject(path);
        const std::string before = ReadWholeFile(path);
        TfmStudio& w = Start({path});
        Drag(Qt::LeftButton, {20, 20}, {100, 30});
        Messages.Answers = {yes ? QMessageBox::Yes : QMessageBox::No};
        w.Exit1->trigger();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(Messages.Last(), kChangedQuestion);
        EXPECT_EQ(Messages.LastKind(), TDlgKind::Confirmation);
        if (yes)
            EXPECT_EQ(StoredMask(path).Pixel(60, 25), RegionColors[0]);
        else
            EXPECT_EQ(ReadWholeFile(path), before);
        W.reset();
    }
}

// A save that fails keeps the window open; No then closes it.
TEST_F(StudioTest, ExitWhoseSaveFailsStaysOpen) {
    fs::create_directories(FilesDir + "gone");
    const std::string path = FilesDir + "gone/lake.ovp";
    WriteStudioProject(path);
    TfmStudio& w = Start({path});
    Drag(Qt::LeftButton, {20, 20}, {100, 30});
    fs::remove_all(FilesDir + "gone");

    Messages.Answers = {QMessageBox::Yes};
    w.close();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(Messages.Texts.size(), 2u);
    EXPECT_EQ(Messages.Messages[0].Text, kNewQuestion);  // its file is gone
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Error);
    EXPECT_TRUE(w.IsModified());

    Messages.Answers = {QMessageBox::No};
    w.close();
    EXPECT_FALSE(w.isVisible());
}

// A new project is asked about as never saved; New keeps the settings of
// the project in memory.
TEST_F(StudioTest, NewProjectThenExit) {
    const std::string picture = Temp / "shore.bmp";
    WriteTestPicture(picture);
    TfmStudio& w = Start();
    w.CurrentProject().WaveParams[2].Speed = 77;  // as the water page would set it

    NewProjectFromPicture(picture);
    ASSERT_TRUE(w.ProjectShown());
    EXPECT_EQ(w.CurrentProject().Picture.Width(), 120);
    EXPECT_EQ(w.CurrentProject().FileName, FilesDir + "Noname1.ovp");
    EXPECT_EQ(w.CurrentProject().WaveParams[2].Speed, 77);
    EXPECT_FALSE(w.IsModified());
    EXPECT_FALSE(FileExists(FilesDir + "Noname1.ovp"));

    Drag(Qt::LeftButton, {10, 10}, {80, 10});
    Messages.Answers = {QMessageBox::Yes};
    w.close();
    EXPECT_EQ(Messages.Last(), kNewQuestion);
    ASSERT_TRUE(FileExists(FilesDir + "Noname1.ovp"));
    EXPECT_EQ(StoredMask(FilesDir + "Noname1.ovp").Pixel(40, 10), RegionColors[0]);
    EXPECT_EQ(RecentText(), FilesDir + "Noname1.ovp\r\n");
}

// The New dialog's browse buttons: "Load Image" chooses the picture in a file
// dialog; the one beside the file name chooses where the project goes, and a
// name typed without extension gets ".ovp".
TEST_F(StudioTest, NewProjectDialogsBrowseButtons) {
    const std::string picture = Temp / "shore.bmp";
    WriteTestPicture(picture);
    TfmStudio& w = Start();
    WhenModal<TfmNewProject>([&](TfmNewProject* dlg) {
        AnswerFileDialog(picture);
        QTest::mouseClick(dlg->findChild<QPushButton*>("btnLoadImage"), Qt::LeftButton);
        EXPECT_FALSE(dlg->findChild<QLabel*>("imgImage")->pixmap().isNull());
        AnswerFileDialog(Temp / "Shore");
        QTest::mouseClick(dlg->findChild<QPushButton*>("btnLoad"), Qt::LeftButton);
        EXPECT_EQ(dlg->findChild<QLineEdit*>("txtFileName")->text().toStdString(), Temp / "Shore.ovp");
        QTest::mouseClick(dlg->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    Key(Qt::Key_N);
    ASSERT_TRUE(w.ProjectShown());
    EXPECT_EQ(w.CurrentProject().Picture.Width(), 120);
    EXPECT_EQ(w.CurrentProject().Picture.Height(), 90);
    EXPECT_EQ(w.CurrentProject().FileName, Temp / "Shore.ovp");
}

// A damaged file is refused: the project shown, its file, its changes and
// the recent list stay as they were.
TEST_F(StudioTest, DamagedProjectIsRefused) {
    const std::string good = FilesDir + "lake.ovp";
    const std::string damaged = FilesDir + "damaged.ovp";
    WriteStudioProject(good);
    WriteStudioProject(damaged, "Damaged");
    std::string bytes = ReadWholeFile(damaged);
    bytes.resize(bytes.size() / 3);  // cut short
    WriteWholeFile(damaged, bytes);
    WriteWholeFile(StudioDir + "recent.ini", good + "\r\n");
    const std::string goodBytes = ReadWholeFile(good);

    TfmStudio& w = Start({good});
    Drag(Qt::LeftButton, {20, 20}, {100, 30});
    Messages.Answers = {QMessageBox::No};  // do not save the changes
    AnswerFileDialog(damaged);
    Key(Qt::Key_O);
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Error);
    EXPECT_TRUE(Messages.Last().startsWith(QString::fromStdString("Unable to open the project " + damaged)))
        << Messages.Last().toStdString();
    EXPECT_EQ(w.CurrentProject().Title, "Lake");
    EXPECT_EQ(w.CurrentProject().FileName, good);
    EXPECT_TRUE(w.IsModified());
    EXPECT_EQ(w.CurrentProject().Mask.Pixel(60, 25), RegionColors[0]);  // the stroke is still there
    EXPECT_EQ(ReadWholeFile(damaged), bytes);
    EXPECT_EQ(ReadWholeFile(good), goodBytes);
    EXPECT_EQ(RecentText(), good + "\r\n");

    // Not a project name at all, chosen under "All Files".
    WriteWholeFile(Temp / "notes.txt", "x");
    TFileAnswer notes{Temp.Path().string(), "notes.txt", 1};
    AnswerFileDialog(&notes);
    Key(Qt::Key_O);
    EXPECT_EQ(Messages.Last(), "Can't open file.\r\nFile is not Galdrin Project files (.ovp)");

    // The next save writes the project shown, to its own file.
    Key(Qt::Key_S);
    EXPECT_FALSE(w.IsModified());
    EXPECT_EQ(StoredMask(good).Pixel(60, 25), RegionColors[0]);
    EXPECT_EQ(ReadWholeFile(damaged), bytes);
}

// Every command that replaces a changed project first asks; a Yes whose
// save fails stops the command, No goes on without saving.
TEST_F(StudioTest, ReplacingAChangedProjectAsksFirst) {
    const std::string other = FilesDir + "sunsetlake.ovp";  // also the third sample
    WriteStudioProject(other, "Other");
    const struct {
        const char* Name;
        std::function<void()> Run;
        bool OpensDialog;  // with No, the command goes on into a dialog
        bool Plays = false;  // with No, the project opens and plays full screen
    } commands[] = {
        {"New", [this] { Key(Qt::Key_N); }, true},
        {"Open", [this] { Key(Qt::Key_O); }, true},
        {"Open Recent", [this] { W->fOpenRecent->actions().front()->trigger(); }, false},
        {"sample link",
         [this] {
             W->Close1->trigger();
             QTest::mouseClick(W->pnlWelcome->Label32, Qt::LeftButton);
         },
         false, true},
        {"dropped project", [this, other] { DropUrls(W.get(), {FileUrl(other)}); }, false},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.Name);
        fs::create_directories(FilesDir + "gone");
        const std::string path = FilesDir + "gone/lake.ovp";
        WriteStudioProject(path);
        WriteWholeFile(StudioDir + "recent.ini", other + "\r\n");
        TfmStudio& w = Start({path});
        Drag(Qt::LeftButton, {20, 20}, {100, 30});
        fs::remove_all(FilesDir + "gone");  // the save will fail

        Messages.Messages.clear();
        Messages.Answers = {QMessageBox::Yes};
        {
            TModalWatch watch;
            command.Run();
            EXPECT_EQ(watch.Seen, 0);
        }
        ASSERT_EQ(Messages.Messages.size(), 2u);
        EXPECT_EQ(Messages.Messages[0].Text, kNewQuestion);
        EXPECT_EQ(Messages.Messages[1].Kind, TDlgKind::Error);
        EXPECT_EQ(w.CurrentProject().Title, "Lake");
        EXPECT_TRUE(w.IsModified());

        Messages.Answers = {QMessageBox::No};
        {
            TModalWatch watch;
            command.Run();
            const int modal = command.OpensDialog || command.Plays ? 1 : 0;
            WaitUntil([&] { return watch.Seen >= modal; });
            ProcessPendingEvents();
            EXPECT_EQ(watch.Seen, modal);
        }
        EXPECT_EQ(w.CurrentProject().Title, command.OpensDialog ? "Lake" : "Other");
        W.reset();
    }
}

TEST_F(StudioTest, SaveAsWritesOnlyProjectNames) {
    const std::string path = FilesDir + "lake.ovp";
    WriteStudioProject(path);
    TfmStudio& w = Start({path});
    Drag(Qt::LeftButton, {20, 20}, {100, 30});

    AnswerFileDialog(Temp / "copy.txt");
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(FileExists(Temp / "copy.txt"));
    EXPECT_TRUE(w.IsModified());

    AnswerFileDialog(Temp / "copy.ovp");
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(w.IsModified());
    EXPECT_EQ(w.CurrentProject().FileName, Temp / "copy.ovp");
    EXPECT_EQ(StoredMask(Temp / "copy.ovp").Pixel(60, 25), RegionColors[0]);
    EXPECT_EQ(StoredMask(path).Pixel(60, 25), 0u);  // the first file is untouched
    EXPECT_EQ(RecentText(), Temp / "copy.ovp" + "\r\n");
}

// Close keeps the project and its changes, so the exit question still covers
// them, while the caption, which follows the project shown, loses the
// project's title and its modified mark; Properties marks the project
// changed only when the dialog changed it.
TEST_F(StudioTest, CloseAndProperties) {
    const std::string path = FilesDir + "lake.ovp";
    WriteStudioProject(path);
    TfmStudio& w = Start({path});

    WhenModal<TfmNewProject>([](TfmNewProject* dlg) {
        QTest::mouseClick(dlg->findChild<QPushButton*>("Button1"), Qt::LeftButton);  // OK, nothing changed
    });
    w.Properties1->trigger();
    EXPECT_FALSE(w.IsModified());
    WhenModal<TfmNewProject>([](TfmNewProject* dlg) {
        auto* title = dlg->findChild<QLineEdit*>("txtTitle");
        title->selectAll();
        QTest::keyClicks(title, "Evening");
        QTest::mouseClick(dlg->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    w.Properties1->trigger();
    EXPECT_TRUE(w.IsModified());
    EXPECT_EQ(w.CurrentProject().Title, "Evening");
    EXPECT_EQ(w.windowTitle(), "Galdrin Studio - [Evening[*]]");
    // What the window system is given.
    auto caption = [&w] { return w.windowHandle()->title().toStdString(); };
    EXPECT_EQ(caption(), "Galdrin Studio - [Evening*]");

    w.Close1->trigger();
    EXPECT_EQ(caption(), "Galdrin Studio");
    EXPECT_FALSE(w.ProjectShown());
    EXPECT_TRUE(w.pnlWelcome->isVisible());
    EXPECT_FALSE(w.pnlLeft->isVisible());
    EXPECT_FALSE(w.Save1->isEnabled());
    EXPECT_TRUE(w.IsModified());
    Messages.Answers = {QMessageBox::Yes};
    w.close();
    EXPECT_EQ(Messages.Last(), kChangedQuestion);
    TProject saved;
    ASSERT_TRUE(saved.LoadFromFile(path));
    EXPECT_EQ(saved.Title, "Evening");
}


// Installed where the user cannot write (the studio's folder mounted
// read-only, which stops root too, with a preset it came with): a saved
// project opens again from the recent list, a new water preset is kept and
// listed after the one that came with the studio, and a video setting
// changed in the export dialog is there when the dialog opens again. All of
// it is written to the user's folder for the studio; the studio's folder
// stays as it came, and nothing is said.
TEST_F(StudioTest, AReadOnlyInstallKeepsWhatTheUserChanges) {
    const std::string lake = FilesDir + "lake.ovp";
    WriteStudioProject(lake);
    TWaveParam calm{};
    TWaveSettingManager::SetDefaults(calm);
    TWaveSettingManager(TUserFile(StudioDir + "WaveSetting.ini")).SavePreset("Calm", calm);
    const std::string shipped = ReadWholeFile(StudioDir + "WaveSetting.ini");
    const TReadOnlyFolder readOnly(StudioDir);
    if (!readOnly.Made()) GTEST_SKIP() << readOnly.Why();

    // Saved, closed, opened again from the welcome panel's recent list.
    TfmStudio& w = Start({lake});
    Drag(Qt::LeftButton, {20, 20}, {100, 30});
    Key(Qt::Key_S);
    EXPECT_FALSE(w.IsModified());
    w.Close1->trigger();
    ASSERT_FALSE(w.ProjectShown());
    EXPECT_EQ(w.pnlWelcome->RecentLabels[0]->toolTip().toStdString(), lake);
    QTest::mouseClick(w.pnlWelcome->RecentLabels[0], Qt::LeftButton);
    ASSERT_TRUE(w.ProjectShown());
    EXPECT_EQ(w.CurrentProject().FileName, lake);

    // "Preset", "Add", a name typed, OK: listed after the studio's own.
    TLeftPanel& panel = *w.Panel;
    panel.ScrollBox->ensureWidgetVisible(panel.btnSet);
    QTest::mouseClick(panel.btnSet, Qt::LeftButton);
    QMenu* presets = w.mnuWaveSetting->Menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return presets->isVisible(); }, 2000));
    WhenModal<QInputDialog>([](QInputDialog* box) {
        QTest::keyClicks(box->findChild<QLineEdit*>(), "Mine");
        QTest::mouseClick(box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QAction* add = presets->findChild<QAction*>("Add");
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(presets, Qt::LeftButton, {}, presets->actionGeometry(add).center());
    QCoreApplication::processEvents();
    QStringList listed;
    for (const QAction* item : w.mnuWaveSetting->LoadMenu()->actions()) listed << item->text();
    EXPECT_EQ(listed, QStringList({"Calm", "Mine"}));

    // The video dialog's size changed by a click and kept on Close.
    const auto openVideoDialog = [&](const std::function<void(QDialog*)>& use) {
        WhenModal<TfmCreateAVI>(use);
        QTest::mouseClick(w.findChild<QToolBar*>("tbMain")->widgetForAction(w.tbBuildVideo), Qt::LeftButton);
        ProcessPendingEvents();
    };
    openVideoDialog([](QDialog* dlg) {
        QRadioButton* size640 = dlg->findChild<QRadioButton*>("RadioButton2");
        QTest::mouseClick(size640, Qt::LeftButton, {}, QPoint(8, size640->height() / 2));  // on its mark
        QTest::mouseClick(dlg->findChild<QPushButton*>("Button2"), Qt::LeftButton);         // Close
    });
    bool kept = false;
    openVideoDialog([&kept](QDialog* dlg) {
        kept = dlg->findChild<QRadioButton*>("RadioButton2")->isChecked();
        dlg->reject();
    });
    EXPECT_TRUE(kept);

    EXPECT_TRUE(Messages.Messages.empty()) << Messages.Last().toStdString();
    std::vector<std::string> besideTheStudio;
    for (const auto& entry : fs::directory_iterator(StudioDir)) besideTheStudio.push_back(entry.path().filename());
    EXPECT_EQ(besideTheStudio, std::vector<std::string>{"WaveSetting.ini"});
    EXPECT_EQ(ReadWholeFile(StudioDir + "WaveSetting.ini"), shipped);
    for (const char* name : {"recent.ini", "WaveSetting.ini", "GDStudio.ini"})
        EXPECT_TRUE(FileExists(GetUserStudioDir() + name)) << name;
}

}  // namespace
