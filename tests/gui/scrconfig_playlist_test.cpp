// The settings window's playlist page: loading the playlist, moves, bulk
// enabling, removing, playlist files, Add of projects and packages, Edit,
// the studio and the reload message of other programs.
#include "scrconfig_fixture.h"

#include "FNewProject.h"
#include "FileUtil.h"
#include "PictureLoader.h"
#include "ReadOnlyFolder.h"
#include "ReloadMessage.h"
#include "UserFiles.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace scrconfigtest;

namespace {

std::string Truncated(const std::string& path, size_t cut) {
    const std::string bytes = ReadWholeFile(path);
    WriteWholeFile(path, bytes.substr(0, bytes.size() - cut));
    return path;
}

}  // namespace

class ScrConfigPlaylistTest : public ScrConfigTest {
protected:
    // Five projects, the third disabled, the fifth with an empty value.
    void FiveRows() {
        for (const char* n : {"a", "b", "c", "d", "e"}) Paths.push_back(Project(std::string(n) + ".ovp", n));
        WriteSettings({{Paths[0], "1"}, {Paths[1], "1"}, {Paths[2], "0"}, {Paths[3], "1"}, {Paths[4], ""}});
        Open();
        W<QCheckBox>("cbAutoPreview")->setChecked(false);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const TCatalogRow& r : Window->Rows()) names.push_back(r.Title);
        return names;
    }
    std::vector<std::string> Paths;
};

TEST_F(ScrConfigPlaylistTest, MissingAndDamagedEntriesAreDroppedAndTheOthersKeepTheirStates) {
    const std::string a = Project("a.ovp", "Alpha"), b = Project("b.ovp", "Beta"), c = Project("c.ovp", "Gamma");
    const std::string damaged = Projects() + "damaged.ovp";
    WriteWholeFile(damaged, "this is no project file");
    WriteSettings({{a, "1"}, {Projects() + "missing.ovp", "1"}, {b, "0"}, {damaged, "1"}, {c, ""}},
                  [&](TConfig& config) { config.SetRun(b); });
    Open();
    EXPECT_EQ(RowPaths(), (std::vector<std::string>{a, b, c}));
    EXPECT_EQ(CheckCells(), (std::vector<std::string>{"TRUE", "FALSE", "TRUE"}));
    ASSERT_EQ(Messages->Messages.size(), 1u);  // the header reader's own message
    EXPECT_TRUE(Messages->Last().startsWith("File: " + QString::fromStdString(damaged) + "\r\n"));
    // RUN is selected; its path is shown.
    EXPECT_EQ(Window->SelectedRow(), 1);
    EXPECT_EQ(W<QLineEdit>("txtPath")->text().toStdString(), b);
    EXPECT_EQ(Window->Rows()[0].Title, "Alpha");
    EXPECT_EQ(Window->Thumbnail(0).size(), QSize(80, 60));
    // The drops reach the settings file at the next write only.
    EXPECT_EQ(TConfig().GetCatalog().size(), 5u);
    ForceApply();
    EXPECT_EQ(TConfig().GetCatalog(), (std::vector<std::string>{a + "=1", b + "=0", c + "="}));
}

// Thumbnails are read for the rows drawn, and the window holds a bounded
// number of them however long the playlist. A row whose file has gone
// since the list was loaded is drawn without a thumbnail and without a
// message.
TEST_F(ScrConfigPlaylistTest, ThumbnailsAreReadForTheRowsDrawnAndHeldBoundedly) {
    const std::string lake = Project("lake.ovp", "Lake");
    std::vector<std::pair<std::string, std::string>> entries;
    const int count = int(TCatalogThumbnails::kCapacity) + 150;
    for (int i = 0; i < count; ++i) {
        const std::string path = Projects() + "scene" + std::to_string(i) + ".ovp";
        std::filesystem::create_hard_link(lake, path);
        entries.emplace_back(path, "1");
    }
    WriteSettings(entries);
    Open();
    W<QCheckBox>("cbAutoPreview")->setChecked(false);
    ASSERT_EQ(Window->Rows().size(), size_t(count));
    auto* grid = W<QTableWidget>("sgCatalogList");

    // The first row's thumbnail is the project's, drawn in its place.
    const QImage top = grid->viewport()->grab().toImage();
    const QImage first = Window->Thumbnail(0);
    ASSERT_EQ(first.size(), QSize(80, 60));
    const QRect cell = grid->visualRect(grid->model()->index(0, 1));
    EXPECT_EQ(top.pixel(cell.left() + 12 + 40, cell.top() + 5 + 30), first.pixel(40, 30));

    // Page by page to the end: every row drawn once, a bounded number held.
    grid->setFocus();
    grid->setCurrentCell(0, 1);
    while (grid->currentRow() < count - 1) {
        const int before = grid->currentRow();
        QTest::keyClick(grid, Qt::Key_PageDown);
        grid->viewport()->grab();
        ASSERT_GT(grid->currentRow(), before);
    }
    EXPECT_LE(Window->ThumbnailsHeld(), TCatalogThumbnails::kCapacity);
    EXPECT_GT(Window->ThumbnailsHeld(), 0u);

    // The first row's file goes; scrolled back to the top (the selection
    // stays where it is), its row is drawn quietly.
    std::filesystem::remove(entries[0].first);
    const size_t messages = Messages->Messages.size();
    QTest::keyClick(grid->verticalScrollBar(), Qt::Key_Home);
    EXPECT_EQ(grid->rowAt(0), 0);
    grid->viewport()->grab();
    Pump(50);
    EXPECT_TRUE(Window->Thumbnail(0).isNull());
    EXPECT_FALSE(Window->Thumbnail(1).isNull());
    EXPECT_EQ(Messages->Messages.size(), messages);
}

