// The player window's life: creation, showing, the frame loop, input that
// closes the window, the error log and closing; and the three entries.
#include "FScrSvr.h"

#include "CloseWatch.h"
#include "ExitDeadline.h"
#include "FileUtil.h"
#include "FrameLoop.h"
#include "MessageBoxes.h"
#include "MusicPlayer.h"
#include "QtBridges.h"
#include "TWorkerPool.h"
#include "TerminationPipe.h"
#include "TerminationSignals.h"
#include "TransitionRun.h"
#include "UserFiles.h"
#include "uAnimEngine.h"
#include "uConfig.h"
#include "uGraphicUtil.h"
#include "uOVProject.h"
#include "uSoundEffect.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>

namespace {

// Shows the window and runs a local event loop until it has closed.
void RunUntilClosed(TfmScrSvr& window) {
    QEventLoop loop;
    QObject::connect(&window, &TfmScrSvr::Closed, &loop, &QEventLoop::quit);
    window.Open();
    if (!window.IsClosed()) loop.exec();
}

}  // namespace

int RunScreenSaverWindow(TExitDeadline* deadline) {
    auto window = std::make_unique<TfmScrSvr>();
    window->SetupScreenSaver();
    if (deadline)
        WhenClosing(window.get(), [deadline, w = window.get()] { deadline->Arm(kClosedSaverEndMs, w->StartFailed() ? 1 : 0); });
    // A request to end from the session or a screensaver daemon closes the
    // window the normal way (pointer back, wallpaper written).
    TTerminationPipe pipe;
    TTerminationSignals termination(pipe.ReadFd(), [&pipe] { return pipe.Drain(); });
    QObject::connect(&termination, &TTerminationSignals::Terminated, window.get(), [w = window.get()] { w->close(); });
    RunUntilClosed(*window);
    return window->StartFailed() ? 1 : 0;
}

void PreviewProjectFile(const std::string& fileName, TConfig& config, int32_t speed, bool music, bool sound,
                        bool stretch, bool proportional) {
    auto window = std::make_unique<TfmScrSvr>();
    window->SetupFilePreview(fileName, config, speed, music, sound, stretch, proportional);
    RunUntilClosed(*window);
}

void PreviewProject(TProject& project, bool stretch, bool proportional) {
    auto window = std::make_unique<TfmScrSvr>();
    window->SetupProjectPreview(project, stretch, proportional);
    RunUntilClosed(*window);
}

// ------------------------------------------------------------------ modes

TScrSvrMode TScrSvrMode::ScreenSaver() {
    TScrSvrMode m;
    m.Tag = 0;
    m.Playlist = m.OwnSettings = m.ReadsSettings = m.LoadsFiles = m.Commands = true;
    return m;
}

TScrSvrMode TScrSvrMode::FilePreview() {
    TScrSvrMode m;
    m.Tag = 1;
    m.ReadsSettings = m.LoadsFiles = m.Commands = m.Modal = m.CallerMusic = true;
    return m;
}

TScrSvrMode TScrSvrMode::ProjectPreview() {
    TScrSvrMode m;
    m.Tag = 2;
    m.Modal = true;
    return m;
}

TScrSvrMode TScrSvrMode::ForTag(int tag) {
    switch (tag) {
        case 1: return FilePreview();
        case 2: return ProjectPreview();
        default: return ScreenSaver();
    }
}

// ------------------------------------------------------------------ creation

TfmScrSvr::TfmScrSvr(TScrSvrServices services, QWidget* parent)
    : QWidget(parent),
      FServices(CompletePlaybackServices(std::move(services))),
      FMode(TScrSvrMode::ScreenSaver()),
      FSlots(FServices.Clock, FRandomGen),
      FScreen(this),
      FPace(
          this, FScreen, FServices.Clock, kFrameIntervalMs, [this] { AppIdle(); },
          [this](const std::function<bool()>& step) { return FWork.RunAsWork(step); },
          [this](bool completed, const std::string& error) { TransitionEnded(completed, error); }),
      FCloser(FWork, QueuedCaller(this), [this] { close(); }) {
    setObjectName("fmScrSvr");
    PrepareSaverWindow(this);
    FormCreate();
}

TfmScrSvr::~TfmScrSvr() {
    if (!FClosed) FreeResources();
}

void TfmScrSvr::FormCreate() {
    FSpeed = 100;
    FProportional = true;
}

void TfmScrSvr::SetMode(const TScrSvrMode& mode) { FMode = mode; }

void TfmScrSvr::SetupScreenSaver() { SetMode(TScrSvrMode::ScreenSaver()); }

void TfmScrSvr::SetupFilePreview(const std::string& fileName, TConfig& config, int32_t speed, bool music, bool sound,
                                 bool stretch, bool proportional) {
    SetMode(TScrSvrMode::FilePreview());
    FSpeed = speed;
    FStretch = stretch;
    FCurrentFile = fileName;
    FProportional = proportional;
    FSound = sound;
    FMusic = music;
    FConfig = &config;
}

