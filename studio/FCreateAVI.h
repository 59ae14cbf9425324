// The video export: records the living picture as an AVI video of a chosen
// size, frame rate, speed and length, with or without snow and rain,
// uncompressed or through one of the video encoders on the machine. The
// choices are kept in the studio's settings ("GDStudio.ini").
//
// The preview and the build each run one frame per pass of the Qt event
// loop: the preview paced to 1000 div FPS milliseconds, the build as fast as
// frames are made, reading the progress window's Cancel after each frame.
// While the dialog is open the engine steps by a fixed amount per frame; it
// steps by the time between frames again once the dialog closes.
#pragma once

#include "FAVIProgress.h"
#include "FrameLoop.h"
#include "TBitmap32.h"
#include "Tick.h"
#include "uGDConfig.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ui {
class TfmCreateAVI;
}
class TAVICompressor;
class TAnimEngine;
class TProject;

class TfmCreateAVI : public QDialog {
    Q_OBJECT
public:
    // Opens a file; false when nothing could open it.
    using TFileOpener = std::function<bool(const std::string& path)>;

    // engine: the studio's engine, bound to the project and started (not
    // owned). settingsFile: "GDStudio.ini", the user's and the studio's.
    // clock: the milliseconds the preview is paced by.
    TfmCreateAVI(QWidget* owner, TAnimEngine& engine, TUserFile settingsFile = TGDConfig::DefaultFile(),
                 TTickSource clock = GetTickCount64);
    ~TfmCreateAVI() override;

    // Opens a finished video when "View video when finish" is ticked; the
    // desktop's viewer by default. A video no viewer opens is reported.
    void SetFileOpener(TFileOpener opener) { FOpener = std::move(opener); }

    // The size the video is written at (always even).
    int32_t VideoWidth() const { return FVideoWidth; }
    int32_t VideoHeight() const { return FVideoHeight; }
    bool Previewing() const { return FPreview.Running(); }
    bool Building() const { return FBuild.Running(); }
    // The program is ending (a termination signal): a running build is
    // cancelled at once, as Cancel does, its file removed; the dialog shows
    // and writes nothing more.
    void CancelForExit();
    // The progress window of the running build, or null.
    TfmAVIProgress* ProgressWindow() const { return FProgress.data(); }

    // The engine speed in percent for a frame rate and a speed position
    // (0..12): 30 / fps x 100 x the position's factor, rounded.
    static int32_t EngineSpeed(int32_t framesPerSecond, int position);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void FormCloseQuery();
    void FormClose();
    void Timer1Timer();
    void Button4Click();
    void Button2Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton4Click();
    void Edit1Change();
    void Edit2Change();
    void cbProportionalClick();

    void ApplyPreset(int32_t boxWidth, int32_t boxHeight);
    void EnableCustomSize(bool on);
    void SetVideoSize(int32_t width, int32_t height);
    // No size button is on (a stored choice out of range): no size is
    // shown and none is made.
    void ClearVideoSize();
    bool SizeChosen() const;
    void FillCodecList(const std::string& storedCodec);
    int32_t FramesPerSecond() const;
    void UpdateSpeed();
    const TBitmap32& SourceFrame() const;

    void RunPreview();
    void PreviewStep();
    void StopPreview();

    // No size chosen, a size of 0, an empty custom edit or a size beyond the
    // picture limit is refused with a message.
    bool CheckVideoSize();
    void StartBuild(const std::string& path, const std::string& codec);
    void BuildStep();
    void FinishBuild(bool cancelled);
    void ShowBuildError(int32_t code);
    void StoreSettings();

    std::unique_ptr<Ui::TfmCreateAVI> ui;
    TAnimEngine& AnimEngine;
    TUserFile FSettingsFile;
    TTickSource FClock;
    std::unique_ptr<TGDConfig> Config;
    std::vector<std::pair<std::string, std::string>> Codecs;  // code, description
    TBitmap32 PreviewBitmap;
    int32_t FVideoWidth = 0;
    int32_t FVideoHeight = 0;
    QTimer Timer1;
    TFrameLoop FPreview;
    TFrameLoop FBuild;
    TFileOpener FOpener;

    // The engine as the dialog found it.
    bool FSavedTimeBased = true;
    int32_t FSavedSpeed = 100;
    bool FShown = false;
    bool FClosed = false;

    // The running build.
    std::unique_ptr<TAVICompressor> FCompressor;
    QPointer<TfmAVIProgress> FProgress;
    TBitmap32 FFrame;
    std::string FTarget;
    int64_t FCount = 0;
    int64_t FTotal = 0;
    int32_t FResult = 0;
};

// The studio's video export: starts the engine with the project's weather
// overlay, shows the dialog modally and frees it. The engine must be bound
// to project.
void ShowCreateAVI(QWidget* owner, TAnimEngine& engine, TProject& project,
                   const TUserFile& settingsFile = TGDConfig::DefaultFile());
