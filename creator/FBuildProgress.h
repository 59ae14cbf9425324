// The small window a screensaver build shows while it runs: "Building
// Sea.scr" over a progress bar, in a blue frame without a title bar. It is
// shown without being modal while the build runs on the main thread; each
// step of the build moves the bar on and repaints the window at once, so no
// other handler runs in the middle of a build.
#pragma once

#include "uBuildSaver.h"

#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;

namespace Ui {
class TfmBuildProgress;
}

class TfmBuildProgress : public QDialog {
    Q_OBJECT
public:
    explicit TfmBuildProgress(QWidget* owner = nullptr);
    ~TfmBuildProgress() override;

    QLabel* lblInfo() const;
    QProgressBar* Progress() const;

    // One step done: the bar moves on by one and the window is repainted
    // now, without waiting for the event loop.
    void StepIt();
    // The callback for BuildSaverFile: StepIt on this window.
    TBuildProgress ProgressCallback();

private:
    std::unique_ptr<Ui::TfmBuildProgress> ui;
};
