// The window in which a built standalone screensaver plays its project.
// Under an ".scr" name it covers the screen, hides the cursor and closes on
// a key, a click or a real mouse move; under an ".exe" name it is an
// ordinary resizable window that closes only through its own close command.
// On show it reads its settings, unpacks the payload behind the program into
// the private temporary folder, loads the project, points the sound slots at
// the unpacked sounds, sizes the picture to the window and animates it from
// the frame loop at a 32 ms pace; on close it deletes every file it unpacked.
#pragma once

#include "InputCloseRule.h"
#include "PayloadFiles.h"
#include "Random.h"
#include "TBitmap32.h"
#include "Tick.h"
#include "uSlotSchedule.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TAnimEngine;
class TFrameLoop;
class TFrameWidget;
class TProject;
class TSoundEffect;

class TfmRillSaver : public QWidget {
    Q_OBJECT
public:
    struct TOptions {
        std::string StartedAs;    // the name the program was started under (argv[0])
        std::string ProgramFile;  // the file carrying the payload; empty: the running program
        TTickSource Clock = GetTickCount64;
        std::optional<uint64_t> Seed;  // random seed; none: from the clock at show time
        bool OpenSoundDevice = true;
    };

    explicit TfmRillSaver(TOptions options, QWidget* parent = nullptr);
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
    TSlotStates SlotStates{};
    TBitmap32 BackBuffer;  // windowed only: the client-sized frame

    bool Windowed = false;
    TInputCloseRule CloseRule;  // moves ignored at start, last reported point
    int Tag = 0;                // -1 once closed

    // Runs after each sound the slot schedule starts: pending events are
    // processed, so input is served while sounds load. A close handled
    // there is noticed by the frame through Tag.
    std::function<void()> ProcessMessages;

    // The files unpacked from the payload (empty once deleted).
    const std::vector<std::string>& UnpackedFiles() const { return FPayload.Paths(); }
    int32_t PayloadRecordCount() const { return FPayload.Count(); }
    bool ProjectLoaded() const { return FProjectLoaded; }
    TFrameLoop& FrameLoop() { return *FLoop; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UnpackPayload();
    void PointSlotsAtSounds();
    void SizeWindow();
    void StartEngine();
    std::string SoundFileOfSlot(const TSoundSlot& slot) const;
    // Frees the engine, the project and the sound channels, but never while
    // a frame or the show handler runs (they may be below on the stack).
    void FreeObjects();
    void FreeObjectsWhenIdle();

    TOptions FOptions;
    TRandom FRandom;
    TPayloadFiles FPayload;
    std::vector<std::string> FSlotFiles;  // unpacked sound of each slot ("" none)
    TFrameWidget* FView = nullptr;
    TFrameLoop* FLoop = nullptr;
    bool FShowQueued = false;
    bool FInFormShow = false;
    bool FProjectLoaded = false;
    bool FFreePending = false;
};
