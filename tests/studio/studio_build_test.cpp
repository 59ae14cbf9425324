// The studio's Build commands and the commands of the installed player as a
// user drives them: toolbar buttons and menu items clicked, the save dialog
// typed into, the questions answered.
#include "StudioTestKit.h"

#include "FCreateAVI.h"
#include "FCreateGIF.h"
#include "FNewProject.h"
#include "FOVScrDownload.h"
#include "Folders.h"
#include "TextCase.h"
#include "WavFile.h"
#include "uConfig.h"
#include "uProjectExtractor.h"

#include <QToolBar>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const QString kSoundsQuestion = "Do you want to include sound effects?";
const QString kAdded = "The current project has been added to screensaver playlist";
const QString kMustSave = "You must save the project before can be added to catalog.\r\nDo you want to save it now ?";
const std::string kTemplate = "#!TEMPLATE-OF-THE-SCREENSAVER#";

class StudioBuildTest : public StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        WriteWholeFile(StudioDir + "GDScr.dat", kTemplate);
    }

    std::string PlayerFile() const { return Temp / "programfiles/Velmora/Orvane/OVScr"; }

    // An installed player: a script that notes the arguments it was started with.
    void InstallPlayer() {
        fs::create_directories(ExtractFilePath(PlayerFile()));
        WriteWholeFile(PlayerFile(), "#!/bin/sh\necho \"$@\" > \"" + (Temp / "player-args") + "\"\n");
        ::chmod(PlayerFile().c_str(), 0755);
    }

    // A toolbar button clicked.
    void ClickTool(QAction* action) {
        QWidget* button = W->findChild<QToolBar*>("tbMain")->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        ProcessPendingEvents();
    }

    // A menu opened and one of its items clicked.
    void Pick(QMenu* menu, QAction* item) {
        menu->popup(W->mapToGlobal(QPoint(40, 40)));
        ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); }));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        ProcessPendingEvents();
    }

    std::string OrvaneIni() const { return Temp / "windows/Orvane.ini"; }
    std::vector<std::string> Catalog() const { return TConfig().GetCatalog(); }
};

// The number of files the container at the end of path holds (-1: none).
int32_t PayloadCount(const std::string& path) {
    int64_t offset = 0;
    int32_t count = -1;
    return FindPayloadMarker(path, offset, count) ? count : -1;
}

bool IsSaver(const std::string& path) { return UpperCase(ExtractFileExt(path)) != ".OVP"; }

bool Contains(const std::string& path, const std::string& text) {
    return ReadWholeFile(path).find(text) != std::string::npos;
}

// Every Build entry writes the template with the project appended under the
// name typed, in the case it was typed; the ".scr" and ".exe" builds are the
// same bytes.
TEST_F(StudioBuildTest, BuildsUnderTheNameChosen) {
    const std::string path = FilesDir + "lake.ovp";
    WriteStudioProject(path);
    TfmStudio& w = Start({path});
    struct {
        const char* Name;
        std::function<void()> Click;
    } entries[] = {
        {"sea.scr", [&] { ClickTool(w.tbBuildScr); }},
        {"bay.exe", [&] { ClickTool(w.tbBuildExe); }},
        {"cove.scr", [&] { Pick(w.mnuBuild, w.btnSCR); }},
        {"Reef.Exe", [&] { Pick(w.mnuBuild, w.btnExe); }},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.Name);
        const std::string target = Temp / e.Name;
        Messages.Texts.clear();
        Messages.Answers = {QMessageBox::No};  // no sounds
        AnswerFileDialog(target);
        e.Click();
        EXPECT_EQ(Messages.Texts, std::vector<std::string>{kSoundsQuestion.toStdString()});
        ASSERT_TRUE(FileExists(target));
        EXPECT_FALSE(FileExists(Temp / UpperCase(e.Name)));
        EXPECT_EQ(ReadWholeFile(target).substr(0, kTemplate.size()), kTemplate);
        ASSERT_EQ(PayloadCount(target), 1);
        const std::string extracted = Temp / "back.ovp";
        ASSERT_TRUE(ExtractPayloadFiles(target, {extracted}));
        TProject back;
        ASSERT_TRUE(back.LoadFromFile(extracted));
        EXPECT_EQ(back.Title, "Lake");
    }
    EXPECT_EQ(ReadWholeFile(Temp / "sea.scr"), ReadWholeFile(Temp / "bay.exe"));
    EXPECT_EQ(w.CurrentProject().FileName, path);  // the project keeps its file
    EXPECT_FALSE(w.IsModified());
}

