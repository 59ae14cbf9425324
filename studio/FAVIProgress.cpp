#include "FAVIProgress.h"

#include "uExportDialogKit.h"
#include "ui_FAVIProgress.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QStyle>

TfmAVIProgress::TfmAVIProgress(QWidget* owner, TTickSource clock)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TfmAVIProgress>()),
      FClock(clock ? std::move(clock) : TTickSource(GetTickCount64)) {
    ui->setupUi(this);
    setModal(false);
    ui->img1->setPixmap(style()->standardIcon(QStyle::SP_MediaPlay).pixmap(32, 32));
    ui->img2->setPixmap(style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(32, 32));
    tmr1.setParent(this);
    tmr1.setObjectName(QStringLiteral("tmr1"));
    tmr1.setInterval(1000);
    connect(&tmr1, &QTimer::timeout, this, [this] { tmr1Timer(); });
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

TfmAVIProgress::~TfmAVIProgress() = default;

void TfmAVIProgress::Begin(int maximum, int position) {
    ui->ProgressBar->setRange(0, maximum > 0 ? maximum : 1);
    ui->ProgressBar->setValue(position);
    FStartPosition = position;
}

void TfmAVIProgress::SetPosition(int position) { ui->ProgressBar->setValue(position); }

int TfmAVIProgress::Position() const { return ui->ProgressBar->value(); }

int TfmAVIProgress::Maximum() const { return ui->ProgressBar->maximum(); }

QString TfmAVIProgress::FormatDuration(int64_t ms) {
    if (ms < 0) ms = 0;
    const int64_t s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

void TfmAVIProgress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

// Hidden, the window is done: the export is over and its result message
// may be up, which the window must never cover again.
void TfmAVIProgress::hideEvent(QHideEvent* event) {
    tmr1.stop();
    QDialog::hideEvent(event);
}

void TfmAVIProgress::closeEvent(QCloseEvent* event) {
    // The export removes the window after its current frame.
    btnCancelClick();
    event->ignore();
}

void TfmAVIProgress::reject() { btnCancelClick(); }

void TfmAVIProgress::FormShow() {
    // A window captioned "Build AVI" shows the first picture, any other
    // (the video's "Build Video", the GIF's "Build GIF") the second.
    const bool avi = windowTitle() == QLatin1String("Build AVI");
    ui->img1->setVisible(avi);
    ui->img2->setVisible(!avi);
    ShowFileName();
    StartTime = FClock();
    FCancelled = false;
    ui->lblElapsed->setText(FormatDuration(0));
    ui->lblEstTime->setText(QStringLiteral("--:--:--"));
    tmr1.start();
}

void TfmAVIProgress::ShowFileName() {
    const QString path = DisplayPath(FileName);
    ui->lblFile->setToolTip(path);
    ui->lblFile->setText(ui->lblFile->fontMetrics().elidedText(path, Qt::ElideMiddle, ui->lblFile->minimumWidth()));
}

// Every second while the window shows: brought to the front, the times
// brought up to date.
void TfmAVIProgress::tmr1Timer() {
    if (FCancelled || !isVisible()) return;
    raise();
    const int64_t elapsed = FClock() - StartTime;
    ui->lblElapsed->setText(FormatDuration(elapsed));
    const int position = Position();
    if (position > FStartPosition && position > 0)
        ui->lblEstTime->setText(FormatDuration(int64_t(double(Maximum()) * double(elapsed) / double(position))));
    else
        ui->lblEstTime->setText(QStringLiteral("--:--:--"));
}

void TfmAVIProgress::btnCancelClick() { FCancelled = true; }