TEST_F(ScrConfigPlaylistTest, MovesCarryTheCheckStatesAlong) {
    FiveRows();
    auto* grid = W<QTableWidget>("sgCatalogList");
    const struct {
        const char* What;
        int From;
        std::function<void()> Act;
        std::vector<std::string> Order;
        int Selected;
    } cases[] = {
        {"up", 2, [&] { Click("SpeedButton1"); }, {"a", "c", "b", "d", "e"}, 1},
        {"up from the top", 0, [&] { Click("SpeedButton1"); }, {"a", "c", "b", "d", "e"}, 0},
        {"down", 1, [&] { Click("SpeedButton4"); }, {"a", "b", "c", "d", "e"}, 2},
        {"down from the bottom", 4, [&] { Click("SpeedButton4"); }, {"a", "b", "c", "d", "e"}, 4},
        {"to position 5", 0, [&] { Window->Position = "5"; Click("SpeedButton2"); }, {"b", "c", "d", "e", "a"}, 4},
        {"to position 0", 3, [&] { Window->Position = "0"; Click("SpeedButton2"); }, {"e", "b", "c", "d", "a"}, 0},
        {"past the end", 1, [&] { Window->Position = " 99 "; Click("SpeedButton2"); }, {"e", "c", "d", "a", "b"}, 4},
        {"not a number", 0, [&] { Window->Position = "x"; Click("SpeedButton2"); }, {"e", "c", "d", "a", "b"}, 0},
        {"cancelled", 0, [&] { Window->Position.reset(); Click("SpeedButton2"); }, {"e", "c", "d", "a", "b"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        grid->setCurrentCell(c.From, 1);
        c.Act();
        EXPECT_EQ(Names(), c.Order);
        EXPECT_EQ(Window->SelectedRow(), c.Selected);
        // "c" is the disabled one wherever it goes; cells follow the entries.
        for (size_t r = 0; r < Window->Rows().size(); ++r)
            EXPECT_EQ(CheckCells()[r], Window->Rows()[r].Title == "c" ? "FALSE" : "TRUE");
    }
    Click("btnApply");
    std::vector<std::string> stored;
    for (const std::string& line : TConfig().GetCatalog()) stored.push_back(line.substr(line.rfind('/') + 1));
    EXPECT_EQ(stored, (std::vector<std::string>{"e.ovp=", "c.ovp=0", "d.ovp=1", "a.ovp=1", "b.ovp=1"}));
}

TEST_F(ScrConfigPlaylistTest, EnableDisableInvertAndTheCheckColumn) {
    FiveRows();
    auto values = [&] {
        std::vector<std::string> v;
        for (const TCatalogRow& r : Window->Rows()) v.push_back(r.Value);
        return v;
    };
    Window->findChild<QMenu*>("PopupMenu3")->actions()[2]->trigger();  // Invert Selection
    EXPECT_EQ(values(), (std::vector<std::string>{"0", "0", "1", "0", "1"}));  // empty becomes "1"
    EXPECT_EQ(CheckCells(), (std::vector<std::string>{"FALSE", "FALSE", "TRUE", "FALSE", "TRUE"}));
    Window->findChild<QMenu*>("PopupMenu3")->actions()[0]->trigger();  // Enable All
    EXPECT_EQ(values(), std::vector<std::string>(5, "1"));
    Window->findChild<QMenu*>("PopupMenu3")->actions()[1]->trigger();  // Disable All
    EXPECT_EQ(CheckCells(), std::vector<std::string>(5, "FALSE"));

    // A press on a check cell toggles that row only.
    auto* grid = W<QTableWidget>("sgCatalogList");
    const QRect cell = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(values(), (std::vector<std::string>{"0", "1", "0", "0", "0"}));
    EXPECT_EQ(CheckCells()[1], "TRUE");
}

TEST_F(ScrConfigPlaylistTest, RemoveKeepsTheStatesOfTheRowsBelow) {
    FiveRows();
    W<QTableWidget>("sgCatalogList")->setCurrentCell(1, 1);
    Click("ToolButton2");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c", "d", "e"}));
    EXPECT_EQ(CheckCells(), (std::vector<std::string>{"TRUE", "FALSE", "TRUE", "TRUE"}));
    EXPECT_EQ(Window->SelectedRow(), 1);
    EXPECT_EQ(W<QLineEdit>("txtPath")->text().toStdString(), Paths[2]);
    // In memory only, until Apply.
    EXPECT_EQ(TConfig().GetCatalog().size(), 5u);
    for (const std::string& line : Window->Settings().GetCatalog()) EXPECT_EQ(line.find(Paths[1]), std::string::npos);
    Click("btnApply");
    EXPECT_EQ(TConfig().GetCatalog().size(), 4u);
}

TEST_F(ScrConfigPlaylistTest, AnEmptyPlaylistMakesTheCommandsDoNothing) {
    WriteSettings({});
    Open();
    for (const char* name : {"ToolButton2", "ToolButton11", "SpeedButton1", "SpeedButton4", "SpeedButton2"}) Click(name);
    Window->findChild<QAction*>("Center1")->trigger();
    Window->findChild<QAction*>("Stretch1")->trigger();
    Click("SpeedButton3");
    EXPECT_TRUE(Window->Rows().empty());
    EXPECT_TRUE(Window->Previews.empty());
    EXPECT_TRUE(Messages->Messages.empty());
    EXPECT_FALSE(FileExists(TfmScrConfig::WallpaperFile()));
}

// On a desktop whose wallpaper cannot be set (the tests run without one),
// "Wallpaper" writes the picture and says once that the desktop was left
// alone.
TEST_F(ScrConfigPlaylistTest, WallpaperOnAnUnsupportedDesktopWritesThePictureAndSaysSoOnce) {
    FiveRows();
    const std::string file = TfmScrConfig::WallpaperFile();
    Window->findChild<QAction*>("Stretch1")->trigger();
    ASSERT_TRUE(FileExists(file));
    TBitmap32 written;
    LoadPictureFile(file, written);
    EXPECT_EQ(written.Width(), 320);  // fitted to the screen
    ASSERT_EQ(Messages->Messages.size(), 1u);
    EXPECT_EQ(Messages->LastKind(), TDlgKind::Information);
    EXPECT_EQ(Messages->Last().toStdString(),
              "The picture was saved as\r\n" + file +
                  "\r\n\r\nThis desktop's wallpaper cannot be set from here, so the desktop was left as it "
                  "was.\r\nYou can choose this picture as the wallpaper in your desktop's own settings.");
    Window->findChild<QAction*>("Center1")->trigger();
    EXPECT_EQ(Messages->Messages.size(), 1u);
}

// Installed where the user cannot write (the programs' shared folders
// mounted read-only, which stops root too): "Wallpaper", "Stretch" writes
// the picture into the user's folder for the player and says where.
TEST_F(ScrConfigPlaylistTest, AReadOnlyInstallWritesTheWallpaperInTheUsersFolder) {
    FiveRows();
    std::filesystem::create_directories(GetPlayerDir());
    const TReadOnlyFolder readOnly(GetProgramFilesDir() + "Velmora");
    if (!readOnly.Made()) GTEST_SKIP() << readOnly.Why();

    // The button's menu runs its own loop: "Stretch" is clicked from inside it.
    auto* button = W<QToolButton>("ToolButton7");
    QMenu* menu = button->menu();
    QAction* stretch = Window->findChild<QAction*>("Stretch1");
    QTimer pick;
    QObject::connect(&pick, &QTimer::timeout, [&] {
        if (!menu->isVisible()) return;
        pick.stop();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(stretch).center());
    });
    pick.start(10);
    QTimer::singleShot(5000, menu, &QMenu::close);  // never left open
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Messages->Messages.empty(); }, 2000));
    const std::string file = GetUserPlayerDir() + "OVWallpaper.bmp";
    EXPECT_EQ(Messages->LastKind(), TDlgKind::Information);
    EXPECT_TRUE(Messages->Last().startsWith(QString::fromStdString("The picture was saved as\r\n" + file + "\r\n")))
        << Messages->Last().toStdString();
    TBitmap32 written;
    LoadPictureFile(file, written);
    EXPECT_EQ(written.Width(), 320);  // fitted to the screen
}