// The name chosen in the save dialog decides by its extension, however it
// was chosen: the build entries propose the project's name with their own
// extension, a bare typed name takes the selected file type's extension
// (the entry's own under "All Files"), and File > Save As builds a
// screensaver for a ".scr" or ".exe" name. The project file is never
// touched by a build.
TEST_F(StudioBuildTest, SaveDialogDecidesByTheExtension) {
    const std::string path = FilesDir + "lake.ovp";
    WriteStudioProject(path);
    const std::string project = ReadWholeFile(path);
    TfmStudio& w = Start({path});
    enum TEntry { kBuildScr, kBuildExe, kSaveAs };
    const struct {
        const char* Name;
        TEntry Entry;
        const char* Typed;  // empty: the proposal
        int FilterDown;
        const char* Proposed;
        std::string Written;
    } cases[] = {
        {"Build Scr, the proposal", kBuildScr, "", 0, "lake.scr", FilesDir + "lake.scr"},
        {"Build Exe, the proposal", kBuildExe, "", 0, "lake.exe", FilesDir + "lake.exe"},
        {"Build Scr, a bare name", kBuildScr, "Sea", 0, "lake.scr", Temp / "Sea.scr"},
        {"Build Exe, a bare name", kBuildExe, "Bay", 0, "lake.exe", Temp / "Bay.exe"},
        {"Build Scr, a bare name as an executable", kBuildScr, "Cove", 1, "lake.scr", Temp / "Cove.exe"},
        {"Build Scr, a bare name under All Files", kBuildScr, "Tide", 3, "lake.scr", Temp / "Tide.scr"},
        {"Save As, a bare name as a screensaver", kSaveAs, "Reef", 1, "lake.ovp", Temp / "Reef.scr"},
        {"Save As, a name with .exe", kSaveAs, "Shore.exe", 0, "lake.ovp", Temp / "Shore.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.Texts.clear();
        Messages.Answers = {QMessageBox::No};  // no sounds
        TFileAnswer answer{*c.Typed ? Temp.Path().string() : std::string(), QString::fromUtf8(c.Typed), c.FilterDown};
        AnswerFileDialog(&answer);
        if (c.Entry == kBuildScr) ClickTool(w.tbBuildScr);
        if (c.Entry == kBuildExe) ClickTool(w.tbBuildExe);
        if (c.Entry == kSaveAs) Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(answer.Proposed, c.Proposed);
        EXPECT_EQ(Messages.Texts, std::vector<std::string>{kSoundsQuestion.toStdString()});
        EXPECT_EQ(PayloadCount(c.Written), 1);
        EXPECT_EQ(ReadWholeFile(c.Written).substr(0, kTemplate.size()), kTemplate);
        if (*c.Typed) EXPECT_FALSE(FileExists(ChangeFileExt(c.Written, ".ovp")));
        EXPECT_EQ(ReadWholeFile(path), project);
        EXPECT_EQ(w.CurrentProject().FileName, path);
    }
}

// An existing file is asked about once, with the studio's own question,
// whichever the dialog writes: No leaves it as it was, Yes replaces it.
TEST_F(StudioBuildTest, AnExistingFileIsAskedAboutOnce) {
    const std::string path = FilesDir + "lake.ovp";
    WriteStudioProject(path);
    TfmStudio& w = Start({path});
    const struct {
        const char* Name;
        bool Build;
        const char* Typed;
        int FilterDown;
        const char* Existing;
    } cases[] = {
        {"Save As to a screensaver", false, "sea.scr", 0, "sea.scr"},
        {"Build Scr to a screensaver", true, "sea", 0, "sea.scr"},
        {"Save As to a project", false, "pond", 0, "pond.ovp"},
        {"Build Scr to a project", true, "pond.ovp", 0, "pond.ovp"},
    };
    for (const auto& c : cases) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (yes ? ", Yes" : ", No"));
            const std::string target = Temp / c.Existing;
            WriteWholeFile(target, "AN OLDER FILE");
            Messages.Texts.clear();
            Messages.Answers = {yes ? QMessageBox::Yes : QMessageBox::No, QMessageBox::No};
            TFileAnswer answer{Temp.Path().string(), QString::fromUtf8(c.Typed), c.FilterDown};
            AnswerFileDialog(&answer);
            if (c.Build)
                ClickTool(w.tbBuildScr);
            else
                Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(answer.OwnQuestions, 0);
            ASSERT_FALSE(Messages.Texts.empty());
            EXPECT_EQ(Messages.Texts[0], "File " + target + " already exists.\r\nDo you want to overwrite ?");
            EXPECT_EQ(Messages.Texts.size(), yes && IsSaver(target) ? 2u : 1u);  // then the sounds question
            EXPECT_EQ(ReadWholeFile(target) == "AN OLDER FILE", !yes);
        }
    }
    EXPECT_EQ(w.CurrentProject().FileName, Temp / "pond.ovp");  // the project saved under its new name
}

