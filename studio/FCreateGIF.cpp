/*
 * Builds a looping GIF from one cycle of the water movement, with weather switched off. While the
 * dialog is open the waves in Project run at speed 1 and the engine steps by a fixed amount, so
 * that they repeat together; FormClose puts the saved values back. Preview and build take turns on
 * the same engine: Button1Click stops the preview, StartBuild opens the writer and BuildStep adds
 * frames until the phase wraps. FinishBuild adds the closing frame, ends the file and restarts the
 * preview through Timer1.
 */
#include "FCreateGIF.h"

#include "FAVIProgress.h"
#include "GifAnimationWriter.h"
#include "MessageBoxes.h"
#include "PictureLimits.h"
#include "uAnimEngine.h"
#include "uExportDialogKit.h"
#include "uExportSize.h"
#include "LinkLabel.h"
#include "uOVProject.h"
#include "ui_FCreateGIF.h"

#include <QShowEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr int kPreviewStartMs = 100;
constexpr int64_t kMaxCustomWidth = 1024;
constexpr int64_t kMaxCustomHeight = 768;

}  // namespace

TfmCreateGIF::TfmCreateGIF(QWidget* owner, TAnimEngine& engine, TProject& project, TTickSource clock)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TfmCreateGIF>()),
      AnimEngine(engine),
      Project(project),
      FClock(clock ? std::move(clock) : TTickSource(GetTickCount64)),
      FPreview([this] { PreviewStep(); }, TFramePacer(FClock, 100)),
      FBuild([this] { BuildStep(); }, TFramePacer(FClock, 0)) {
    ui->setupUi(this);
    SetUpSizeEdits(ui->Edit1, ui->Edit2);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setSingleShot(true);
    Timer1.setInterval(kPreviewStartMs);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(ui->RadioButton2, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton2Click(); });
    connect(ui->RadioButton3, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton3Click(); });
    connect(ui->RadioButton5, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton5Click(); });
    connect(ui->RadioButton4, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton4Click(); });
    connect(ui->Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(ui->Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    connect(ui->cbProportional, &QCheckBox::toggled, this, [this] { cbProportionalClick(); });
    connect(ui->lbl2, &TLinkLabel::clicked, this, [this] { lbl2Click(); });
}

TfmCreateGIF::~TfmCreateGIF() {
    // Freed without done() (the owner went first): the same way out.
    if (FShown && !FClosed) {
        FClosed = true;
        FormCloseQuery();
        FormClose();
    }
}

void TfmCreateGIF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous() && !FShown) FormShow();
}

// FClosed is set before the two steps, so a build cancelled by closing ends without a message and
// Timer1 is not started again.
void TfmCreateGIF::done(int result) {
    if (FShown && !FClosed) {
        FClosed = true;
        FormCloseQuery();
        FormClose();
    }
    QDialog::done(result);
}

void TfmCreateGIF::FormShow() {
    FShown = true;
    SavedSpeedPercent = AnimEngine.SpeedPercent();
    AnimEngine.SetSpeed(1000);
    FSavedTimeBased = AnimEngine.TimeBased();
    AnimEngine.SetTimeBased(false);
    FSavedWeather = AnimEngine.WeatherOn();
    // Waves of different speeds might not all be back at their start when the phase wraps, and the
    // loop would jump. The originals are kept for FormClose, because this changes the project
    // itself.
    for (size_t i = 0; i < SavedSpeeds.size(); ++i) {
        SavedSpeeds[i] = Project.WaveParams[i].Speed;
        Project.WaveParams[i].Speed = 1;
    }
    {
        const QSignalBlocker quiet(ui->RadioButton3);
        ui->RadioButton3->setChecked(true);
    }
    // Called directly because the signal is blocked; it also covers a button that was already
    // checked and would send no signal.
    RadioButton3Click();
    Timer1.start();
}

void TfmCreateGIF::FormCloseQuery() {
    Timer1.stop();
    StopPreview();
    // Closing while the GIF is being built cancels it first.
    if (Building()) FinishBuild(true, {});
}

void TfmCreateGIF::CancelForExit() {
    FClosed = true;
    FormCloseQuery();
}

