// The saver window: creation, show (settings, payload, project, engine),
// input and closing. The frame loop and the sound slots are in
// FRillSaverFrame.cpp.
#include "FRillSaver.h"

#include "BitmapImage.h"
#include "Errors.h"
#include "EngineStart.h"
#include "FileUtil.h"
#include "Folders.h"
#include "FrameLoop.h"
#include "IniFile.h"
#include "MessageBoxes.h"
#include "ProjectFit.h"
#include "ProjectLoad.h"
#include "RillSaverSettings.h"
#include "SaverCommandLine.h"
#include "SaverWindow.h"
#include "uAnimEngine.h"
#include "uOVProject.h"
#include "uSoundEffect.h"
#include "WindowCaption.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>

TfmRillSaver::TfmRillSaver(TRillSaverOptions options, QWidget* parent)
    : QWidget(parent), FOptions(std::move(options)), FSlots(FOptions.Clock, FRandom), FScreen(this) {
    // Input goes to the window itself, which holds the close rules.
    FLoop = new TFrameLoop([this] { AppIdle(); }, TFramePacer(FOptions.Clock, 32), this);
    FormCreate();
}

TfmRillSaver::~TfmRillSaver() {
    FLoop->Stop();
    FScreen.ShowBlack({});
    FormDestroy();
    Engine.reset();
    Project.reset();
    if (Sounds) Sounds->StopAll();
    // FPayload deletes whatever is still unpacked.
}

void TfmRillSaver::FormCreate() {
    Windowed = StartedUnderExtension(FOptions.StartedAs) == ".EXE";
    // The windowed viewer's frame always fills the client area: the frame
    // widget stretches it as it paints.
    FScreen.SetStretched(Windowed);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    if (Windowed) {
        // An ordinary window; centred until the picture gives it its size.
        const TScreenSize s = ScreenSizeOf(this);
        setGeometry((s.Width - 640) / 2, (s.Height - 480) / 2, 640, 480);
    } else {
        MakeSaverFullScreen(this);
    }
}

void TfmRillSaver::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (FShowQueued) return;
    FShowQueued = true;
    // Run once the window is shown, from the event loop, so that the show
    // handler's message boxes never run inside the show itself.
    QMetaObject::invokeMethod(this, [this] { FormShow(); }, Qt::QueuedConnection);
}

void TfmRillSaver::FormShow() {
    if (Tag == -1) return;
    TCloseGuard::TWork work(FWork);
    bool damaged = false;
    try {
        // 1. Random generator and sound channels.
        if (FOptions.Seed)
            FRandom.Seed(*FOptions.Seed);
        else
            FRandom.SeedFromClock();
        Sounds = std::make_unique<TSoundEffect>(FOptions.OpenSoundDevice);
        // 3. Settings: the user's, else those beside the program.
        const TRillSaverSettings s =
            ReadRillSaverSettings(TIniFile(RillSaverSettingsFile(FOptions.StartedAs).ToRead()));
        Stretch = s.Stretch;
        Proportional = s.Proportional;
        Sound = s.Sound;
        Speed = s.Speed;
        // 2, 4. The payload, unpacked into the private temporary folder.
        UnpackPayload();
        // 5. The project; one that cannot be read leaves the window black.
        Project = std::make_unique<TProject>();
        FProjectLoaded = !ProjectTempFile.empty() && LoadProjectFile(*Project, ProjectTempFile).Loaded;
        damaged = FPayload.Count() > 0 && !FProjectLoaded;
        // 6. Sound slots on the unpacked sounds.
        PointSlotsAtSounds();
        // 7. Engine.
        std::function<uint64_t()> seed;
        if (FOptions.Seed) seed = [s = *FOptions.Seed] { return s; };
        Engine = std::make_unique<TAnimEngine>(FOptions.Clock, seed);
        // 8, 9. Window size, and the picture fitted to it.
        SizeWindow();
        // 10, 11. Speed, engine start.
        Project->SetSpeed(Speed);
        if (FProjectLoaded) {
            StartEngine(*Engine, *Project);
            // 12, 13. Close rule reference point, frame loop.
            CloseRule.ForgetPosition();
            FLoop->Start();
        }
        // 15. A looping slot starts with the picture.
        if (FPayload.Count() > 1 && Sound && Tag != -1) {
            StartSlotSounds();
            UpdateSlotSounds();
        }
        // 16. Caption.
        if (Tag != -1) SetWindowCaption(*this, FromStored(Project->Title));
    } catch (const std::exception& e) {
        // The window stays black and still closes; unpacked files are
        // deleted on close as always.
        std::fprintf(stderr, "RillSaver: %s\n", e.what());
        damaged = FPayload.Count() > 0 && !FProjectLoaded;
    }
    if (damaged) {
        // A folder that could not take the files is no damaged program: the
        // message says which file and why.
        const std::string text =
            FUnpackProblem.empty()
                ? std::string("The picture this program carries cannot be read: the program file is damaged.")
                : "The picture this program carries could not be unpacked into the temporary folder.\r\n" +
                      FUnpackProblem;
        std::fprintf(stderr, "RillSaver: %s\n", text.c_str());
        // The windowed viewer says so; a full-screen saver stays silent.
        if (Windowed && Tag != -1)
            QMetaObject::invokeMethod(
                this, [this, text] { MessageDlg(FromStored(text), TDlgKind::Error, QMessageBox::Ok, this); },
                Qt::QueuedConnection);
    }
}