// No to the overwrite question leaves the file as it was, byte for byte;
// Yes replaces it.
TEST_F(StudioBuildTest, OverwriteQuestion) {
    const std::string path = FilesDir + "lake.ovp";
    WriteStudioProject(path);
    TfmStudio& w = Start({path});
    const std::string target = Temp / "sea.scr";
    WriteWholeFile(target, "AN OLDER SCREENSAVER");

    Messages.Answers = {QMessageBox::No};
    AnswerFileDialog(target);
    ClickTool(w.tbBuildScr);
    ASSERT_EQ(Messages.Texts.size(), 1u);
    EXPECT_EQ(Messages.Last(), QString::fromStdString("File " + target + " already exists.\r\nDo you want to overwrite ?"));
    EXPECT_EQ(ReadWholeFile(target), "AN OLDER SCREENSAVER");

    Messages.Answers = {QMessageBox::Yes, QMessageBox::No};
    AnswerFileDialog(target);
    ClickTool(w.tbBuildScr);
    EXPECT_EQ(Messages.Last(), kSoundsQuestion);
    EXPECT_EQ(PayloadCount(target), 1);
}

// Sounds go in only when asked for and only when they are wave sounds: a
// slot that names a text file leaves it out of the screensaver, said by
// name and reason.
TEST_F(StudioBuildTest, SoundsAreWaveFilesOnly) {
    const std::string wave = Temp / "brook.wav", text = Temp / "notes.txt";
    WriteWholeFile(wave, EncodeWav16({100, -100, 200, -200}, 1, 8000));
    WriteWholeFile(text, "SECRET-LINE-OF-TEXT");
    const std::string path = FilesDir + "lake.ovp";
    {
        TProject p;
        FillStudioProject(p, 160, 120, "Lake");
        p.Sounds[0].SetFileName(wave);
        p.SaveToFile(path);
    }
    TfmStudio& w = Start({path});

    Messages.Answers = {QMessageBox::Yes};
    AnswerFileDialog(Temp / "with.scr");
    ClickTool(w.tbBuildScr);
    EXPECT_EQ(PayloadCount(Temp / "with.scr"), 2);
    EXPECT_TRUE(Contains(Temp / "with.scr", EncodeWav16({100, -100, 200, -200}, 1, 8000)));

    w.CurrentProject().Sounds[1].SetFileName(text);
    Messages.Texts.clear();
    Messages.Answers = {QMessageBox::Yes};
    AnswerFileDialog(Temp / "without.scr");
    ClickTool(w.tbBuildScr);
    ASSERT_EQ(Messages.Texts.size(), 2u);
    EXPECT_EQ(Messages.Texts[1], "Sound file \"" + text + "\" is not a WAV sound. Sound effects aren't included.");
    EXPECT_EQ(PayloadCount(Temp / "without.scr"), 1);
    EXPECT_FALSE(Contains(Temp / "without.scr", "SECRET-LINE"));
}

