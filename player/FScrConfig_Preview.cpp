// The previews of the settings window: the selected project animated (or
// still) in the small preview box, the chosen transition played between two
// sample pictures, the full-screen preview and the test sound.
#include "FScrConfig.h"

#include "BitmapImage.h"
#include "EngineStart.h"
#include "FileUtil.h"
#include "Folders.h"
#include "FrameLoop.h"
#include "MessageBoxes.h"
#include "SimpleSound.h"
#include "Tick.h"
#include "TransitionSampler.h"
#include "uAnimEngine.h"
#include "uConfig.h"
#include "uOVProject.h"
#include "uSoundEffect.h"
#include "ui_FScrConfig.h"

#include <QTimer>

#include <exception>

// ---------------------------------------------------------- animated preview

bool TfmScrConfig::AnimationRunning() const { return FAnimOn; }

void TfmScrConfig::StopAnimation() {
    FAnimOn = false;
    if (tmrAnim) tmrAnim->Stop();
}

// "Auto Preview" unticked, and the animation with it.
void TfmScrConfig::AutoPreviewOff() {
    ui->cbAutoPreview->setChecked(false);
    SetAutoPreview(false, SelectedRow());
}

void TfmScrConfig::cbAutoPreviewClick() {
    if (!FRows.empty()) SetAutoPreview(ui->cbAutoPreview->isChecked(), SelectedRow());
}

// On: the row's project is loaded and animated. Off: the animation stops
// and the last frame stays.
void TfmScrConfig::SetAutoPreview(bool on, int row) {
    StopAnimation();  // the engine lets go of the project before it is loaded again
    if (!on || row < 0 || row >= int(FRows.size())) return;
    const std::string path = FRows[size_t(row)].Path;
    if (!LoadScratchProject(path)) {
        ReportCorruptLater(path);
        return;
    }
    StopSimpleSound();
    try {
        StartEngine(*FEngine, *FProject);
    } catch (const std::exception&) {
        ReportCorruptLater(path);
        return;
    }
    FAnimOn = true;
    tmrAnim->Start();
}

// One frame of the animated preview, scaled into the preview box. While a
// transition preview runs, the box is the transition's.
void TfmScrConfig::tmrAnimTimer() {
    if (!FAnimOn || FSampler->Busy()) return;
    try {
        FEngine->NextFrame();
        const TBitmap32& output = FEngine->GetOutput();
        if (!output.Empty()) output.StretchSmoothTo(FPreviewFrame, FPreviewFrame.BoundsRect());
    } catch (const std::exception&) {
        StopAnimation();
        return;
    }
    ShowPreviewFrame();
    emit AnimationFrameShown();
}

void TfmScrConfig::ShowPreviewFrame() { ui->imgPreview->ShowFrame(&FPreviewFrame); }

// ------------------------------------------------------------ still preview

// The row's picture stretched over the preview box; a project that cannot
// be loaded is reported and leaves the list.
void TfmScrConfig::ShowPreview(int row) {
    if (FRows.empty() || row < 0 || row >= int(FRows.size())) return;
    StopAnimation();  // the engine must not read a project being loaded
    const std::string path = FRows[size_t(row)].Path;
    if (!LoadScratchProject(path) || FProject->Picture.Empty()) {
        ReportCorruptLater(path);
        return;
    }
    FProject->Picture.StretchSmoothTo(FPreviewFrame, FPreviewFrame.BoundsRect());
    ShowPreviewFrame();
}

// ------------------------------------------------------- transition preview

bool TfmScrConfig::TransitionBusy() const { return FSampler->Busy(); }

int TfmScrConfig::ChosenEffect() const { return FSampler->Effect(); }

const TBitmap32& TfmScrConfig::TransitionSample(int index) { return FSampler->Sample(index); }

// A click on an effect: the running preview is asked to stop and the new
// one starts a little later.
void TfmScrConfig::ChooseEffect(int effect) { FSampler->Choose(effect); }

// Plays one transition between the two sample pictures at once (when none
// runs), from the first to the second and the next time back.
void TfmScrConfig::PreviewTransition(int effect, int32_t timeMs) { FSampler->Play(effect, timeMs); }

// A step, or the target at the end, shown in the preview box.
void TfmScrConfig::ShowTransitionFrame(const TBitmap32& frame) {
    frame.DrawTo(FPreviewFrame, 0, 0);
    ShowPreviewFrame();
}

// -------------------------------------------------------- full-screen preview

// The selected project full screen with the settings as the controls show
// them now. They go into a copy of the settings: what the user has not
// applied never reaches the settings object, which Add writes to disk.
void TfmScrConfig::SpeedButton3Click() {
    TConfig preview = *FConfig;
    try {
        SaveSettings(preview);
    } catch (const std::exception& e) {
        ShowError(QString::fromLocal8Bit(e.what()));
        return;
    }
    if (FRows.empty()) return;
    const bool remembered = ui->cbAutoPreview->isChecked();
    StopAnimation();
    const int row = SelectedRow() >= 0 ? SelectedRow() : 0;
    const std::string path = FRows[size_t(row)].Path;
    {
        TCatalogWalk walk(*this);
        try {
            RunFullScreenPreview(path, preview, SpeedValue(), ui->cbMusic->isChecked(), ui->cbSound->isChecked(),
                                 ui->cbStretch->isChecked(), ui->cbProportional->isChecked());
        } catch (const std::exception& e) {
            ShowError(QString::fromLocal8Bit(e.what()));
        }
        SetAutoPreview(remembered, SelectedRow());
    }
}

// ----------------------------------------------------------------- test sound

void TfmScrConfig::SpeedButton10Click() {
    const std::string file = ResolveStoredName(GetCommonDir(), "Sounds/Bird1.wav");
    try {
        if (!FSounds) FSounds = MakeSounds();
        FSounds->SetVolume(ui->tbSoundLevel->value());
        FSounds->PlayFile(file);
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("Unable to play the test sound ") + FromStored(file) + QStringLiteral("\r\n") +
                       QString::fromLocal8Bit(e.what()),
                   TDlgKind::Information, QMessageBox::Ok, this);
    }
}
