// The previews: the auto preview, which animates the project inside the
// worksheet while the user keeps working, and the full-screen preview of a
// copy of the project in the player's window.
//
// The auto preview is one loop on the event loop: each pass steps the
// engine and redraws the part of the worksheet the step changed (all of
// it after any other change), with no frame cap (the engine's
// time-based stepping keeps the waves' speed right at any frame rate), and
// input and paint events run between passes. Its handlers return at once;
// starting it while it runs starts the same loop again, and stopping it
// ends it before its next pass. While a modal window is up (a message, a
// file dialog, the about box) the loop takes no step: the project stays as
// the dialog sees it, and nothing runs under the dialog.
#include "FMain.h"

#include "Errors.h"
#include "FScrSvr.h"
#include "FWorkSheet.h"
#include "FileUtil.h"
#include "FrameLoop.h"
#include "Tick.h"
#include "uOVProject.h"

#include <QAction>
#include <QApplication>
#include <QStatusBar>

namespace {

// How often a loop that waits for a modal window looks again.
constexpr int kModalPollMs = 50;

// The full-screen preview's modes, by the Tag of the View menu's items.
struct TFullScreenMode {
    bool Stretch;
    bool Proportional;
};

TFullScreenMode FullScreenMode(int tag) {
    switch (tag) {
        case 2: return {true, true};    // "Stretch - Keep Aspect Ratio"
        case 3: return {false, false};  // "Original Size"
        default: return {true, false};  // "Stretch - Full Screen"
    }
}

}  // namespace

void TfmStudio::ConnectPreviewCommands() {
    Handle(tbAuto, [this] { cbPreviewClick(); });
    Handle(TBXItem7, [this] { TBXItem7Click(); });
    Handle(FullPreview1, [this] { FullPreview1Click(); });
    for (QAction* item : mnuFullPreview) Handle(item, [this, item] { TBXItem8Click(item->data().toInt()); });
}

// ------------------------------------------------------------ auto preview

void TfmStudio::cbPreviewClick() {
    if (FFullPreviewShown) {  // nothing changes under the full-screen preview
        tbAuto->setChecked(!tbAuto->isChecked());
        return;
    }
    const bool on = tbAuto->isChecked();
    TBXItem7->setChecked(on);
    fmWorksheet->SetPreviewMode(on);
    SetAutoPreview(on);
    statusBar()->setFocus();
}

// The menu item flips the toolbar button, whose handler does the rest.
void TfmStudio::TBXItem7Click() {
    if (FFullPreviewShown) {
        TBXItem7->setChecked(tbAuto->isChecked());
        return;
    }
    tbAuto->setChecked(!tbAuto->isChecked());
    cbPreviewClick();
}

void TfmStudio::SetAutoPreview(bool on) {
    if (on) {
        RunAutoPreview();
        return;
    }
    PreviewStopped = true;
    if (FPreviewLoop && FPreviewLoop->Running()) {
        FPreviewLoop->Stop();
        Engine.Stop();
    }
    // The weather bitmap goes with the next overlay change; the worksheet
    // keeps a frame that lives as long as the engine.
    fmWorksheet->SetPreviewFrame(Engine.Output());
    fmWorksheet->Redraw();
}

void TfmStudio::RunAutoPreview() {
    if (!FProjectShown) {
        StopAutoPreview();
        return;
    }
    Engine.SetWeather(false);
    Engine.Start();
    Engine.SetSpeed(100);
    if (Project.WeatherParam.WeatherType > 0) {
        Engine.SetWeather(true);
        fmWorksheet->SetPreviewFrame(*Engine.WeatherBitmap());
    } else {
        Engine.SetWeather(false);
        fmWorksheet->SetPreviewFrame(Engine.Output());
    }
    PreviewStopped = false;
    if (!FPreviewLoop)
        FPreviewLoop = std::make_unique<TFrameLoop>([this] { AutoPreviewPass(); }, TFramePacer(GetTickCount64, 0));
    FPreviewLoop->Start();
}

bool TfmStudio::AutoPreviewRunning() const { return FPreviewLoop && FPreviewLoop->Running() && !PreviewStopped; }

void TfmStudio::AutoPreviewPass() {
    // Closing the window sets the stop flag only.
    if (PreviewStopped || !FProjectShown) {
        FPreviewLoop->Stop();
        Engine.Stop();
        return;
    }
    if (QApplication::activeModalWidget()) {
        FPreviewLoop->Pacer().SetIntervalMs(kModalPollMs);
        return;
    }
    FPreviewLoop->Pacer().SetIntervalMs(0);
    RunGuarded([this] {
        try {
            Engine.NextFrame();
            // Only what the step changed is composed and painted again;
            // the worksheet redraws all when anything else changed.
            fmWorksheet->RedrawPreviewRect(Engine.ChangedRect());
        } catch (...) {
            StopAutoPreview();  // a frame that fails would fail at every pass
            throw;
        }
    });
}

void TfmStudio::StopAutoPreview() {
    fmWorksheet->SetPreviewMode(false);
    SetAutoPreview(false);
    TBXItem7->setChecked(false);
    tbAuto->setChecked(false);
}

// ------------------------------------------------------------ full screen

void TfmStudio::FullPreview1Click() { TBXItem8Click(Stretch2->isChecked() ? 2 : OriginalSize1->isChecked() ? 3 : 1); }

// The player's window works on a copy read back from a file of the project,
// so its fitting to the screen never reaches the studio's project. The file
// lives in the private temporary folder under a name of its own while the
// window is open.
void TfmStudio::TBXItem8Click(int tag) {
    if (FFullPreviewShown || !FProjectShown) return;
    const TFullScreenMode mode = FullScreenMode(tag);
    const bool autoView = tbAuto->isChecked();
    fmWorksheet->SetPreviewMode(false);
    SetAutoPreview(false);
    FFullPreviewShown = true;
    // The auto preview resumes when it was on, also after a failure, so
    // that the check marks keep telling the truth.
    const auto resume = [this, autoView] {
        FFullPreviewShown = false;
        fmWorksheet->SetPreviewMode(autoView);
        SetAutoPreview(autoView);
    };
    try {
        const TTempFile file = CreatePrivateTempFile("~OVPreview", ".OVP");
        Project.SaveToFile(file.Path());
        TProject copy;
        if (!copy.LoadFromFile(file.Path())) throw EOrvaneError("Unable to show the preview.\r\n" + copy.LoadError());
        PreviewProject(copy, mode.Stretch, mode.Proportional);
    } catch (...) {
        resume();
        throw;
    }
    resume();
}
