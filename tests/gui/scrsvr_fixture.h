// What the player window's tests share: a Qt application, folders of their
// own, small project files, the settings file, message boxes that answer by
// themselves, sound channels that record what they play, a fake clock.
#pragma once

#include "FScrSvr.h"
#include "Folders.h"
#include "GuiTestKit.h"
#include "MessageBoxes.h"
#include "TestSupport.h"
#include "uAnimEngine.h"
#include "uConfig.h"
#include "uOVProject.h"
#include "uSoundEffect.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scrsvrtest {

inline QApplication& App() {
    static QApplication* app = [] {
        EnsureApplication();
        auto* a = qApp;
        a->setQuitOnLastWindowClosed(false);
        return a;
    }();
    return *app;
}

struct TShownMessage {
    TDlgKind Kind;
    std::string Text;
};

// Sound channels without a device that record every sound handed to them
// and every play.
class TRecordingSounds : public TSoundEffect {
public:
    struct TPlay {
        int32_t Index;
        bool Loop;
        std::string File;
    };
    TRecordingSounds() : TSoundEffect(false) {}
    void Play(int32_t index, bool loop) override {
        const auto& names = FileNames();
        Plays.push_back({index, loop, index >= 0 && size_t(index) < names.size() ? names[size_t(index)] : ""});
    }
    std::vector<TPlay> Plays;
};

// A project with water in its lower half: region 1 on the left moving at
// speeds[0], region 2 on the right moving at speeds[1].
inline void FillProject(TProject& p, int w, int h, std::array<int32_t, 2> speeds = {10, 0}, uint8_t tint = 0) {
    p.Picture.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Picture.SetPixel(x, y, Color32(uint8_t(40 + x * 3), uint8_t(60 + y * 3), tint));
    p.Mask.SetSize(w, h);
    for (int y = h / 2; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Mask.SetPixel(x, y, RegionColors[x < w / 2 ? 0 : 1]);
    for (int r = 0; r < 2; ++r) {
        TWaveParam& wave = p.WaveParams[size_t(r)];
        wave.Amplitude = 4;
        wave.Frequency = 12;
        wave.Speed = speeds[size_t(r)];
        wave.Direction = 1;
        wave.Vertical = 1;
        wave.Ripple = 360;
    }
    p.Title = "Lake";
}

inline void WriteProject(const std::string& path, int w = 64, int h = 48, std::array<int32_t, 2> speeds = {10, 0},
                         uint8_t tint = 0) {
    TProject p;
    FillProject(p, w, h, speeds, tint);
    p.SaveToFile(path);
}

inline void WriteDamaged(const std::string& path) { WriteWholeFile(path, "this is no project file"); }

class ScrSvrTest : public testing::Test {
protected:
    void SetUp() override {
        App();
        // No test may change the desktop's real wallpaper.
        unsetenv("XDG_CURRENT_DESKTOP");
        FDir = std::make_unique<TTempDir>(true);
        std::filesystem::create_directories(GetCommonDir() + "Sounds");
        std::filesystem::create_directories(GetWindowsDir());
        FOldHandler = SetMessageBoxHandler([this](TDlgKind kind, const QString& text, QMessageBox::StandardButtons) {
            Messages.push_back({kind, text.toStdString()});
            return QMessageBox::Ok;
        });
    }
    void TearDown() override {
        Window.reset();
        ProcessEvents();
        SetMessageBoxHandler(FOldHandler);
        FDir.reset();
    }

    std::string Path(const std::string& name) const { return *FDir / name; }

    // The shared settings file: catalog entries (path, value) in order, then
    // whatever else the test sets.
    void WriteSettings(const std::vector<std::pair<std::string, std::string>>& catalog,
                       const std::function<void(TConfig&)>& more = {}) {
        TConfig config;
        config.ClearCatalog();
        for (const auto& [path, value] : catalog) {
            config.AddCatalog(path);
            config.SetCatalog(path, value);
        }
        // Plain defaults for the tests: catalog order, no music, no sound.
        config.SetSequential(true);
        config.SetMusic(false);
        config.SetSound(false);
        if (more) more(config);
        config.UpdateFile();
    }
    std::vector<std::string> CatalogPaths() const {
        std::vector<std::string> paths;
        for (const std::string& line : TConfig().GetCatalog()) paths.push_back(line.substr(0, line.find('=')));
        return paths;
    }

    TScrSvrServices Services() {
        TScrSvrServices s;
        s.Clock = [this] { return Now; };
        s.Seed = [] { return uint64_t(7); };
        s.MakeSounds = [this] {
            auto sounds = std::make_unique<TRecordingSounds>();
            Sounds = sounds.get();
            return std::unique_ptr<TSoundEffect>(std::move(sounds));
        };
        s.Screen = {160, 120};
        s.RunFrameLoop = false;
        s.OnTransitionStep = [this](int32_t step, int32_t progress) {
            Progress.push_back(progress);
            if (OnStep)
                OnStep(step, progress);
            else if (step == 0)
                Now += 250;  // eight steps follow a two-second transition's first
            // The steps after the first take a frame's time: each follows
            // the one before at once.
            if (step > 0) Now += TfmScrSvr::kFrameIntervalMs;
        };
        return s;
    }

    TfmScrSvr& OpenScreenSaver() {
        Window = std::make_unique<TfmScrSvr>(Services());
        Window->SetupScreenSaver();
        Window->Open();
        return *Window;
    }
    TfmScrSvr& OpenFilePreview(const std::string& file, TConfig& config, bool music = false, bool sound = false,
                               bool stretch = false, bool proportional = false, int32_t speed = 100) {
        Window = std::make_unique<TfmScrSvr>(Services());
        Window->SetupFilePreview(file, config, speed, music, sound, stretch, proportional);
        Window->Open();
        return *Window;
    }
    TfmScrSvr& OpenProjectPreview(TProject& project, bool stretch = false, bool proportional = false) {
        Window = std::make_unique<TfmScrSvr>(Services());
        Window->SetupProjectPreview(project, stretch, proportional);
        Window->Open();
        return *Window;
    }

    static void ProcessEvents() { ProcessPendingEvents(); }
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000) {
        return WaitUntil(condition, timeoutMs);
    }
    // Waits for the end of the transition; the clock goes on meanwhile, as
    // the window waits for its pace between steps.
    void RunTransition() { ASSERT_TRUE(WaitUntilOnClock([this] { return !Window->Busy(); }, Now)); }

    bool Shown(const std::string& text) const {
        for (const auto& m : Messages)
            if (m.Text == text) return true;
        return false;
    }

    int64_t Now = 1'000'000;
    std::vector<TShownMessage> Messages;
    std::vector<int32_t> Progress;
    std::function<void(int32_t, int32_t)> OnStep;
    TRecordingSounds* Sounds = nullptr;
    std::unique_ptr<TfmScrSvr> Window;

private:
    std::unique_ptr<TTempDir> FDir;
    TMessageBoxHandler FOldHandler;
};

}  // namespace scrsvrtest