void TfmCreateGIF::FormClose() {
    AnimEngine.SetSpeed(SavedSpeedPercent);
    AnimEngine.SetTimeBased(FSavedTimeBased);
    for (size_t i = 0; i < SavedSpeeds.size(); ++i) Project.WaveParams[i].Speed = SavedSpeeds[i];
    // FSavedWeather is the state from before the dialog. FPreviewWeather cannot replace it: after
    // a build it holds false, since StartBuild turns the weather off.
    if (AnimEngine.WeatherOn() != FSavedWeather) AnimEngine.SetWeather(FSavedWeather);
    PreviewBitmap.SetSize(0, 0);
}

void TfmCreateGIF::Button2Click() { close(); }

void TfmCreateGIF::lbl2Click() {
    MessageDlg(QStringLiteral("Weather effects (Snow/Rain) is disabled in GIF creation because snows/rain drops appear "
                              "and move randomly, so it's not feasible to create smooth and seamless animated GIF "
                              "file."),
               TDlgKind::Information, QMessageBox::Ok, this);
}

// Sizes

void TfmCreateGIF::SetPreviewSize(int64_t width, int64_t height) {
    // The clamp keeps a huge typed number from wrapping in the 32-bit fields; the test for showing
    // the picture uses the unclamped values.
    FGifWidth = int32_t(std::clamp<int64_t>(width, 0, INT32_MAX));
    FGifHeight = int32_t(std::clamp<int64_t>(height, 0, INT32_MAX));
    QWidget* box = ui->pnlPreviewContents;
    const QSize view = ui->pnlPreview->viewport()->size();
    // A size no picture can have is not previewed (Create refuses it).
    const bool shown = width >= 1 && height >= 1 && PictureSizeAllowed(width, height);
    ui->imgPreview->setVisible(shown);
    if (!shown) {
        box->resize(view);
        return;
    }
    // The box is at least as large as the viewport, which centres a small picture and lets a large
    // one scroll. In a 400x300 view, 180x135 is placed at (110, 82); 600x200 widens the box to
    // 600x300 and is placed at (0, 50).
    box->resize(std::max(view.width(), FGifWidth), std::max(view.height(), FGifHeight));
    ui->imgPreview->setGeometry((box->width() - FGifWidth) / 2, (box->height() - FGifHeight) / 2, FGifWidth,
                                FGifHeight);
}

void TfmCreateGIF::ApplyPreset(int32_t boxWidth, int32_t boxHeight) {
    const TExportSize s = FitToBox(AnimEngine.PictureWidth(), AnimEngine.PictureHeight(), boxWidth, boxHeight);
    SetPreviewSize(s.Width, s.Height);
    EnableCustomSize(false);
}

void TfmCreateGIF::EnableCustomSize(bool on) {
    ui->Edit1->setEnabled(on);
    ui->Edit2->setEnabled(on);
    ui->cbProportional->setEnabled(on);
}

void TfmCreateGIF::RadioButton2Click() { ApplyPreset(100, 75); }

void TfmCreateGIF::RadioButton3Click() { ApplyPreset(180, 135); }

void TfmCreateGIF::RadioButton5Click() { ApplyPreset(240, 180); }

void TfmCreateGIF::RadioButton4Click() {
    EnableCustomSize(true);
    int64_t w = 0, h = 0;
    EditNumber(ui->Edit1, w);
    EditNumber(ui->Edit2, h);
    // Comes before Edit1Change, which sets no size when EditedSide returns false; the preset's
    // size is replaced either way.
    SetPreviewSize(w, h);
    if (ui->cbProportional->isChecked()) Edit1Change();
}

void TfmCreateGIF::Edit1Change() {
    int64_t w = 0, h = 0;
    if (EditedSide(ui->Edit1, ui->Edit2, ui->cbProportional->isChecked(), AnimEngine.PictureHeight(),
                   AnimEngine.PictureWidth(), kMaxCustomWidth, QStringLiteral("Maximum width is 1024 pixels."), w, h))
        SetPreviewSize(w, h);
}

void TfmCreateGIF::Edit2Change() {
    // An empty height waits for the number being typed, as the width does.
    int64_t w = 0, h = 0;
    if (EditedSide(ui->Edit2, ui->Edit1, ui->cbProportional->isChecked(), AnimEngine.PictureWidth(),
                   AnimEngine.PictureHeight(), kMaxCustomHeight, QStringLiteral("Maximum height is 768 pixels."), h,
                   w))
        SetPreviewSize(w, h);
}