TEST_F(ScrConfigPlaylistTest, PlaylistFileRoundTrip) {
    FiveRows();
    const std::string opl = *Dir / "list.opl";
    Window->PlaylistToSave = QString::fromStdString(*Dir / "list");  // the extension is added
    Window->findChild<QAction*>("SavePlaylist1")->trigger();
    EXPECT_EQ(ReadWholeFile(opl), Paths[0] + "=1\r\n" + Paths[1] + "=1\r\n" + Paths[2] + "=0\r\n" + Paths[3] +
                                      "=1\r\n" + Paths[4] + "=\r\n");

    // Read back: CR, LF and CR LF all end lines; a line without "=" is an
    // enabled path; a path twice keeps its first place and its last value;
    // missing files are dropped.
    WriteWholeFile(opl, Paths[3] + "=0\r" + Paths[0] + "\n" + Paths[1] + "=1\r\n" + Projects() + "gone.ovp=1\n" +
                            Paths[3] + "=1\r\n\r\n" + Paths[2] + "=0");
    Window->PlaylistToLoad = QString::fromStdString(opl);
    Window->findChild<QAction*>("LoadPlaylist2")->trigger();
    EXPECT_EQ(Names(), (std::vector<std::string>{"d", "a", "b", "c"}));
    EXPECT_EQ(CheckCells(), (std::vector<std::string>{"TRUE", "TRUE", "TRUE", "FALSE"}));
    EXPECT_EQ(Window->Settings().GetCatalog(),
              (std::vector<std::string>{Paths[3] + "=1", Paths[0] + "=", Paths[1] + "=1", Paths[2] + "=0"}));
    EXPECT_EQ(TConfig().GetCatalog().size(), 5u);  // the settings file changes at Apply or OK only

    // A playlist that cannot be read changes nothing.
    Window->PlaylistToLoad = QString::fromStdString(*Dir / "nowhere.opl");
    Window->findChild<QAction*>("LoadPlaylist2")->trigger();
    EXPECT_EQ(Names(), (std::vector<std::string>{"d", "a", "b", "c"}));
    EXPECT_FALSE(Messages->Messages.empty());
}

