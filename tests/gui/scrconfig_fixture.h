// What the settings window's tests share: folders of their own, small
// project files, the settings file, a window whose file dialogs, input box,
// full-screen preview, programs, browser and sound are the test's, and
// message boxes answered by the test.
#pragma once

#include "FScrConfig.h"
#include "FScrConfig_Settings.h"
#include "Folders.h"
#include "TestSupport.h"
#include "GuiTestKit.h"
#include "uConfig.h"
#include "uOVProject.h"
#include "uSoundEffect.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scrconfigtest {

// A settings window that asks the test instead of the user and the desktop.
class TTestScrConfig : public TfmScrConfig {
public:
    // One full-screen preview the window asked for, stored instead of run. Config is held by
    // value, so the entry doesn't depend on the window's settings object staying alive.
    struct TPreviewCall {
        std::string File;
        TConfig Config;
        int32_t Speed;
        bool Music, Sound, Stretch, Proportional;
    };
    struct TStart {
        QString Program;
        QStringList Arguments;
    };

    // The overrides below return whatever stands here when the window asks, so set these before
    // the click. An answer stays in force for later clicks until the test replaces it.
    QStringList ProjectFiles;
    QString PlaylistToLoad;
    QString PlaylistToSave;
    QStringList MusicFiles;
    std::optional<QString> Position;  // empty: the input box is cancelled
    std::function<bool(TProject&)> Edit;  // empty: the real properties dialog
    // Runs while the window still waits for its preview to return; by then Previews.back() is the
    // call in progress.
    std::function<void()> DuringPreview;
    std::vector<TPreviewCall> Previews;
    std::vector<TStart> Starts;
    int DownloadPrompts = 0;
    std::vector<QString> Documents;
    std::vector<std::string> Links;
    // Not owned: MakeSounds hands the object to its caller and keeps only this pointer, which
    // dangles once that owner frees it. Null until MakeSounds has run.
    TSoundEffect* Sounds = nullptr;

protected:
    QStringList ChooseProjectFiles() override { return ProjectFiles; }
    QString ChoosePlaylistToLoad() override { return PlaylistToLoad; }
    QString ChoosePlaylistToSave() override { return PlaylistToSave; }
    QStringList ChooseMusicFiles() override { return MusicFiles; }
    bool AskPosition(const QString&, QString& text) override {
        // A cancel leaves text untouched. Otherwise the string goes back as typed, so " 99 " or
        // "x" reaches the window's own parsing.
        if (!Position) return false;
        text = *Position;
        return true;
    }
    bool EditProperties(TProject& project) override {
        // The qualified call reaches the base version; an unqualified one would call this override
        // again without end.
        return Edit ? Edit(project) : TfmScrConfig::EditProperties(project);
    }
    void RunFullScreenPreview(const std::string& fileName, TConfig& config, int32_t speed, bool music, bool sound,
                              bool stretch, bool proportional) override {
        Previews.push_back({fileName, config, speed, music, sound, stretch, proportional});
        if (DuringPreview) DuringPreview();
    }
    bool StartProgram(const QString& program, const QStringList& arguments) override {
        Starts.push_back({program, arguments});
        return true;
    }
    void ShowStudioDownload() override { ++DownloadPrompts; }
    bool OpenDocument(const QString& localFile) override {
        Documents.push_back(localFile);
        return true;
    }
    bool OpenWebLink(const std::string& address) override {
        Links.push_back(address);
        return true;
    }
    std::unique_ptr<TSoundEffect> MakeSounds() override {
        auto sounds = std::make_unique<TSoundEffect>(false);
        Sounds = sounds.get();
        return sounds;
    }
    // A fixed size keeps results independent of the machine's display: a wallpaper fitted to the
    // screen comes out 320 pixels wide.
    QSize ScreenSize() const override { return {320, 200}; }
};

// Processes events for a while, or until done says so.
inline bool Pump(int ms, const std::function<bool()>& done = {}) {
    QElapsedTimer clock;
    clock.start();
    // The body runs before the clock is checked, so Pump(0) still makes one pass over the queued
    // events.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (done && done()) return true;
    } while (clock.elapsed() < ms);
    // The condition gets a last look after the time is up. Without one the result is true and says
    // nothing about what happened.
    return done ? done() : true;
}

class ScrConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        QApplication::setQuitOnLastWindowClosed(false);
        // No test may change the desktop's real wallpaper.
        unsetenv("XDG_CURRENT_DESKTOP");
        // Must come before Projects(), which dereferences Dir.
        Dir = std::make_unique<TTempDir>(true);
        std::filesystem::create_directories(GetWindowsDir());
        std::filesystem::create_directories(Projects());
        // In place before a test can open the window, so messages raised while the playlist loads
        // are recorded too.
        Messages = std::make_unique<TMessageRecorder>();
    }
    void TearDown() override {
        // A test may end without having opened a window. The window goes first, then one pass
        // handles the events still queued while the recorder and the folders exist.
        if (Window) Window->hide();
        Window.reset();
        Pump(0);
        Messages.reset();
        Dir.reset();
    }

    std::string Projects() const { return *Dir / "projects/"; }
    std::string SettingsFile() const { return GetWindowsDir() + "Orvane.ini"; }
    std::string SettingsText() const { return ReadWholeFile(SettingsFile()); }

    // A small project file with water, titled as asked.
    std::string Project(const std::string& name, const std::string& title = "Lake",
                        const std::string& description = "Still water") const {
        const std::string path = Projects() + name;
        TProject p;
        p.Picture.SetSize(48, 36);
        // Red runs from 40 to 228 across and green from 60 to 200 down. Blue follows the title's
        // length: "Lake" gives 80, and from 13 characters on the value wraps (260 becomes 4).
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 48; ++x)
                p.Picture.SetPixel(x, y, Color32(uint8_t(40 + x * 4), uint8_t(60 + y * 4), uint8_t(title.size() * 20)));
        p.Mask.SetSize(48, 36);
        // Only the lower half, rows 18 to 35, gets the colour of region 0, the index whose wave is
        // set below.
        for (int y = 18; y < 36; ++y)
            for (int x = 0; x < 48; ++x) p.Mask.SetPixel(x, y, RegionColors[0]);
        TWaveParam& wave = p.WaveParams[0];
        wave.Amplitude = 3;
        wave.Frequency = 12;
        wave.Speed = 10;
        wave.Direction = 1;
        wave.Vertical = 1;
        wave.Ripple = 360;
        p.Title = title;
        p.Description = description;
        p.SaveToFile(path);
        return path;
    }

    // The shared settings file: playlist entries (path, value) in order,
    // then whatever else the test sets.
    void WriteSettings(const std::vector<std::pair<std::string, std::string>>& catalog,
                       const std::function<void(TConfig&)>& more = {}) const {
        // Starts from what the settings file already holds, so a second call in a test adds to the
        // playlist.
        TConfig config;
        for (const auto& [path, value] : catalog) {
            config.AddCatalog(path);
            // An entry with an empty value is stored as "path=", which the window shows as
            // enabled.
            if (!value.empty()) config.SetCatalog(path, value);
        }
        // Runs after the entries are added, so it can refer to them, as SetRun does, and before
        // the single write to the file.
        if (more) more(config);
        config.UpdateFile();
    }

    TTestScrConfig& Open() {
        // The settings must be written by now, as the new window loads its playlist from them. The
        // reference returned lasts until the next Open or TearDown.
        Window = std::make_unique<TTestScrConfig>();
        Window->show();
        Pump(20);
        return *Window;
    }

    template <class T>
    T* W(const char* name) const {
        // Null for an unknown name and also for a widget of another type. The failure is only
        // recorded, since ASSERT_NE can't be used in a function that returns a value.
        T* w = Window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Click(const char* name) const { W<QAbstractButton>(name)->click(); }
    bool ApplyEnabled() const { return W<QAbstractButton>("btnApply")->isEnabled(); }
    // Apply, whether or not a change has enabled it.
    void ForceApply() const {
        // click() does nothing on a disabled button.
        W<QAbstractButton>("btnApply")->setEnabled(true);
        Click("btnApply");
    }

    std::vector<std::string> RowPaths() const {
        std::vector<std::string> paths;
        for (const TCatalogRow& r : Window->Rows()) paths.push_back(r.Path);
        return paths;
    }
    std::vector<std::string> CheckCells() const {
        std::vector<std::string> cells;
        // Reads the text shown in column 0, not the rows' values, so tests can check that both
        // agree. A row without an item gives "?", which keeps the later indexes in step.
        auto* grid = W<QTableWidget>("sgCatalogList");
        for (int r = 0; r < grid->rowCount(); ++r)
            cells.push_back(grid->item(r, 0) ? grid->item(r, 0)->text().toStdString() : std::string("?"));
        return cells;
    }

    // Members are destroyed in reverse order, so Window still goes before Messages and Dir if
    // TearDown hasn't reset them.
    std::unique_ptr<TTempDir> Dir;
    std::unique_ptr<TMessageRecorder> Messages;
    std::unique_ptr<TTestScrConfig> Window;
};

}  // namespace scrconfigtest
