/*
 * Shows a live preview of the animated picture and records it frame by frame into an AVI file.
 * FormShow saves the engine's timing and speed, fills the controls from the settings and arms
 * Timer1, which starts the preview loop. Button4Click stops the preview, checks size and target
 * and hands over to StartBuild; BuildStep captures frames until FinishBuild closes or abandons the
 * file. Preview and build step the same engine, so one has to stop before the other starts.
 * Closing runs FormCloseQuery, then FormClose, which puts the engine back and stores the settings.
 */
#include "FCreateAVI.h"

#include "AVICompression.h"
#include "FAVIProgress.h"
#include "FileUtil.h"
#include "MessageBoxes.h"
#include "Rounding.h"
#include "uAnimEngine.h"
#include "uExportDialogKit.h"
#include "uExportSize.h"
#include "uOVProject.h"
#include "ui_FCreateAVI.h"

#include <QDesktopServices>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QUrl>

#include <array>
#include <strings.h>

namespace {

// Engine speed factors of the "Animation Speed" positions 0..12.
constexpr std::array<double, 13> SpeedFactors{0.3, 0.4, 0.5, 0.7, 0.8, 0.9, 1.0, 1.2, 1.5, 1.8, 2.0, 2.5, 3.0};

constexpr int kPreviewStartMs = 100;

const QString kBuildFailed = QStringLiteral(
    "Building video failed.\r\nError message: %1\r\n"
    "This error can be due to:\r\n"
    "- The resolution that you set is beyond the min and max resolution allowed by codec.\r\n"
    "- The codec that you choose is not compatible with the image format.\r\n"
    "Please try changing the resolution first, if the error still occurs use different codec.");

// fromLocalFile keeps characters such as # and % as part of the file name; parsed as a plain URL
// they would cut it short or be decoded.
bool OpenWithDesktop(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(DisplayPath(path)));
}

}  // namespace

// FClock is declared before both loops in the class, so it is set when their pacers take it; keep
// that order. An empty clock falls back to GetTickCount64. The preview's 33 ms hold until
// PreviewStep derives the interval from the frame rate.
TfmCreateAVI::TfmCreateAVI(QWidget* owner, TAnimEngine& engine, TUserFile settingsFile, TTickSource clock)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TfmCreateAVI>()),
      AnimEngine(engine),
      FSettingsFile(std::move(settingsFile)),
      FClock(clock ? std::move(clock) : TTickSource(GetTickCount64)),
      FPreview([this] { PreviewStep(); }, TFramePacer(FClock, 33)),
      FBuild([this] { BuildStep(); }, TFramePacer(FClock, 0)),
      FOpener(OpenWithDesktop) {
    ui->setupUi(this);
    SetUpSizeEdits(ui->Edit1, ui->Edit2);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setSingleShot(true);
    Timer1.setInterval(kPreviewStartMs);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(ui->Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(ui->RadioButton1, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton1Click(); });
    connect(ui->RadioButton2, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton2Click(); });
    connect(ui->RadioButton4, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton4Click(); });
    connect(ui->Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(ui->Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    connect(ui->cbProportional, &QCheckBox::toggled, this, [this] { cbProportionalClick(); });
}

TfmCreateAVI::~TfmCreateAVI() {
    // Closed without done() (the owner went first): the same way out.
    if (FShown && !FClosed) {
        FClosed = true;
        FormCloseQuery();
        FormClose();
    }
}

// Both arguments are brought into range first: a rate below 1 counts as 1, so the division cannot
// fail, and a position outside 0..12 takes the nearest end. At 25 frames per second and position
// 8, 30 / 25 x 100 x 1.5 gives 180. A lower rate gives a larger step per frame, which keeps the
// pace per second of video.
int32_t TfmCreateAVI::EngineSpeed(int32_t framesPerSecond, int position) {
    if (framesPerSecond < 1) framesPerSecond = 1;
    if (position < 0) position = 0;
    if (position >= int(SpeedFactors.size())) position = int(SpeedFactors.size()) - 1;
    return Round32(30.0 / framesPerSecond * 100 * SpeedFactors[size_t(position)]);
}

void TfmCreateAVI::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as after minimizing. FShown keeps
    // a second show from saving the dialog's own engine values over the studio's.
    if (!event->spontaneous() && !FShown) FormShow();
}

// close() and Escape end up here through QDialog::reject(). FClosed is set before the two steps so
// that FinishBuild stays silent and RunPreview refuses to restart; it also keeps the destructor
// from repeating them.
void TfmCreateAVI::done(int result) {
    if (FShown && !FClosed) {
        FClosed = true;
        FormCloseQuery();
        FormClose();
    }
    QDialog::done(result);
}