// A new project with changes is offered the save before a build; either
// answer goes on to the build.
TEST_F(StudioBuildTest, NewProjectIsOfferedTheSaveFirst) {
    TfmStudio& w = Start();
    NewProjectFromPicture(Temp / "shore.bmp");
    ASSERT_TRUE(w.ProjectShown());
    const std::string projectFile = w.CurrentProject().FileName;
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save);
        Drag(Qt::LeftButton, {10, 10}, {80, 10});
        const std::string target = Temp / (save ? "saved.exe" : "unsaved.exe");
        Messages.Texts.clear();
        Messages.Answers = {save ? QMessageBox::Yes : QMessageBox::No, QMessageBox::No};
        AnswerFileDialog(target);
        ClickTool(w.tbBuildExe);
        ASSERT_EQ(Messages.Texts.size(), 2u);
        EXPECT_EQ(Messages.Texts[0], "You haven't saved your new project\r\nDo you want to save it now?");
        EXPECT_EQ(FileExists(projectFile), save);
        EXPECT_EQ(w.IsModified(), !save);
        EXPECT_EQ(PayloadCount(target), 1);
    }
}

// The two exports open their dialogs, each after the question a changed
// new project gets.
TEST_F(StudioBuildTest, ExportsOpenTheirDialogs) {
    TfmStudio& w = Start();
    NewProjectFromPicture(Temp / "shore.bmp");
    ASSERT_TRUE(w.ProjectShown());
    Drag(Qt::LeftButton, {10, 10}, {80, 10});
    int seen = 0;
    auto close = [&seen](QDialog* dlg) {
        ++seen;
        dlg->reject();
    };
    Messages.Answers = {QMessageBox::No};
    WhenModal<TfmCreateAVI>(close);
    ClickTool(w.tbBuildVideo);
    EXPECT_EQ(seen, 1);
    Messages.Answers = {QMessageBox::No};
    WhenModal<TfmCreateGIF>(close);
    Pick(w.mnuBuild, w.CreateAnimatedGIF1);
    EXPECT_TRUE(WaitUntil([&] { return seen == 2; }));
    EXPECT_EQ(Messages.Texts, std::vector<std::string>(2, "You haven't saved your new project\r\nDo you want to save it now?"));
    EXPECT_TRUE(w.IsModified());
}

