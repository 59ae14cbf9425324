#include "FConfig.h"

#include "Errors.h"

#include "ui_FConfig.h"

#include "BitmapImage.h"
#include "EngineStart.h"
#include "FileUtil.h"
#include "FrameWidget.h"
#include "IniFile.h"
#include "MessageBoxes.h"
#include "ProjectLoad.h"
#include "RillSaverSettings.h"
#include "SimpleSound.h"
#include "uAnimEngine.h"
#include "uCommonConst.h"
#include "uOVProject.h"
#include "WindowCaption.h"

#include <QMetaObject>
#include <cstdio>
#include <exception>

TfmCOnfig::TfmCOnfig(TRillSaverOptions options, QWidget* parent)
    : QDialog(parent), FOptions(std::move(options)), ui(std::make_unique<Ui::TfmCOnfig>()),
      FPacer(FOptions.Clock, 32) {
    ui->setupUi(this);
    pnlLeft = ui->pnlLeft;
    imgPreview = ui->imgPreview;
    lblTitle = ui->lblTitle;
    lblDesc = ui->lblDesc;
    tbSpeed = ui->tbSpeed;
    SpeedButton1 = ui->SpeedButton1;
    cbStretch = ui->cbStretch;
    cbProportional = ui->cbProportional;
    cbSound = ui->cbSound;
    CheckBox1 = ui->CheckBox1;
    OK = ui->OK;
    Button1 = ui->Button1;
    setFixedSize(397, 322);

    tmrAnim.setInterval(1);
    tmrAnim.setTimerType(Qt::PreciseTimer);

    // Value changes fire these whether the user or the code makes them,
    // as the dialog's set-up relies on.
    connect(tbSpeed, &QSlider::valueChanged, this, [this] { tbSpeedChange(); });
    connect(cbStretch, &QCheckBox::toggled, this, [this] { cbStretchClick(); });
    connect(cbProportional, &QCheckBox::toggled, this, [this] { cbStretchClick(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(cbSound, &QCheckBox::toggled, this, [this] { cbSoundClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(OK, &QPushButton::clicked, this, [this] { MyButton21Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(&tmrAnim, &QTimer::timeout, this, [this] { tmrAnimTimer(); });
}

TfmCOnfig::~TfmCOnfig() {
    tmrAnim.stop();
    StopSoundPreview();
    // FPayload deletes whatever is still unpacked.
}

void TfmCOnfig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (FShown) return;
    FShown = true;
    FormShow();
}

void TfmCOnfig::Fail(const QString& message) {
    if (TerminateRequested) return;  // the first failure is the one to tell
    TerminateRequested = true;
    // Shown once the event loop runs, then the program ends.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            MessageDlg(message, TDlgKind::Error, QMessageBox::Ok, this);
            emit Terminate();
        },
        Qt::QueuedConnection);
}

void TfmCOnfig::FormShow() {
    FSettingUp = true;
    // 1. Preview buffer of the picture box's size, engine.
    PreviewBuffer.SetSize(imgPreview->width(), imgPreview->height());
    Engine = std::make_unique<TAnimEngine>(FOptions.Clock);

    // 2. Settings.
    SettingsFile = RillSaverSettingsFile(FOptions.StartedAs);
    const TRillSaverSettings s = ReadRillSaverSettings(TIniFile(SettingsFile.ToRead()));
    cbStretch->setChecked(s.Stretch);
    cbProportional->setChecked(s.Proportional);
    cbSound->setChecked(s.Sound);
    cbProportional->setEnabled(cbStretch->isChecked());

    // 3. The project record and the first sound record, unpacked.
    try {
        FPayload.Find(FOptions.ProgramFile.empty() ? ExecutablePath() : FOptions.ProgramFile);
        std::vector<TPayloadRecordName> names{{"~OVTemp", ".OVP"}};
        if (FPayload.Count() >= 2) names.push_back({"~OVTemp", ".wav"});
        FPayload.Extract(names);
        // A folder that cannot take the files (full, read-only) is said as
        // such, with the file and the system's reason, not as a damaged one.
        if (!FPayload.WriteProblem().empty()) throw EInOutError(FPayload.WriteProblem());
    } catch (const std::exception& e) {
        Fail(QStringLiteral("Unable to extract datafile.\n") + QString::fromLocal8Bit(e.what()));
    }

    // 4. The project.
    Project = std::make_unique<TProject>();
    const std::string projectFile = FPayload.PathOf(0);
    if (projectFile.empty() || !LoadProjectFile(*Project, projectFile)) Fail(QStringLiteral("Data file corrupted."));

    // 5. Title and description.
    lblTitle->setText(CaptionText(FromStored(Project->Title)));
    lblDesc->setText(FromStored(Project->Description));

    // 6. The still picture over the whole picture box.
    if (!Project->Picture.Empty() && !PreviewBuffer.Empty())
        Project->Picture.StretchNearestTo(PreviewBuffer, PreviewBuffer.BoundsRect());
    imgPreview->ShowFrame(&PreviewBuffer);

    // 7. The speed: the track bar position whose table entry it is. A value
    // not in the table leaves the track bar where it is and is kept as it
    // is unless the user moves the track bar.
    FStoredSpeed = s.Speed;
    FStoredSpeedInTable = false;
    for (int p = 0; p < int(SpeedTable.size()); ++p) {
        if (SpeedTable[size_t(p)] != s.Speed) continue;
        tbSpeed->setValue(p);
        FStoredSpeedInTable = true;
    }

    // 8. The project stays in memory; its file goes.
    FPayload.DeleteRecord(0);
    SoundTempFile = FPayload.PathOf(1);
    FSettingUp = false;
}

void TfmCOnfig::tbSpeedChange() {
    if (!FSettingUp) FSpeedTouched = true;
    CheckBox1->setChecked(false);
    SetAutoPreview(false);
    if (Project) Project->SetSpeed(SpeedTable[size_t(tbSpeed->value())]);
}

void TfmCOnfig::SpeedButton6Click() { tbSpeed->setValue(10); }

void TfmCOnfig::cbStretchClick() {
    pnlLeft->setFocus();
    cbProportional->setEnabled(cbStretch->isChecked());
}

void TfmCOnfig::CheckBox1Click() { SetAutoPreview(CheckBox1->isChecked()); }

void TfmCOnfig::cbSoundClick() {
    if (!CheckBox1->isChecked()) return;
    if (cbSound->isChecked())
        StartSoundPreview();
    else
        StopSoundPreview();
}

void TfmCOnfig::StartSoundPreview() {
    StopSoundPreview();
    if (!SoundTempFile.empty() && FileExists(SoundTempFile)) FSoundPlaying = PlaySimpleSound(SoundTempFile, true);
}

void TfmCOnfig::StopSoundPreview() {
    if (!FSoundPlaying) return;
    StopSimpleSound();
    FSoundPlaying = false;
}

void TfmCOnfig::SetAutoPreview(bool on) {
    if (!on) {
        tmrAnim.stop();
        // The sound preview plays only while the picture does.
        StopSoundPreview();
        return;
    }
    // Restarts from the still picture at the speed chosen now.
    if (Engine && Project && Project->Loaded) StartEngine(*Engine, *Project);
    tmrAnim.stop();
    tmrAnim.start();
}

void TfmCOnfig::tmrAnimTimer() {
    if (!Engine || !Project || !Project->Loaded || PreviewBuffer.Empty()) return;
    // The timer fires whenever the dialog is idle; a frame runs no sooner
    // than 32 ms after the previous one started.
    if (FPacer.RemainingWait() > 0) return;
    FPacer.MarkFrameEnd();
    try {
        Engine->NextFrame();
        Engine->GetOutput().StretchNearestTo(PreviewBuffer, PreviewBuffer.BoundsRect());
        imgPreview->ShowFrame(&PreviewBuffer);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "RillSaver preview: %s\n", e.what());
        CheckBox1->setChecked(false);
        SetAutoPreview(false);
    }
}

void TfmCOnfig::MyButton21Click() {
    CheckBox1->setChecked(false);
    SetAutoPreview(false);
    TRillSaverSettings s;
    s.Speed = !FStoredSpeedInTable && !FSpeedTouched ? FStoredSpeed : SpeedTable[size_t(tbSpeed->value())];
    s.Stretch = cbStretch->isChecked();
    s.Proportional = cbProportional->isChecked();
    s.Sound = cbSound->isChecked();
    try {
        TIniFile ini(SettingsFile.ToWrite());
        WriteRillSaverSettings(ini, s);
    } catch (const std::exception& e) {
        // The dialog stays open: nothing was saved as if it had been.
        MessageDlg(QStringLiteral("The settings could not be saved.\n") + QString::fromLocal8Bit(e.what()),
                   TDlgKind::Error, QMessageBox::Ok, this);
        return;
    }
    accept();
}

void TfmCOnfig::btnCancelClick() {
    SetAutoPreview(false);
    CheckBox1->setChecked(false);
    reject();
}

void TfmCOnfig::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TfmCOnfig::FormClose() {
    if (FClosed) return;
    FClosed = true;
    try {
        FPayload.DeleteAll();
        CheckBox1->setChecked(false);
        SetAutoPreview(false);
        imgPreview->SetFrame(nullptr);
        Engine.reset();
        Project.reset();
        PreviewBuffer.SetSize(0, 0);
    } catch (...) {
        // Errors while closing are ignored.
    }
}