void TfmCreateAVI::FormShow() {
    FShown = true;
    FSavedTimeBased = AnimEngine.TimeBased();
    FSavedSpeed = AnimEngine.SpeedPercent();
    Config = std::make_unique<TGDConfig>(FSettingsFile);
    {
        // Unblocked, each setText would run Edit1Change or Edit2Change, and with proportional
        // sizes on, one edit could recompute the other before both stored numbers are in.
        const QSignalBlocker quiet1(ui->Edit1), quiet2(ui->Edit2);
        ui->Edit1->setText(QString::number(Config->GetWidth()));
        ui->Edit2->setText(QString::number(Config->GetHeight()));
    }
    QRadioButton* const sizes[] = {ui->RadioButton1, ui->RadioButton2, ui->RadioButton4};
    const int32_t sizeIdx = Config->GetSizeIdx();
    // A stored choice out of range selects no size: the user picks one
    // before a video can be made.
    QRadioButton* chosen = sizeIdx >= 0 && sizeIdx <= 2 ? sizes[sizeIdx] : nullptr;
    for (QRadioButton* r : sizes) {
        // Exclusive buttons cannot all be off: each is set on its own.
        const QSignalBlocker quiet(r);
        r->setAutoExclusive(false);
        r->setChecked(r == chosen);
        r->setAutoExclusive(true);
    }
    // The blocked buttons sent no signal, so the handler is called directly. RadioButton4Click
    // reads the edits, which is why they are filled earlier.
    if (chosen == ui->RadioButton1) RadioButton1Click();
    else if (chosen == ui->RadioButton2) RadioButton2Click();
    else if (chosen == ui->RadioButton4) RadioButton4Click();
    else ClearVideoSize();

    ui->tbSpeed->setValue(Config->GetWaterSpeed());
    ui->spFPS->setValue(Config->GetFPS());
    ui->spLength->setValue(Config->GetLength());
    ui->CheckBox2->setChecked(Config->GetWeather());
    ui->cbView->setChecked(Config->GetAutoView());
    {
        const QSignalBlocker quiet(ui->cbProportional);
        ui->cbProportional->setChecked(Config->GetProportional());
    }
    FillCodecList(Config->GetCodec());

    AnimEngine.SetTimeBased(false);
    Timer1.start();
}

// Codecs and the combo box are filled in the same order, and Button4Click relies on an index being
// valid in both. Codes are compared without regard to case; a stored code that is not listed
// leaves the first entry selected.
void TfmCreateAVI::FillCodecList(const std::string& storedCodec) {
    Codecs.clear();
    for (const std::string& entry : GetAVICompressorList()) {
        // Splits at the first '=', so "abcd=Codec x=1" gives the code "abcd" and the description
        // "Codec x=1". Without a '=' the whole entry is the code.
        const size_t eq = entry.find('=');
        Codecs.emplace_back(entry.substr(0, eq), eq == std::string::npos ? std::string() : entry.substr(eq + 1));
    }
    ui->cbbCodec->clear();
    int selected = 0;
    for (size_t i = 0; i < Codecs.size(); ++i) {
        ui->cbbCodec->addItem(QString::fromStdString(Codecs[i].second), QString::fromStdString(Codecs[i].first));
        if (selected == 0 && strcasecmp(Codecs[i].first.c_str(), storedCodec.c_str()) == 0) selected = int(i);
    }
    ui->cbbCodec->setCurrentIndex(Codecs.empty() ? -1 : selected);
}

// Halts whatever steps the engine, so that no late frame undoes what FormClose restores.
void TfmCreateAVI::FormCloseQuery() {
    Timer1.stop();
    StopPreview();
    // Closing while a video is being built cancels it first.
    if (Building()) FinishBuild(true);
}

// With FClosed set here, a later done() or destructor passes over FormClose, so StoreSettings is
// not reached.
void TfmCreateAVI::CancelForExit() {
    FClosed = true;
    FormCloseQuery();
}

void TfmCreateAVI::FormClose() {
    // The engine first, so that a settings file that cannot be written
    // leaves the studio's engine as it was.
    AnimEngine.Stop();
    AnimEngine.SetTimeBased(FSavedTimeBased);
    AnimEngine.SetSpeed(FSavedSpeed);
    // The destructor comes through here too, and an exception leaving it would end the program.
    try {
        StoreSettings();
    } catch (const std::exception& e) {
        MessageDlg(DisplayPath(e.what()), TDlgKind::Error, QMessageBox::Ok, this);
    }
    PreviewBitmap.SetSize(0, 0);
    Config.reset();
}