TEST_F(ScrConfigPlaylistTest, AddProjectsWritesTheSettingsFileAtOnce) {
    FiveRows();
    const std::string f = Project("f.ovp", "f");
    const std::string damaged = Projects() + "bad.ovp";
    WriteWholeFile(damaged, "no project");
    // Also a control change the user has not applied: Add writes the
    // settings object, which never holds it.
    W<QSpinBox>("txtDuration")->setValue(7);
    // A listed path in other letters, and f chosen twice: listed already.
    const QString listed = QString::fromStdString(Paths[1]).toUpper();
    Window->ProjectFiles = {QString::fromStdString(f), QString::fromStdString(damaged), listed,
                            QString::fromStdString(f)};
    Click("ToolButton1");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(CheckCells().back(), "TRUE");
    EXPECT_EQ(Window->Rows().back().Value, "1");
    const TConfig written;
    EXPECT_EQ(written.GetCatalog().back(), f + "=");
    EXPECT_EQ(written.GetCatalog().size(), 6u);
    EXPECT_EQ(written.GetDuration(), 60);
    // The damaged file: the header reader's message, then "Unable to add";
    // the ones listed already: "already exists".
    std::vector<QString> texts;
    for (const auto& m : Messages->Messages) texts.push_back(m.Text);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_TRUE(texts[0].startsWith("File: "));
    EXPECT_EQ(texts[1], "Unable to add '" + QString::fromStdString(damaged) + "' to player.");
    EXPECT_EQ(texts[2], "File \"" + listed + "\" already exists in the player list.");
    EXPECT_EQ(texts[3], "File \"" + QString::fromStdString(f) + "\" already exists in the player list.");
    EXPECT_FALSE(W<QCheckBox>("cbAutoPreview")->isChecked());
}