void TfmRillSaver::UnpackPayload() {
    FPayload.Find(FOptions.ProgramFile.empty() ? ExecutablePath() : FOptions.ProgramFile);
    const int32_t n = FPayload.Count();
    if (n <= 0) return;
    // Record 0 is the project; records 1.. the sounds of the used slots in
    // slot order. More records than slots are never used.
    std::vector<TPayloadRecordName> names{{"~OVTemp", ".OVP"}};
    for (int32_t k = 1; k < n && k <= kSoundSlotCount; ++k) names.push_back({"~OVSnd" + std::to_string(k), ".wav"});
    try {
        TempDir = GetTempDir();
        FPayload.Extract(names);
        FUnpackProblem = FPayload.WriteProblem();
    } catch (const EInOutError& e) {
        FUnpackProblem = e.what();
    }
    ProjectTempFile = FPayload.PathOf(0);
}

void TfmRillSaver::PointSlotsAtSounds() {
    const int32_t used = Project->GetSoundCount();
    FSlotFiles.assign(size_t(std::max(used, 0)), std::string());
    for (int32_t i = 0; i < used && i < kSoundSlotCount; ++i) {
        // A slot without a sound record (none carried, or fewer records
        // than used slots) is emptied and stays silent.
        const std::string file = FPayload.Count() < 2 ? std::string() : FPayload.PathOf(size_t(i) + 1);
        Project->Sounds[size_t(i)].SetFileName(file);
        FSlotFiles[size_t(i)] = file;
    }
}

void TfmRillSaver::SizeWindow() {
    const TScreenSize screen = ScreenSizeOf(this);
    int clientWidth = screen.Width;
    int clientHeight = screen.Height;
    if (Windowed) {
        const int w = Project->Picture.Width();
        const int h = Project->Picture.Height();
        clientWidth = width();
        clientHeight = height();
        if (w > 0 && h > 0) {
            setGeometry((screen.Width - w) / 2, (screen.Height - h) / 2, w, h);
            clientWidth = w;
            clientHeight = h;
        }
    } else {
        setGeometry(0, 0, screen.Width, screen.Height);
    }
    if (!FProjectLoaded) return;
    TFitRequest request;
    request.Area = {clientWidth, clientHeight};
    request.Stretch = Stretch;
    request.Proportional = Proportional;
    FitProject(*Project, request);
}


// Input: a key, a click or a real mouse move closes the full-screen saver;
// the windowed viewer closes only through its own close command.

void TfmRillSaver::keyPressEvent(QKeyEvent* event) {
    event->accept();
    FormKeyDown();
}

void TfmRillSaver::mousePressEvent(QMouseEvent* event) {
    event->accept();
    FormMouseDown();
}

void TfmRillSaver::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    const QPoint p = event->position().toPoint();
    FormMouseMove(p.x(), p.y());
}

void TfmRillSaver::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TfmRillSaver::FormMouseMove(int x, int y) {
    if (Windowed) return;
    if (CloseRule.MouseMoved(x, y)) close();
}

void TfmRillSaver::FormMouseDown() {
    if (!Windowed) close();
}

void TfmRillSaver::FormKeyDown() {
    if (!Windowed) close();
}

void TfmRillSaver::closeEvent(QCloseEvent* event) {
    if (Tag != -1 && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// The desktop locks the session itself: the saver never asks for a
// password, so a close is always allowed.
bool TfmRillSaver::FormCloseQuery() { return true; }

void TfmRillSaver::FormClose() {
    if (Tag == -1) return;
    // 1. No further frame.
    FLoop->Stop();
    // 2. Every file the payload was unpacked to.
    FPayload.DeleteAll();
    // 3. Closed: a frame still running notices it after processing events.
    Tag = -1;
    FScreen.ShowBlack({});
    // 5. The cursor back.
    if (!Windowed) RestoreCursor(this);
    // 6. Silence now.
    if (Sounds) Sounds->StopAll();
    // 4, 6. The engine, project and channels go once no frame runs.
    FreeObjectsWhenIdle();
}

void TfmRillSaver::FormResize() { FScreen.FitWindow(); }

void TfmRillSaver::FormDestroy() {}

void TfmRillSaver::FreeObjectsWhenIdle() {
    FWork.RunWhenIdle([this] { QMetaObject::invokeMethod(this, [this] { FreeObjects(); }, Qt::QueuedConnection); });
}

void TfmRillSaver::FreeObjects() {
    if (FWork.Busy()) {
        FreeObjectsWhenIdle();
        return;
    }
    FScreen.ShowBlack({});
    Engine.reset();
    Project.reset();
    if (Sounds) {
        Sounds->StopAll();
        Sounds.reset();
    }
}
