// The configuration dialog of a built standalone screensaver: the project's
// title, description and picture, the animation speed, the Stretch,
// Proportional and Sound options, and a live preview of the project in its
// picture box. OK stores the choices in the settings file the saver window
// reads; Cancel leaves it untouched.
#pragma once

#include "FramePacer.h"
#include "PayloadFiles.h"
#include "RillSaverOptions.h"
#include "TBitmap32.h"
#include "UserFiles.h"

#include <QDialog>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class TAnimEngine;
class TFrameWidget;
class TProject;

namespace Ui {
class TfmCOnfig;
}

class TfmCOnfig : public QDialog {
    Q_OBJECT
public:
    explicit TfmCOnfig(TRillSaverOptions options, QWidget* parent = nullptr);
    ~TfmCOnfig() override;

    // Handlers.
    void FormShow();
    void FormClose();
    void FormPaint() {}
    void tbSpeedChange();
    void SpeedButton6Click();
    void cbStretchClick();
    void CheckBox1Click();
    void cbSoundClick();
    void tmrAnimTimer();
    void MyButton21Click();
    void btnCancelClick();
    void SetAutoPreview(bool on);

    void done(int result) override;

    // Controls.
    QFrame* pnlLeft = nullptr;
    TFrameWidget* imgPreview = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblDesc = nullptr;
    QSlider* tbSpeed = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QCheckBox* cbStretch = nullptr;
    QCheckBox* cbProportional = nullptr;
    QCheckBox* cbSound = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Button1 = nullptr;
    QTimer tmrAnim;

    std::unique_ptr<TProject> Project;
    std::unique_ptr<TAnimEngine> Engine;
    std::string SoundTempFile;  // the payload's first sound, unpacked ("" none)
    TBitmap32 PreviewBuffer;
    TUserFile SettingsFile{std::string()};  // the settings file, found at show time

    // Set when the payload cannot be unpacked or read: the message is shown
    // and Terminate() is emitted once the event loop runs.
    bool TerminateRequested = false;
    bool SoundPreviewPlaying() const { return FSoundPlaying; }

signals:
    void Terminate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fail(const QString& message);
    void StartSoundPreview();
    void StopSoundPreview();

    TRillSaverOptions FOptions;
    std::unique_ptr<Ui::TfmCOnfig> ui;
    TPayloadFiles FPayload;
    TFramePacer FPacer;
    int32_t FStoredSpeed = 100;
    bool FStoredSpeedInTable = true;
    bool FSpeedTouched = false;
    bool FSettingUp = false;
    bool FShown = false;
    bool FClosed = false;
    bool FSoundPlaying = false;
};