void TfmScrSvr::SetupProjectPreview(TProject& project, bool stretch, bool proportional) {
    SetMode(TScrSvrMode::ProjectPreview());
    FProject = &project;
    FStretch = stretch;
    FProportional = proportional;
}

uint64_t TfmScrSvr::NextSeed() {
    if (FServices.Seed) return FServices.Seed();
    return uint64_t(GetTickCount64()) * 0x9E3779B97F4A7C15ull ^ uint64_t(reinterpret_cast<uintptr_t>(this));
}

TScreenSize TfmScrSvr::ScreenSize() const {
    if (FServices.Screen.Width > 0 && FServices.Screen.Height > 0) return FServices.Screen;
    return ScreenSizeOf(this);
}

// ------------------------------------------------------------------ showing

void TfmScrSvr::Open() {
    TCloseGuard::TWork work(FWork);
    MakeSaverFullScreen(this);
    if (FMode.Modal) {
        // The previews are modal and keep the pointer; the screensaver hides it.
        setWindowModality(Qt::ApplicationModal);
        RestoreCursor(this);
    }
    show();
    activateWindow();
    setFocus();
    try {
        FormShow();
    } catch (const std::exception& e) {
        FailAndClose(e.what(), TDlgKind::Error);
        return;
    }
    if (!FClosing && !FClosed && FServices.RunFrameLoop) FPace.FrameLoop().Start();
}

void TfmScrSvr::FormShow() {
    TCloseGuard::TWork work(FWork);
    // 1. Lists, flags and the sound channels.
    FTransitionList.clear();
    FMusicOrder.Clear();
    FUnit.HelpShown = false;
    FSchedule.ChangeStarted();
    FSounds = FServices.MakeSounds();
    // 2. No pointer position yet.
    FUnit.Mouse.ForgetPosition();
    // 3. Settings (the screensaver's own) and the empty playlist.
    if (FMode.OwnSettings) {
        FOwnedConfig = std::make_unique<TConfig>();
        FConfig = FOwnedConfig.get();
    }
    FPlaylist.clear();
    FPlaylistIndex = -1;
    // 4-7. The drawing path.
    FDirectX = FMode.ReadsSettings && FConfig && FConfig->GetDirectX();
    FScreen.SetStretched(FDirectX);
    // 8. The screensaver's playlist and settings.
    if (FMode.Playlist) {
        static const char* kCannotStart = "Unable to start screensaver.\r\nPlease run Orvane Player to configure!";
        bool built = true;
        try {
            BuildPlaylist();
        } catch (const std::exception&) {
            built = false;
        }
        if (!built || FPlaylist.empty()) {
            FailAndClose(kCannotStart, TDlgKind::Error);
            return;
        }
        FStretch = FConfig->GetStretch();
        FRandom = FConfig->GetRandom();
        FSchedule.SetDuration(FConfig->GetDuration());
        FSpeed = FConfig->GetSpeed();
        FTransitionEffect = FConfig->GetTransitionEffect();
        FSound = FConfig->GetSound();
        FSounds->SetVolume(FConfig->GetSoundVolume());
        if (FRandom) {
            FCurrentFile = NextPlaylistFile();
        } else {
            FCurrentFile = FConfig->GetRun();
            if (!FileExists(FCurrentFile)) FCurrentFile = NextPlaylistFile();
        }
        if (FCurrentFile == kNoFile) {
            FailAndClose(kCannotStart, TDlgKind::Error);
            return;
        }
        FProportional = FConfig->GetProportional();
    }
    // 9. The studio preview plays as it is.
    if (!FMode.ReadsSettings) {
        FSound = true;
        FSpeed = 100;
        FRandom = false;
    }
    // 10. The one-file preview's music.
    if (FMode.CallerMusic && FMusic) {
        FSounds->SetVolume(FConfig->GetSoundVolume());
        StartMusicList(*FConfig);
    }
    // 11. Project and engine, then the first load.
    if (FMode.LoadsFiles) {
        FOwnedProject = std::make_unique<TProject>();
        FProject = FOwnedProject.get();
    }
    FEngine = std::make_unique<TAnimEngine>(FServices.Clock, [this] { return NextSeed(); });
    if (!LoadCurrentProject()) return;
    // 12. The first picture starts now.
    FSchedule.Restart(Now());
    // 13. The screensaver's music and transitions.
    if (FMode.Playlist) {
        if (FConfig->GetMusic()) StartMusicList(*FConfig);
        LoadTransitionSettings();
    }
    // 14. The frame loop marks the last frame end when it starts.
}

// ------------------------------------------------------------------ frame loop