// The first setter that throws ends the run, and the values after it are not stored. The codec is
// not among them: Button4Click stores it when a build is requested.
void TfmCreateAVI::StoreSettings() {
    if (!Config) return;
    int64_t number = 0;
    // An empty size edit keeps the stored number.
    if (EditNumber(ui->Edit1, number)) Config->SetWidth(int32_t(number));
    if (EditNumber(ui->Edit2, number)) Config->SetHeight(int32_t(number));
    if (ui->RadioButton1->isChecked()) Config->SetSizeIdx(0);
    else if (ui->RadioButton2->isChecked()) Config->SetSizeIdx(1);
    else if (ui->RadioButton4->isChecked()) Config->SetSizeIdx(2);
    Config->SetWaterSpeed(ui->tbSpeed->value());
    Config->SetFPS(ui->spFPS->value());
    Config->SetLength(ui->spLength->value());
    Config->SetWeather(ui->CheckBox2->isChecked());
    Config->SetAutoView(ui->cbView->isChecked());
    Config->SetProportional(ui->cbProportional->isChecked());
}

void TfmCreateAVI::Button2Click() { close(); }

// Sizes

void TfmCreateAVI::SetVideoSize(int32_t width, int32_t height) {
    // Encoders want even sizes; the label shows the size as computed.
    FVideoWidth = width + (width & 1);
    // Adding the lowest bit rounds an odd side up and leaves an even one alone: 321x180 is written
    // as 322x180, while the label says 321x180.
    FVideoHeight = height + (height & 1);
    ui->lblImgSize->setText(QStringLiteral("Video Resolution : %1x%2").arg(width).arg(height));
}

void TfmCreateAVI::ClearVideoSize() {
    FVideoWidth = FVideoHeight = 0;
    ui->lblImgSize->clear();
}

bool TfmCreateAVI::SizeChosen() const {
    return ui->RadioButton1->isChecked() || ui->RadioButton2->isChecked() || ui->RadioButton4->isChecked();
}

// The typed numbers stay in the disabled edits, so RadioButton4Click can take them up again later.
void TfmCreateAVI::ApplyPreset(int32_t boxWidth, int32_t boxHeight) {
    const TExportSize s = FitToBox(AnimEngine.PictureWidth(), AnimEngine.PictureHeight(), boxWidth, boxHeight);
    SetVideoSize(s.Width, s.Height);
    EnableCustomSize(false);
}

void TfmCreateAVI::EnableCustomSize(bool on) {
    ui->Edit1->setEnabled(on);
    ui->Edit2->setEnabled(on);
    ui->cbProportional->setEnabled(on);
}

void TfmCreateAVI::RadioButton1Click() { ApplyPreset(320, 240); }

void TfmCreateAVI::RadioButton2Click() { ApplyPreset(640, 480); }

void TfmCreateAVI::RadioButton4Click() {
    EnableCustomSize(true);
    int64_t w = 0, h = 0;
    EditNumber(ui->Edit1, w);
    EditNumber(ui->Edit2, h);
    SetVideoSize(int32_t(w), int32_t(h));
}

// The edited field goes first, then the one that may follow it; picture sides and results are
// ordered to match, and Edit2Change reverses them. When EditedSide returns false the last size
// stays in force, a case CheckVideoSize has to catch.
void TfmCreateAVI::Edit1Change() {
    int64_t w = 0, h = 0;
    if (EditedSide(ui->Edit1, ui->Edit2, ui->cbProportional->isChecked(), AnimEngine.PictureHeight(),
                   AnimEngine.PictureWidth(), 0, {}, w, h))
        SetVideoSize(int32_t(w), int32_t(h));
}

void TfmCreateAVI::Edit2Change() {
    // An empty height waits for the number being typed, as the width does.
    int64_t w = 0, h = 0;
    if (EditedSide(ui->Edit2, ui->Edit1, ui->cbProportional->isChecked(), AnimEngine.PictureWidth(),
                   AnimEngine.PictureHeight(), 0, {}, h, w))
        SetVideoSize(int32_t(w), int32_t(h));
}

void TfmCreateAVI::cbProportionalClick() {
    if (ui->cbProportional->isChecked()) Edit1Change();
}

// Preview

int32_t TfmCreateAVI::FramesPerSecond() const { return ui->spFPS->value(); }

