// The slideshow window's life: creation, showing, the frame loop, the input
// that closes it and closing.
#include "FOVScrSvr.h"

#include "FrameLoop.h"
#include "MessageBoxes.h"
#include "MusicPlayer.h"
#include "QtBridges.h"
#include "SaverWindow.h"
#include "TWorkerPool.h"
#include "TransitionList.h"
#include "uAnimEngine.h"
#include "uCreatorProject.h"
#include "uOVProject.h"
#include "uSoundEffect.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <cstdio>
#include <algorithm>
#include <exception>

TOVfmScrSvr::TOVfmScrSvr(TOVScrSvrServices services, QWidget* parent)
    : QWidget(parent),
      FServices(CompletePlaybackServices(std::move(services))),
      FSlots(FServices.Clock, FRandomGen),
      FScreen(this),
      FPace(
          this, FScreen, FServices.Clock, kFrameIntervalMs, [this] { AppIdle(); },
          [this](const std::function<bool()>& step) { return FWork.RunAsWork(step); },
          [this](bool completed, const std::string& error) { TransitionEnded(completed, error); }),
      FCloser(FWork, QueuedCaller(this), [this] { close(); }) {
    setObjectName("OVfmScrSvr");
    PrepareSaverWindow(this);
    FormCreate();
}

TOVfmScrSvr::~TOVfmScrSvr() {
    if (!FClosed) FreeResources();
}

void TOVfmScrSvr::FormCreate() {
    Speed = 100;
    Proportional = true;
}

uint64_t TOVfmScrSvr::NextSeed() {
    if (FServices.Seed) return FServices.Seed();
    return uint64_t(GetTickCount64()) * 0x9E3779B97F4A7C15ull ^ uint64_t(reinterpret_cast<uintptr_t>(this));
}

TScreenSize TOVfmScrSvr::ScreenSize() const {
    if (FServices.Screen.Width > 0 && FServices.Screen.Height > 0) return FServices.Screen;
    return ScreenSizeOf(this);
}

TWorkerPool& TOVfmScrSvr::ResizeWorkers() {
    if (!FResizeWorkers) FResizeWorkers = std::make_unique<TWorkerPool>(TWorkerPool::DefaultParticipants());
    return *FResizeWorkers;
}

// ------------------------------------------------------------------ showing

void TOVfmScrSvr::Open() {
    TCloseGuard::TWork work(FWork);
    MakeSaverFullScreen(this);
    // Modal over the creator's windows when it previews there.
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    setFocus();
    try {
        FormShow();
    } catch (const std::exception& e) {
        // Nothing plays: the window stays black and closes on input.
        std::fprintf(stderr, "slideshow: %s\n", e.what());
        FPictureOrder.Clear();
    } catch (...) {
        FPictureOrder.Clear();
    }
    if (FClosed || FPictureOrder.Empty() || !FServices.RunFrameLoop) return;
    FPace.FrameLoop().Start();
}

void TOVfmScrSvr::FormShow() {
    TCloseGuard::TWork work(FWork);
    // 1. Lists, buffers, the sound channels, the generator, no pointer yet.
    FTransitionList.clear();
    FSounds = FServices.MakeSounds();
    FRandomGen.Seed(NextSeed());
    FMouse.ForgetPosition();
    if (!FCreatorProject) return;
    const TOVCProject& project = *FCreatorProject;
    const TOVCSetting& setting = project.Setting;

    // 2. The playlist: the checked files in file-list order.
    std::vector<std::string> playlist;
    for (size_t i = 0; i < project.FileList.Files.size(); ++i)
        if (project.FileList.IsChecked(i)) playlist.push_back(project.FileList.Files[i]);
    FPictureOrder.SetList(std::move(playlist));

    // 3. The drawing path: "DirectX" renders at the work size of its quality
    // and the frame widget stretches that over the screen.
    FUseDirectX = setting.DirectX;
    DirectXQuality = setting.DirectXQuality;
    FScreen.SetStretched(FUseDirectX);

    // 4. The settings, the transitions and the first item.
    if (!FPictureOrder.Empty()) {
        Stretch = setting.Stretch;
        AutoChange = setting.Random;
        Duration = std::max<int32_t>(setting.Duration, 1);
        Speed = setting.Speed;
        ShowMode = setting.ShowImageMode;
        Transition = setting.Transition;
        TransitionTime = setting.TransitionTime;
        Sound = setting.Sound;
        Proportional = setting.Proportional;
        FSchedule.SetDuration(Duration);
        LoadTransitionList();
        NextPictureIndex();
    } else {
        ShowMessageLater(kNothingToShow);
    }

    // 5. Music.
    FMusic = setting.Music && !setting.MusicFile.empty();
    MusicMode = setting.MusicMode;
    if (FMusic) StartMusic();

    // 6. Project, engine and the first item.
    if (FPictureOrder.Empty()) return;
    FEngine = std::make_unique<TAnimEngine>(FServices.Clock, [this] { return NextSeed(); });
    if (LoadCurrentItem())
        FSchedule.Restart(Now());
    else
        ItemFailed();
    // 7. The frame loop marks the last frame's end when it starts.
}