void TfmCreateGIF::cbProportionalClick() {
    if (ui->cbProportional->isChecked()) Edit1Change();
}

// Preview

int32_t TfmCreateGIF::FramesPerSecond() const { return ui->spFPS->value(); }

void TfmCreateGIF::Timer1Timer() { RunPreview(); }

void TfmCreateGIF::RunPreview() {
    // The Previewing() test protects FPreviewWeather: a second start would save the weather as
    // already switched off, and StopPreview would then restore the wrong state.
    if (FClosed || Building() || Previewing()) return;
    FPreviewWeather = AnimEngine.WeatherOn();
    AnimEngine.SetWeather(false);
    AnimEngine.Start();
    // An empty bitmap differs from any size that is shown, so the first PreviewStep allocates it
    // and hands it to imgPreview.
    PreviewBitmap.SetSize(0, 0);
    FPreview.Start();
}

void TfmCreateGIF::PreviewStep() {
    // With no valid size the picture is hidden and drawing is skipped, but the engine keeps
    // stepping.
    const bool shown = !ui->imgPreview->isHidden();
    if (shown && (PreviewBitmap.Width() != FGifWidth || PreviewBitmap.Height() != FGifHeight)) {
        PreviewBitmap.SetSize(FGifWidth, FGifHeight);
        ui->imgPreview->SetFrame(&PreviewBitmap);
    }
    if (shown && !PreviewBitmap.Empty()) {
        AnimEngine.Output().StretchSmoothTo(PreviewBitmap, PreviewBitmap.BoundsRect());
        ui->imgPreview->update();
    }
    AnimEngine.NextFrame();
    FPreview.Pacer().SetIntervalMs(1000 / FramesPerSecond());
    // The slider counts degrees per frame: 5 gives 500 percent. Set after NextFrame, it acts from
    // the next step on.
    AnimEngine.SetSpeed(ui->tbSpeed->value() * 100);
}

void TfmCreateGIF::StopPreview() {
    if (!FPreview.Running()) return;
    FPreview.Stop();
    AnimEngine.Stop();
    AnimEngine.SetWeather(FPreviewWeather);
}

// Build

bool TfmCreateGIF::CheckGifSize() {
    int64_t w = FGifWidth, h = FGifHeight, typed = 0;
    // FGifWidth and FGifHeight keep the previous size while an edit is empty, so the edits are
    // read again; a missing number turns the size into 0x0, which is refused.
    if (ui->RadioButton4->isChecked() && !(EditNumber(ui->Edit1, typed) && EditNumber(ui->Edit2, typed))) w = h = 0;
    const std::string problem = ExportSizeProblem("GIF animation", w, h);
    if (problem.empty()) return true;
    MessageDlg(QString::fromStdString(problem), TDlgKind::Information, QMessageBox::Ok, this);
    return false;
}

void TfmCreateGIF::Button1Click() {
    // Stops a pending start as well as a running preview, since the dialogs below run their own
    // event loop. Each refusal starts Timer1 again to bring the preview back.
    Timer1.stop();
    StopPreview();
    if (!CheckGifSize()) {
        Timer1.start();
        return;
    }
    const std::string path = ChooseExportTarget(this, QStringLiteral("SavePictureDialog1"),
                                                QStringLiteral("GIF Image (*.gif)"), QStringLiteral("gif"));
    if (path.empty() || !ConfirmOverwrite(this, path)) {
        Timer1.start();
        return;
    }
    StartBuild(path);
}