void TfmCreateAVI::UpdateSpeed() { AnimEngine.SetSpeed(EngineSpeed(FramesPerSecond(), ui->tbSpeed->value())); }

// CheckBox2 picks between two bitmaps of the engine and leaves its weather setting alone, so a
// tick acts on the next frame. The result refers to the engine's own pixels: callers stretch it
// into their bitmap before calling NextFrame.
const TBitmap32& TfmCreateAVI::SourceFrame() const {
    if (AnimEngine.WeatherOn() && AnimEngine.WeatherBitmap() && !ui->CheckBox2->isChecked())
        return *AnimEngine.WeatherBitmap();
    return AnimEngine.Output();
}

void TfmCreateAVI::Timer1Timer() { RunPreview(); }

// Often called after a message box, whose event loop can let CancelForExit run; the FClosed test
// then keeps the preview off.
void TfmCreateAVI::RunPreview() {
    if (FClosed || Building()) return;
    PreviewBitmap.SetSize(ui->imgPreview->width(), ui->imgPreview->height());
    ui->imgPreview->SetFrame(&PreviewBitmap);
    FPreview.Start();
}

void TfmCreateAVI::PreviewStep() {
    if (PreviewBitmap.Width() != ui->imgPreview->width() || PreviewBitmap.Height() != ui->imgPreview->height()) {
        PreviewBitmap.SetSize(ui->imgPreview->width(), ui->imgPreview->height());
        ui->imgPreview->SetFrame(&PreviewBitmap);
    }
    SourceFrame().StretchNearestTo(PreviewBitmap, PreviewBitmap.BoundsRect());
    ui->imgPreview->update();
    AnimEngine.NextFrame();
    // Whole milliseconds: 30 frames per second give 33. The rate is a divisor, so the spin box
    // must not allow 0.
    FPreview.Pacer().SetIntervalMs(1000 / FramesPerSecond());
    UpdateSpeed();
}

void TfmCreateAVI::StopPreview() {
    if (!FPreview.Running()) return;
    FPreview.Stop();
    AnimEngine.Stop();
}

// Build

bool TfmCreateAVI::CheckVideoSize() {
    if (!SizeChosen()) {
        MessageDlg(QStringLiteral("Please choose a size for the video."), TDlgKind::Information, QMessageBox::Ok, this);
        return false;
    }
    int64_t w = FVideoWidth, h = FVideoHeight, typed = 0;
    // Emptying a custom edit leaves the previous size in FVideoWidth and FVideoHeight, so the
    // edits are read again. If either holds no number, the size becomes 0x0 and is refused.
    if (ui->RadioButton4->isChecked() && !(EditNumber(ui->Edit1, typed) && EditNumber(ui->Edit2, typed))) w = h = 0;
    const std::string problem = ExportSizeProblem("video", w, h);
    if (problem.empty()) return true;
    MessageDlg(QString::fromStdString(problem), TDlgKind::Information, QMessageBox::Ok, this);
    return false;
}

void TfmCreateAVI::Button4Click() {
    // A pending Timer1 would fire inside the file dialog's event loop and start the preview behind
    // it. From here on, each exit without a build has to call RunPreview, or the picture stands
    // still.
    Timer1.stop();
    StopPreview();
    if (!CheckVideoSize()) {
        RunPreview();
        return;
    }
    const std::string path = ChooseExportTarget(this, QStringLiteral("SaveDialog1"), QStringLiteral("AVI Files (*.avi)"),
                                                QStringLiteral("avi"));
    if (path.empty()) {
        RunPreview();
        return;
    }
    const int index = ui->cbbCodec->currentIndex();
    const std::string codec = index >= 0 && index < int(Codecs.size()) ? Codecs[size_t(index)].first : "DIB";
    try {
        // Stored before the overwrite question, so the choice is kept even if the user declines.
        Config->SetCodec(codec);
    } catch (const std::exception& e) {
        MessageDlg(DisplayPath(e.what()), TDlgKind::Error, QMessageBox::Ok, this);
        RunPreview();
        return;
    }
    if (!ConfirmOverwrite(this, path)) {
        RunPreview();
        return;
    }
    StartBuild(path, codec);
}