void TfmScrSvr::AppIdle() {
    if (FClosed || FClosing || Busy()) return;
    TCloseGuard::TWork work(FWork);
    try {
        if (FSound) UpdateSoundSlots();
        if (FRandom && FSchedule.Due(Now()) && !ChangePicture()) return;
        if (FEngineReady) {
            FEngine->NextFrame();
            DrawFrame();
        }
    } catch (const std::exception& e) {
        LogFrameError(e.what());
    } catch (...) {
        LogFrameError("unknown error");
    }
}

void TfmScrSvr::LogFrameError(const std::string& message) {
    // The log holds one line: a message that spans lines is joined.
    std::string oneLine = message;
    std::replace(oneLine.begin(), oneLine.end(), '\r', ' ');
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    WriteLog(ErrorLogFile(), FUnit.Stage + " " + FCurrentFile + " " + oneLine, true);
}

std::string TfmScrSvr::ErrorLogFile() { return GetUserCommonDir() + "error.txt"; }

std::string TfmScrSvr::AutoWallpaperFile() { return GetUserCommonDir() + "OVWallpaper.bmp"; }

void TfmScrSvr::WriteLog(const std::string& fileName, const std::string& line, bool rewrite) {
    try {
        TUserFile(fileName).ToWrite();  // its folder
        const bool create = rewrite || !FileExists(fileName);
        std::ofstream out(fileName, create ? std::ios::binary | std::ios::trunc : std::ios::binary | std::ios::app);
        if (!out) return;
        out << line << '\n';
    } catch (...) {
        // A log that cannot be written is no reason to stop playing.
    }
}

// ------------------------------------------------------------------ input

void TfmScrSvr::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (FClosed) return;
    TCloseGuard::TWork work(FWork);
    try {
        FormKeyDown(event->key());
        const QString text = event->text();
        if (!text.isEmpty()) FormKeyPress(text.at(0));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "key: %s\n", e.what());
    } catch (...) {
    }
}

void TfmScrSvr::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (FClosed || Busy()) return;
    const QPoint p = event->position().toPoint();
    if (FUnit.Mouse.MouseMoved(p.x(), p.y())) RequestClose();
}

void TfmScrSvr::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (FClosed || Busy()) return;
    RequestClose();
}

void TfmScrSvr::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FScreen.FitWindow();
}

// ------------------------------------------------------------------ closing

void TfmScrSvr::RequestClose() {
    if (!FClosed) FCloser.Request();
}

void TfmScrSvr::FailAndClose(const std::string& text, TDlgKind kind) {
    FStartFailed = true;
    FClosing = true;
    FPace.FrameLoop().Stop();
    // The message box runs an event loop of its own: it is shown from the
    // window's event loop once the frame, load or show that failed is over.
    const QString message = QString::fromStdString(text);
    QMetaObject::invokeMethod(
        this,
        [this, message, kind] {
            MessageDlg(message, kind, QMessageBox::Ok, this);
            RequestClose();
        },
        Qt::QueuedConnection);
}

bool TfmScrSvr::FormCloseQuery() {
    FUnit.Mouse.IgnoreNextMoves();
    // The desktop locks the session itself: the screensaver asks for no
    // password, so closing is always allowed.
    return true;
}

void TfmScrSvr::closeEvent(QCloseEvent* event) {
    // A close refused, or one that arrives inside a frame, a transition
    // step or the show, leaves the window open (the latter is asked for
    // again when that work has ended).
    if (!FClosed && FormCloseQuery() && FCloser.MayCloseNow()) FormClose();
    event->setAccepted(FClosed);
}

void TfmScrSvr::FormClose() {
    // 1. The picture as fitted becomes the wallpaper (screensaver only).
    if (FMode.Playlist && FConfig && FProject && !FProject->Picture.Empty()) {
        try {
            if (FConfig->GetAutoWallpaper())
                SaveAsWallpaper(FProject->Picture, TUserFile(AutoWallpaperFile()).ToWrite());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "wallpaper: %s\n", e.what());
        } catch (...) {
        }
    }
    if (!FMode.Modal) RestoreCursor(this);
    // 2-5. Nothing runs any more; everything the window made goes.
    FreeResources();
    emit Closed();
}

void TfmScrSvr::FreeResources() {
    FClosed = true;
    FWork.DropPending();
    FPace.Stop();
    try {
        if (FSounds) StopSoundSlots();
    } catch (...) {
    }
    FEngineReady = false;
    FEngine.reset();
    FOwnedProject.reset();
    FProject = nullptr;
    FOwnedConfig.reset();
    FConfig = nullptr;
    FPlaylist.clear();
    FMusicOrder.Clear();
    FSounds.reset();
    FTransitionList.clear();
    if (FMusicPlayer) {
        try {
            FMusicPlayer->Close();
        } catch (...) {
        }
    }
}
