// The animated GIF export: one seamless cycle of the project's water as a
// looping GIF of a chosen size, frame rate and water speed. Snow and rain
// are left out: their flakes and drops move at random and would jump where
// the animation starts again.
//
// While the dialog is open every region's wave speed is 1 and the engine
// steps by a fixed amount per frame, so that each frame advances every
// phase by the water speed in degrees; the build runs until the phases have
// gone round once. The wave speeds, the engine's speed, its stepping and its
// weather overlay are put back on every way out of the dialog.
//
// The preview and the build each run one frame per pass of the Qt event
// loop; the build writes each frame to the file as it is made and reads the
// progress window's Cancel after each frame.
#pragma once

#include "FAVIProgress.h"
#include "FrameLoop.h"
#include "TBitmap32.h"
#include "Tick.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Ui {
class TfmCreateGIF;
}
class TAnimEngine;
class TGifAnimationWriter;
class TProject;

class TfmCreateGIF : public QDialog {
    Q_OBJECT
public:
    // engine: the studio's engine bound to project (neither owned). clock:
    // the milliseconds the preview is paced by.
    TfmCreateGIF(QWidget* owner, TAnimEngine& engine, TProject& project, TTickSource clock = GetTickCount64);
    ~TfmCreateGIF() override;

    // The size the GIF is made at.
    int32_t GifWidth() const { return FGifWidth; }
    int32_t GifHeight() const { return FGifHeight; }
    bool Previewing() const { return FPreview.Running(); }
    bool Building() const { return FBuild.Running(); }
    // The program is ending (a termination signal): a running build is
    // cancelled at once, as Cancel does, its file removed; the dialog shows
    // and writes nothing more.
    void CancelForExit();
    // The progress window of the running build, or null.
    TfmAVIProgress* ProgressWindow() const { return FProgress.data(); }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void FormCloseQuery();
    void FormClose();
    void Timer1Timer();
    void Button1Click();
    void Button2Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton5Click();
    void RadioButton4Click();
    void Edit1Change();
    void Edit2Change();
    void cbProportionalClick();
    void lbl2Click();

    void ApplyPreset(int32_t boxWidth, int32_t boxHeight);
    void EnableCustomSize(bool on);
    void SetPreviewSize(int64_t width, int64_t height);
    int32_t FramesPerSecond() const;

    void RunPreview();
    void PreviewStep();
    void StopPreview();

    // An empty or 0 side, or a size beyond what a GIF or the system can
    // hold, is refused with a message.
    bool CheckGifSize();
    void StartBuild(const std::string& path);
    void BuildStep();
    void FinishBuild(bool cancelled, std::string error);

    std::unique_ptr<Ui::TfmCreateGIF> ui;
    TAnimEngine& AnimEngine;
    TProject& Project;
    TTickSource FClock;
    TBitmap32 PreviewBitmap;
    int32_t FGifWidth = 0;
    int32_t FGifHeight = 0;
    QTimer Timer1;
    TFrameLoop FPreview;
    TFrameLoop FBuild;
    bool FPreviewWeather = false;  // the overlay the preview switched off

    // The engine and the project as the dialog found them.
    std::array<int32_t, 4> SavedSpeeds{};
    int32_t SavedSpeedPercent = 100;
    bool FSavedTimeBased = true;
    bool FSavedWeather = false;
    bool FShown = false;
    bool FClosed = false;

    // The running build.
    std::unique_ptr<TGifAnimationWriter> FWriter;
    QPointer<TfmAVIProgress> FProgress;
    TBitmap32 FFrame;
    std::string FTarget;
    int FDelayMs = 100;
};

// The studio's animated GIF export: shows the dialog modally and frees it.
// The engine must be bound to project.
void ShowCreateGIF(QWidget* owner, TAnimEngine& engine, TProject& project);