// "Add Current Project to Orvane Screensaver Playlist" with the player
// installed: the project's file goes into the playlist. A project that was
// never saved is offered the save first: No writes nothing, Yes writes the
// project and its entry; one saved under a name of the user's goes in without
// the question. A settings file that cannot be written is said as it is, and
// nothing changes.
TEST_F(StudioBuildTest, AddToPlaylist) {
    InstallPlayer();
    const std::string lake = FilesDir + "lake.ovp";
    WriteStudioProject(lake);
    const auto openLake = [&] {
        Start({lake});
        return lake;
    };
    const auto newProject = [&] {
        Start();
        NewProjectFromPicture(Temp / "shore.bmp");
        return W->CurrentProject().FileName;
    };
    const struct {
        const char* Case;
        std::function<std::string()> Open;  // the project shown; its file
        QMessageBox::StandardButton Answer;
        std::vector<std::pair<TDlgKind, QString>> Said;  // an empty text: any text
        bool Listed;
    } cases[] = {
        {"a saved project", openLake, QMessageBox::Yes, {{TDlgKind::Information, kAdded}}, true},
        {"a new project, not saved", newProject, QMessageBox::No, {{TDlgKind::Confirmation, kMustSave}}, false},
        {"a new project, saved on Yes", newProject, QMessageBox::Yes, {{TDlgKind::Confirmation, kMustSave}}, true},
        {"a new project saved as",
         [&] {
             newProject();
             AnswerFileDialog(Temp / "shore.ovp");
             Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
             EXPECT_TRUE(FileExists(Temp / "shore.ovp"));
             return Temp / "shore.ovp";
         },
         QMessageBox::Yes, {{TDlgKind::Information, kAdded}}, true},
        {"settings that cannot be written",
         [&] {
             fs::create_directories(OrvaneIni());  // a folder where the file should be
             return openLake();
         },
         QMessageBox::Yes, {{TDlgKind::Error, QString()}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        fs::remove_all(OrvaneIni());
        const std::string project = c.Open();
        ASSERT_TRUE(W->ProjectShown());
        const bool settingsFolder = fs::is_directory(OrvaneIni());
        Messages.Messages.clear();
        Messages.Answers = {c.Answer};
        Pick(W->mnuPlayer, W->AddtoCatalog1);
        ASSERT_EQ(Messages.Messages.size(), c.Said.size());
        for (size_t i = 0; i < c.Said.size(); ++i) {
            EXPECT_EQ(Messages.Messages[i].Kind, c.Said[i].first);
            if (!c.Said[i].second.isEmpty()) EXPECT_EQ(Messages.Messages[i].Text, c.Said[i].second);
        }
        if (c.Listed) {
            EXPECT_TRUE(FileExists(project));
            EXPECT_EQ(Catalog(), std::vector<std::string>{project + "="});
            EXPECT_TRUE(Contains(OrvaneIni(), "[CATALOG]"));
        } else {
            EXPECT_FALSE(fs::is_regular_file(OrvaneIni()));
            EXPECT_EQ(fs::is_directory(OrvaneIni()), settingsFolder);
            EXPECT_EQ(FileExists(project), project == lake);  // nothing saved
            EXPECT_FALSE(W->IsModified());
        }
        TearDown();
    }
}

// Without the installed player both player commands show the download
// prompt instead and write nothing.
TEST_F(StudioBuildTest, WithoutThePlayerBothCommandsOfferTheDownload) {
    const std::string path = FilesDir + "lake.ovp";
    WriteStudioProject(path);
    TfmStudio& w = Start({path});
    for (QAction* item : {w.AddtoCatalog1, w.Catalog1}) {
        SCOPED_TRACE(item->objectName().toStdString());
        bool prompted = false;
        WhenModal<TfmOVScrDownload>([&](TfmOVScrDownload* prompt) {
            prompted = true;
            QTest::mouseClick(prompt->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
        });
        Pick(w.mnuPlayer, item);
        EXPECT_TRUE(WaitUntil([&] { return prompted; }));
        EXPECT_TRUE(Messages.Texts.empty());
        EXPECT_FALSE(FileExists(OrvaneIni()));
        EXPECT_FALSE(FileExists(Temp / "player-args"));
    }
}

// The settings command starts the installed player itself with "/C".
TEST_F(StudioBuildTest, SettingsStartThePlayerWithC) {
    InstallPlayer();
    TfmStudio& w = Start();
    Pick(w.mnuPlayer, w.Catalog1);
    ASSERT_TRUE(WaitUntil([&] { return FileExists(Temp / "player-args"); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return ReadWholeFile(Temp / "player-args") == "/C\n"; }));
    EXPECT_TRUE(Messages.Texts.empty());
    EXPECT_FALSE(FileExists(ExtractFilePath(PlayerFile()) + "OVScr2.exe"));
}

}  // namespace
