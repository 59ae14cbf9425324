// The window in which a built standalone screensaver plays its project.
// Under an ".scr" name it covers the screen, hides the cursor and closes on
// a key, a click or a real mouse move; under an ".exe" name it is an
// ordinary resizable window that closes only through its own close command.
// On show it reads its settings, unpacks the payload behind the program into
// the private temporary folder, loads the project, points the sound slots at
// the unpacked sounds, sizes the picture to the window and animates it from
// the frame loop at a 32 ms pace; on close it deletes every file it unpacked.
// Loading, fitting, the engine start and the sound slots are the playback
// library's; the payload files and the close guard the screensaver kit's.
#pragma once

#include "CloseGuard.h"
#include "FrameScreen.h"
#include "InputCloseRule.h"
#include "PayloadFiles.h"
#include "Random.h"
#include "RillSaverOptions.h"
#include "SoundSlots.h"
#include "TBitmap32.h"
#include "Tick.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TAnimEngine;
class TFrameLoop;
class TProject;
class TSoundEffect;

class TfmRillSaver : public QWidget {
    Q_OBJECT
public:
    explicit TfmRillSaver(TRillSaverOptions options, QWidget* parent = nullptr);
    ~TfmRillSaver() override;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormActivate() {}
    void FormMouseMove(int x, int y);
    void FormMouseDown();
    void FormKeyDown();
    bool FormCloseQuery();
    void FormClose();
    void FormResize();
    void FormDestroy();
    // One pass of the frame loop.
    void AppIdle();
    void PaintFrame();
    void StartSlotSounds();
    void UpdateSlotSounds();

    // Settings read at show time.
    bool Stretch = true;
    bool Proportional = false;
    bool Sound = true;
    int32_t Speed = 100;

    std::unique_ptr<TProject> Project;
    std::unique_ptr<TAnimEngine> Engine;  // declared after Project: freed first
    std::unique_ptr<TSoundEffect> Sounds;
    std::string ProjectTempFile;
    std::string TempDir;

    bool Windowed = false;
    TInputCloseRule CloseRule;  // moves ignored at start, last reported point
    int Tag = 0;                // -1 once closed

    // Runs after each sound the slot schedule starts (tests close the
    // window there, inside a frame). A close handled there is noticed by the
    // frame through Tag.
    std::function<void()> OnSoundStarted;

    const TSlotStates& SlotStates() const { return FSlots.States(); }

    // The files unpacked from the payload (empty once deleted).
    const std::vector<std::string>& UnpackedFiles() const { return FPayload.Paths(); }
    int32_t PayloadRecordCount() const { return FPayload.Count(); }
    bool ProjectLoaded() const { return FProjectLoaded; }
    TFrameLoop& FrameLoop() { return *FLoop; }
    const TFrameScreen& Screen() const { return FScreen; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Unpacks the payload into the private temporary folder; a folder that
    // cannot be had or written (full, read-only) leaves its reason in
    // FUnpackProblem.
    void UnpackPayload();
    void PointSlotsAtSounds();
    void SizeWindow();
    std::string SoundFileOfSlot(const TSoundSlot& slot) const;
    // Frees the engine, the project and the sound channels after the event
    // loop's current pass, and never while a frame or the show handler runs
    // (they may be below on the stack).
    void FreeObjectsWhenIdle();
    void FreeObjects();

    TRillSaverOptions FOptions;
    TRandom FRandom;
    TSoundSlots FSlots;
    TPayloadFiles FPayload;
    std::string FUnpackProblem;
    std::vector<std::string> FSlotFiles;  // unpacked sound of each slot ("" none)
    // What the window shows: the engine's output painted from its own
    // memory (centred, or stretched over the viewer's client area).
    TFrameScreen FScreen;
    TFrameLoop* FLoop = nullptr;
    TCloseGuard FWork;  // the show handler and each frame
    bool FShowQueued = false;
    bool FProjectLoaded = false;
};
