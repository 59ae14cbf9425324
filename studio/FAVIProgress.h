// The progress window of the studio's exports (video and animated GIF): the
// file being built, the time it has taken, an estimate of the whole run, a
// progress bar and Cancel. It is modeless: the export runs one frame per
// pass of the event loop and reads Cancelled() after each frame.
//
// Closing the window in any way (Cancel, Escape, the window's close) asks
// the export to stop; the window stays until the export that owns it has
// finished its frame and hides it, before any result message shows. Once
// hidden it never shows again.
#pragma once

#include "Tick.h"

#include <QDialog>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>

namespace Ui {
class TfmAVIProgress;
}

class TfmAVIProgress : public QDialog {
    Q_OBJECT
public:
    // clock: the milliseconds the elapsed time is measured in.
    explicit TfmAVIProgress(QWidget* owner, TTickSource clock = GetTickCount64);
    ~TfmAVIProgress() override;

    // The file being built, shown once the window shows.
    std::string FileName;

    // The bar's maximum and position. The estimate needs a frame written: it
    // shows "--:--:--" until the position has moved past the one given here.
    void Begin(int maximum, int position);
    void SetPosition(int position);
    int Position() const;
    int Maximum() const;

    bool Cancelled() const { return FCancelled; }

    // "hh:mm:ss" of a duration in milliseconds (hours may pass 99).
    static QString FormatDuration(int64_t ms);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void FormShow();
    void tmr1Timer();
    void btnCancelClick();
    void ShowFileName();

    std::unique_ptr<Ui::TfmAVIProgress> ui;
    TTickSource FClock;
    QTimer tmr1;
    int64_t StartTime = 0;
    int FStartPosition = 0;
    bool FCancelled = false;
};
