// The player window's transitions: from the picture last shown to the newly
// loaded one, which keeps moving meanwhile. The run itself (first step
// timed, then as many steps as fit the transition time at that pace, each
// redrawn from the saved old picture) is the playback library's; the window
// sets it up, shows its steps and pumps it.
//
// The steps after the first run one per event-loop pass (a zero timer), so
// events are handled between them without a nested event loop; the window
// is busy until the last step and its input handlers do nothing meanwhile.
#include "FScrSvr.h"

#include "FrameLoop.h"
#include "ProjectFit.h"
#include "TransitionList.h"
#include "TransitionRun.h"
#include "uAnimEngine.h"
#include "uConfig.h"

void TfmScrSvr::LoadTransitionSettings() {
    FTransitionTime = FConfig->GetTransitionTime();
    FTransitionList = TransitionListOf(FConfig->GetTransitionEffects());
}

int TfmScrSvr::CurrentEffect() const { return FTransition ? FTransition->Effect() : 0; }

bool TfmScrSvr::PlayTransition(int32_t transitionTime) {
    FBusy = true;
    try {
        const TBitmap32& output = FEngine->GetOutput();
        const TScreenSize screen = ScreenSize();
        const TScreenSize size = FScreen.TransitionSize(screen, {output.Width(), output.Height()});
        TFramePlace place;
        if (!FDirectX) place = FramePlace(screen, {output.Width(), output.Height()}, FStretch, FProportional);
        const int effect = PickTransition(FTransitionList, FRandomGen);
        // The new picture keeps moving. An engine output that covers the
        // transition's picture exactly is the new picture itself; else it is
        // placed on a black picture of the transition's size.
        const bool covers = place.X == 0 && place.Y == 0 && output.Width() == size.Width && output.Height() == size.Height;
        TTransitionRun::TDrawNew drawNew = [this](TBitmap32&) { FEngine->NextFrame(); };
        if (!covers)
            drawNew = [this, place](TBitmap32& newPicture) {
                FEngine->NextFrame();
                FEngine->GetOutput().DrawTo(newPicture, place.X, place.Y);
            };
        // The old picture is what the window shows, handed over (no copy
        // when the window holds it at the transition's size).
        auto run = std::make_unique<TTransitionRun>(
            effect, NextSeed(), FScreen.TakeShown(size), std::move(drawNew),
            [this](const TBitmap32& work, int32_t step, int32_t progress) {
                ShowGraphic(0, 0, work);
                if (FServices.OnTransitionStep) FServices.OnTransitionStep(step, progress);
            },
            covers ? &output : nullptr);
        FTransition = std::move(run);
        if (!FTransition->Begin(transitionTime, FServices.Clock, 1)) {
            // The first step stays on the screen.
            FScreen.Keep(FTransition->Work());
            FTransition.reset();
            FBusy = false;
            return false;
        }
    } catch (...) {
        // The first step may be on the screen.
        if (FTransition)
            FScreen.Keep(FTransition->Work());
        else
            FScreen.Hold();
        FTransition.reset();
        FBusy = false;
        throw;
    }
    // The frame loop waits until the last step is shown.
    FFrameLoop->Stop();
    FTransitionPump.Start();
    return true;
}

bool TfmScrSvr::NextTransitionStep() {
    if (!FTransition || FClosed) return false;
    TCloseGuard::TWork work(FWork);
    return FTransition->Next();
}

void TfmScrSvr::EndTransition(bool completed, const std::string& error) {
    if (!error.empty()) LogFrameError(error);
    // The last step stays on the screen until the next frame.
    if (FTransition) FScreen.Keep(FTransition->Work());
    FTransition.reset();
    FBusy = false;
    // A transition that failed leaves the last change as it was, so the
    // next frame changes the picture again.
    if (completed) FSchedule.Restart(Now());
    if (FLoopWanted && !FClosed && !FClosing) FFrameLoop->Start();
}
