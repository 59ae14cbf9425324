#include "FBuildProgress.h"

#include "ui_FBuildProgress.h"

TfmBuildProgress::TfmBuildProgress(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::TfmBuildProgress>()) {
    ui->setupUi(this);
}

TfmBuildProgress::~TfmBuildProgress() = default;

QLabel* TfmBuildProgress::lblInfo() const { return ui->lblInfo; }

QProgressBar* TfmBuildProgress::Progress() const { return ui->Progress; }

void TfmBuildProgress::StepIt() {
    ui->Progress->setValue(ui->Progress->value() + 1);
    // repaint paints here and now; processing events instead would let
    // clicks and timers of other windows run inside the build.
    repaint();
}

TBuildProgress TfmBuildProgress::ProgressCallback() {
    return [this] { StepIt(); };
}