void TfmCreateGIF::StartBuild(const std::string& path) {
    FTarget = path;
    try {
        FWriter = std::make_unique<TGifAnimationWriter>(path, FGifWidth, FGifHeight);
        FFrame.SetSize(FGifWidth, FGifHeight);
    } catch (const std::exception& e) {
        FWriter.reset();
        MessageDlg(QStringLiteral("The animated GIF could not be created.\r\n") + DisplayPath(e.what()),
                   TDlgKind::Error, QMessageBox::Ok, this);
        Timer1.start();
        return;
    }
    // Each step advances every phase by the water speed in degrees: the
    // frames are those of phases P, 2P, ... up to the first multiple of P
    // that reaches 360, which closes the loop.
    const int32_t speed = ui->tbSpeed->value() * 100;
    // With the slider at 5 a step is 5 degrees. The NextFrame below moves to phase 5, BuildStep
    // captures 5, 10, ... 355, which is 71 frames, and FinishBuild adds the one at 360, making 72.
    // At 7 the steps capture 51 frames up to 357, and the closing frame is at 364.
    AnimEngine.SetWeather(false);
    AnimEngine.SetSpeed(speed);
    AnimEngine.Start();
    AnimEngine.NextFrame();
    AnimEngine.SetSpeed(speed);
    FDelayMs = 1000 / FramesPerSecond();

    FProgress = new TfmAVIProgress(this, FClock);
    FProgress->setWindowTitle(QStringLiteral("Build GIF"));
    FProgress->FileName = path;
    FProgress->show();
    // 360 / 5 gives a total of 72. The slider must not allow 0: it is the divisor here, and a step
    // of 0 would keep the phase from wrapping.
    FProgress->Begin(360 / ui->tbSpeed->value(), 1);
    ui->Button1->setEnabled(false);
    ui->Button2->setEnabled(false);
    FBuild.Start();
}

void TfmCreateGIF::BuildStep() {
    if (!FProgress || FProgress->Cancelled()) {
        FinishBuild(true, {});
        return;
    }
    bool wrapped = false;
    try {
        AnimEngine.Output().StretchSmoothTo(FFrame, FFrame.BoundsRect());
        FProgress->SetPosition(FProgress->Position() + 1);
        // The phase is read on both sides of NextFrame, because a wrap shows as a drop: from 355 a
        // step of 5 leads to 0. FFrame was filled before the step, so the frame added below still
        // shows the old phase.
        const int32_t p0 = AnimEngine.CyclePhase();
        AnimEngine.NextFrame();
        wrapped = AnimEngine.CyclePhase() < p0;  // the phase went round: the cycle is complete
        // The frame rate is read again for each frame, whereas the water speed stays as StartBuild
        // set it. FinishBuild reuses the last delay for the closing frame.
        FDelayMs = 1000 / FramesPerSecond();
        FWriter->AddFrame(FFrame, FDelayMs, false);
    } catch (const std::exception& e) {
        FinishBuild(false, e.what());
        return;
    }
    // Kept outside the try block: FinishBuild handles its own failures, and a second call from the
    // handler would find FWriter already gone.
    if (wrapped) FinishBuild(false, {});
}

void TfmCreateGIF::FinishBuild(bool cancelled, std::string error) {
    // Stopped before anything else, so that no further step runs during the message boxes, after
    // FWriter has been released.
    FBuild.Stop();
    if (FProgress) {
        FProgress->hide();
        FProgress->deleteLater();
    }
    FProgress = nullptr;
    bool written = false;
    if (!cancelled && error.empty()) {
        try {
            // The frame of the step that went round closes the loop; it is
            // marked with a transparent colour (that of its bottom-left pixel).
            AnimEngine.Output().StretchSmoothTo(FFrame, FFrame.BoundsRect());
            FWriter->AddFrame(FFrame, FDelayMs, true);
            FWriter->Finish();
            written = true;
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    // Covers a cancel, an error handed in by BuildStep and a failure in the closing frame alike. A
    // plain cancel has no error text, so it ends without a message.
    if (!written) FWriter->Cancel();
    FWriter.reset();
    FFrame.SetSize(0, 0);
    ui->Button1->setEnabled(true);
    ui->Button2->setEnabled(true);
    if (FClosed) return;  // the dialog is closing: nothing more to say
    if (written)
        MessageDlg(QStringLiteral("File ") + DisplayPath(FTarget) + QStringLiteral(" has been successfully created."),
                   TDlgKind::Information, QMessageBox::Ok, this);
    else if (!error.empty())
        MessageDlg(QStringLiteral("The animated GIF could not be written.\r\n") + DisplayPath(error), TDlgKind::Error,
                   QMessageBox::Ok, this);
    Timer1.start();
}

// The project must be the one the engine animates, because the dialog sets the wave speeds there
// and expects the engine to follow them.
void ShowCreateGIF(QWidget* owner, TAnimEngine& engine, TProject& project) {
    TfmCreateGIF dialog(owner, engine, project);
    dialog.exec();
}