void TfmCreateAVI::StartBuild(const std::string& path, const std::string& codec) {
    FTarget = path;
    FResult = AVIERR_OK;
    FCount = 0;
    // Exceptions and error codes from Open both end up in FResult, so one cleanup below serves
    // either failure.
    try {
        FFrame.SetSize(FVideoWidth, FVideoHeight);
        UpdateSpeed();
        AnimEngine.Start();
        for (int i = 0; i < 3; ++i) AnimEngine.NextFrame();
        TAVIWriterOptions options = StudioVideoOptions(FVideoWidth, FVideoHeight, FramesPerSecond(), codec);
        FCompressor = std::make_unique<TAVICompressor>();
        FResult = FCompressor->Open(path, options);
    } catch (const std::exception&) {
        FResult = AVIERR_INTERNAL;  // a failure while preparing is no success
    }
    if (FResult != AVIERR_OK) {
        FCompressor.reset();
        FFrame.SetSize(0, 0);
        AnimEngine.Stop();
        ShowBuildError(FResult);
        RunPreview();
        return;
    }
    // Taken once: 10 seconds at 25 frames per second give 250, and later changes to the spin boxes
    // do not move the end.
    FTotal = int64_t(ui->spLength->value()) * FramesPerSecond();
    FProgress = new TfmAVIProgress(this, FClock);
    FProgress->setWindowTitle(QStringLiteral("Build Video"));
    FProgress->FileName = path;
    FProgress->show();
    FProgress->Begin(int(FTotal), 0);
    // A second click during the build would replace the running FCompressor and FProgress.
    ui->Button4->setEnabled(false);
    ui->Button2->setEnabled(false);
    FBuild.Start();
}

void TfmCreateAVI::BuildStep() {
    // FProgress is a QPointer and turns null if the window is deleted elsewhere; that counts as a
    // cancel.
    if (!FProgress || FProgress->Cancelled()) {
        FinishBuild(true);
        return;
    }
    // No exception may escape into the Qt event loop. EAVIError brings its own code, other
    // exceptions become AVIERR_INTERNAL, and the test at the end stops the build.
    try {
        SourceFrame().StretchSmoothTo(FFrame, FFrame.BoundsRect());
        AnimEngine.NextFrame();
        UpdateSpeed();
        ++FCount;
        FCompressor->AddFrame(FFrame);
    } catch (const EAVIError& e) {
        FResult = e.Code();
    } catch (const std::exception&) {
        FResult = AVIERR_INTERNAL;
    }
    FProgress->SetPosition(int(FCount));
    if (FCount > FTotal || FResult != AVIERR_OK) FinishBuild(false);
}

void TfmCreateAVI::FinishBuild(bool cancelled) {
    // Stopped first: RunPreview below needs Building() to be false, and the message boxes run an
    // event loop in which another BuildStep would find no compressor.
    FBuild.Stop();
    if (cancelled || FResult != AVIERR_OK)
        FCompressor->Abandon();
    else
        FResult = FCompressor->Close();
    FCompressor.reset();
    FFrame.SetSize(0, 0);
    if (FProgress) {
        FProgress->hide();
        FProgress->deleteLater();
    }
    FProgress = nullptr;
    ui->Button4->setEnabled(true);
    ui->Button2->setEnabled(true);
    AnimEngine.Stop();
    if (FClosed) return;  // the dialog is closing: nothing more to say
    if (FResult == AVIERR_OK) {
        if (cancelled) {
            MessageDlg(QStringLiteral("AVI creation process cancelled."), TDlgKind::Information, QMessageBox::Ok, this);
        } else {
            MessageDlg(QStringLiteral("File ") + DisplayPath(ExtractFileName(FTarget)) +
                           QStringLiteral(" has been successfully created."),
                       TDlgKind::Information, QMessageBox::Ok, this);
            // The file is complete here, since Close() has already run; an empty FOpener is passed
            // over.
            if (ui->cbView->isChecked() && FOpener && !FOpener(FTarget))
                MessageDlg(QStringLiteral("The video %1 could not be opened.").arg(DisplayPath(FTarget)),
                           TDlgKind::Error, QMessageBox::Ok, this);
        }
    }
    ShowBuildError(FResult);
    RunPreview();
}

void TfmCreateAVI::ShowBuildError(int32_t code) {
    const std::string text = AVIErrorText(code);
    if (text.empty()) return;
    MessageDlg(kBuildFailed.arg(QString::fromStdString(text)), TDlgKind::Error, QMessageBox::Ok, this);
}

// A WeatherType of 0 leaves the overlay off, and CheckBox2 then makes no difference to the frames.
// By the time exec() returns, done() has given the engine its timing and speed back.
void ShowCreateAVI(QWidget* owner, TAnimEngine& engine, TProject& project, const TUserFile& settingsFile) {
    engine.Start();
    engine.SetWeather(project.WeatherParam.WeatherType > 0);
    TfmCreateAVI dialog(owner, engine, settingsFile);
    dialog.exec();
}