void TOVfmScrSvr::LoadTransitionList() {
    FTransitionList = FCreatorProject ? TransitionListOf(FCreatorProject->Setting.TransitionEffects)
                                      : std::vector<int>{1};
}

int TOVfmScrSvr::CurrentEffect() const { return FPace.Effect(); }

// ------------------------------------------------------------------ frame loop

void TOVfmScrSvr::AppIdle() {
    if (FClosed || Busy()) return;
    TCloseGuard::TWork work(FWork);
    try {
        // 1. Sound slots.
        if (Sound) UpdateSounds();
        // 2. The picture change.
        if (ChangeDue() && !ChangePicture()) return;
        // 3. The engine step of a project.
        if (!FIsStill && FEngineReady) FEngine->NextFrame();
        // 4. Present.
        PresentFrame();
    } catch (const std::exception& e) {
        // The pass ends here; the next one goes on.
        std::fprintf(stderr, "slideshow frame: %s\n", e.what());
    } catch (...) {
    }
}

// ------------------------------------------------------------------ input

void TOVfmScrSvr::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (FClosed) return;
    TCloseGuard::TWork work(FWork);
    try {
        FormKeyDown(event->key());
        // A key that gives a character closes; Shift, arrows and function
        // keys give none.
        if (!event->text().isEmpty()) FormKeyPress();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "slideshow key: %s\n", e.what());
    } catch (...) {
    }
}

void TOVfmScrSvr::FormKeyDown(int key) {
    if (key != Qt::Key_F1) return;
    // Every second F1 puts the project's picture back into the engine's output.
    ++FF1Presses;
    if (FF1Presses % 2 == 0 && FProjectLoaded && FEngineReady) FEngine->ResetOutput();
}

void TOVfmScrSvr::FormKeyPress() { RequestClose(); }

void TOVfmScrSvr::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (FClosed) return;
    const QPoint p = event->position().toPoint();
    if (FMouse.MouseMoved(p.x(), p.y())) RequestClose();
}

void TOVfmScrSvr::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (FClosed) return;
    RequestClose();
}

void TOVfmScrSvr::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FScreen.FitWindow();
}

// ------------------------------------------------------------------ messages and closing

void TOVfmScrSvr::ShowMessageLater(const std::string& text) {
    // The message box runs an event loop of its own: it is shown from the
    // window's event loop once the show has ended.
    const QString message = QString::fromStdString(text);
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            if (FClosed) return;
            MessageDlg(message, TDlgKind::Error, QMessageBox::Ok, this);
        },
        Qt::QueuedConnection);
}

void TOVfmScrSvr::RequestClose() {
    if (!FClosed) FCloser.Request();
}

bool TOVfmScrSvr::FormCloseQuery() {
    FMouse.IgnoreNextMoves();
    // The desktop locks the session itself: closing is always allowed.
    return true;
}

void TOVfmScrSvr::closeEvent(QCloseEvent* event) {
    // A close refused, or one that arrives inside a frame, a transition
    // step or the show, leaves the window open (the latter is asked for
    // again when that work has ended).
    if (!FClosed && FormCloseQuery() && FCloser.MayCloseNow()) FormClose();
    event->setAccepted(FClosed);
}

void TOVfmScrSvr::FormClose() {
    RestoreCursor(this);
    FreeResources();
    emit Closed();
}

void TOVfmScrSvr::FreeResources() {
    FClosed = true;
    FWork.DropPending();
    FPace.Stop();
    try {
        StopSounds();
    } catch (...) {
    }
    StopMusic();
    FEngineReady = false;
    FEngine.reset();
    FProject.reset();
    FStillFrame.SetSize(0, 0);
    FPictureOrder.Clear();
    FSounds.reset();
    FTransitionList.clear();
}