TEST_F(ScrConfigPlaylistTest, AddPackageUnpacksBesideItAndNeverReplacesAProjectUnasked) {
    FiveRows();
    const std::string project = ReadWholeFile(Project("source.ovp", "Packed"));
    const std::string package = Projects() + "Lake.ovi";
    WriteWholeFile(package, "Lake Scene.ovp\r\n" + project);
    Window->ProjectFiles = {QString::fromStdString(package)};
    Click("ToolButton1");
    const std::string target = Projects() + "Lake.OVP";
    EXPECT_EQ(ReadWholeFile(target), project);
    EXPECT_FALSE(FileExists(package));
    EXPECT_EQ(RowPaths().back(), target);
    EXPECT_EQ(Window->Rows().back().Title, "Packed");
    EXPECT_EQ(TConfig().GetCatalog().back(), target + "=");

    // The same package again: its project is in the list already.
    WriteWholeFile(package, "Lake.ovp\n" + project);
    Messages->Messages.clear();
    Click("ToolButton1");
    EXPECT_EQ(Messages->Last(), "File \"" + QString::fromStdString(target) + "\" already exists in the player list.");
    EXPECT_TRUE(FileExists(package));
    EXPECT_EQ(Window->Rows().size(), 6u);

    // A package whose project name is taken by a file not in the list: asked
    // first; No writes nothing and keeps the package.
    const std::string other = Projects() + "Sea.ovi";
    const std::string taken = Projects() + "Sea.OVP";
    WriteWholeFile(taken, "someone's file");
    WriteWholeFile(other, "Sea.ovp\n" + project);
    Window->ProjectFiles = {QString::fromStdString(other)};
    Messages->Messages.clear();
    Messages->Answers = {QMessageBox::No};
    Click("ToolButton1");
    ASSERT_EQ(Messages->Messages.size(), 1u);
    EXPECT_EQ(Messages->Messages[0].Kind, TDlgKind::Confirmation);
    EXPECT_EQ(Messages->Last(), "File " + QString::fromStdString(taken) + " already exists.\r\nDo you want to overwrite ?");
    EXPECT_EQ(ReadWholeFile(taken), "someone's file");
    EXPECT_TRUE(FileExists(other));
    // Yes replaces it.
    Messages->Answers = {QMessageBox::Yes};
    Click("ToolButton1");
    EXPECT_EQ(ReadWholeFile(taken), project);
    EXPECT_FALSE(FileExists(other));
    EXPECT_EQ(RowPaths().back(), taken);

    // A package without a project: reported, nothing left behind.
    const std::string broken = Projects() + "Broken.ovi";
    WriteWholeFile(broken, "no line feed at all");
    Window->ProjectFiles = {QString::fromStdString(broken)};
    Messages->Messages.clear();
    Click("ToolButton1");
    EXPECT_EQ(Messages->Last(), "Unable to add '" + QString::fromStdString(broken) + "' to player.");
    EXPECT_FALSE(FileExists(Projects() + "Broken.OVP"));
    EXPECT_TRUE(FileExists(broken));
}

TEST_F(ScrConfigPlaylistTest, EditSavesTheProjectOnlyWhenConfirmed) {
    FiveRows();
    // A Cancel leaves the file as it is, byte for byte (saving would encode
    // the picture again).
    const std::string bytes = ReadWholeFile(Paths[1]);
    W<QTableWidget>("sgCatalogList")->setCurrentCell(1, 1);

    WhenModal<TfmNewProject>([](TfmNewProject* dlg) {
        dlg->findChild<QLineEdit*>("txtTitle")->setText("Changed");
        dlg->findChild<QPushButton*>("Button2")->click();  // Cancel
    });
    Click("ToolButton11");
    EXPECT_EQ(ReadWholeFile(Paths[1]), bytes);
    EXPECT_EQ(Window->Rows()[1].Title, "b");

    WhenModal<TfmNewProject>([](TfmNewProject* dlg) {
        dlg->findChild<QLineEdit*>("txtTitle")->setText("Renamed");
        dlg->findChild<QPushButton*>("Button1")->click();  // OK
    });
    Click("ToolButton11");
    TProject saved;
    ASSERT_TRUE(saved.LoadFromFile(Paths[1]));
    EXPECT_EQ(saved.Title, "Renamed");
    EXPECT_EQ(Window->Rows()[1].Title, "Renamed");
}

TEST_F(ScrConfigPlaylistTest, AProjectThatCannotBeLoadedIsReportedAndRemoved) {
    FiveRows();
    Truncated(Paths[3], 2200);  // the header still reads; the picture does not
    W<QTableWidget>("sgCatalogList")->setCurrentCell(3, 1);
    ASSERT_TRUE(Pump(2000, [&] { return Window->Rows().size() == 4; }));
    EXPECT_EQ(Messages->Last(), "File \"" + QString::fromStdString(Paths[3]) +
                                    "\" appears to be corrupted.\r\nThis file will be removed from the playlist.");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c", "e"}));
    EXPECT_EQ(CheckCells(), (std::vector<std::string>{"TRUE", "TRUE", "FALSE", "TRUE"}));
}

TEST_F(ScrConfigPlaylistTest, StudioStartsWithTheProjectAsItsArgument) {
    FiveRows();
    W<QTableWidget>("sgCatalogList")->setCurrentCell(2, 1);
    Click("btnStudio");
    EXPECT_EQ(Window->DownloadPrompts, 1);  // not installed
    EXPECT_TRUE(Window->Starts.empty());

    std::filesystem::create_directories(GetStudioDir());
    WriteWholeFile(GetStudioDir() + "GaldrinStudio", "#!/bin/sh\n");
    Click("btnStudio");
    ASSERT_EQ(Window->Starts.size(), 1u);
    EXPECT_EQ(Window->Starts[0].Program.toStdString(), GetStudioDir() + "GaldrinStudio");
    EXPECT_EQ(Window->Starts[0].Arguments, QStringList{QString::fromStdString(Paths[2])});
    EXPECT_EQ(Window->DownloadPrompts, 1);
}

TEST_F(ScrConfigPlaylistTest, ReloadMessageShowsTheNewEntryAtTheEnd) {
    FiveRows();
    Window->findChild<QMenu*>("PopupMenu3")->actions()[1]->trigger();  // not applied: gives way to the file
    const std::string added = Project("added.ovp", "added");
    {
        TConfig other;
        other.AddCatalog(added);
        other.UpdateFile();
    }
    ASSERT_TRUE(PostAppMessage(kSettingsWindowClass, kReloadPlaylistMessage, 99, 99));
    ASSERT_TRUE(Pump(3000, [&] { return Window->Rows().size() == 6; }));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c", "d", "e", "added"}));
    EXPECT_EQ(CheckCells(), (std::vector<std::string>{"TRUE", "TRUE", "FALSE", "TRUE", "TRUE", "TRUE"}));

    // Another lParam is no reload.
    {
        TConfig other;
        other.DeleteCatalog(added);
        other.UpdateFile();
    }
    Window->AppMessage(kReloadPlaylistMessage, 99, 98);
    EXPECT_EQ(Window->Rows().size(), 6u);
}

// A reload that arrives while the playlist is being loaded (here: while the
// header reader reports a damaged file) waits until the loading has ended.
TEST_F(ScrConfigPlaylistTest, AReloadDuringLoadingRunsAfterIt) {
    const std::string a = Project("a.ovp", "a"), b = Project("b.ovp", "b"), late = Project("late.ovp", "late");
    const std::string damaged = Projects() + "damaged.ovp";
    WriteWholeFile(damaged, "broken");
    WriteSettings({{damaged, "1"}, {a, "1"}, {b, "1"}});

    bool reentered = false;
    size_t rowsWhenAsked = 99;
    int calls = 0;
    TfmScrConfig* window = nullptr;
    const TMessageBoxHandler previous = SetMessageBoxHandler([&](TDlgKind, const QString&, QMessageBox::StandardButtons) {
        if (++calls > 1) return QMessageBox::Ok;  // the reload reports the damaged file again
        // Another program adds a project and asks for a reload now.
        TConfig other;
        other.AddCatalog(late);
        other.UpdateFile();
        if (window) {
            rowsWhenAsked = window->Rows().size();
            window->AppMessage(kReloadPlaylistMessage, 99, 99);
            reentered = window->Rows().size() != rowsWhenAsked;
        }
        return QMessageBox::Ok;
    });
    Window = std::make_unique<TTestScrConfig>();
    window = Window.get();
    Window->show();
    EXPECT_FALSE(reentered);
    EXPECT_EQ(rowsWhenAsked, 0u);
    ASSERT_TRUE(Pump(3000, [&] { return Window->Rows().size() == 3; }));
    SetMessageBoxHandler(previous);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "late"}));
}
