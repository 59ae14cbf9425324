// The slideshow window's transitions: from the frame last shown to the item
// just loaded. A still is drawn into the new picture once; a project keeps
// moving during the transition. The run itself (first step timed, then as
// many steps as fit the transition time at that pace, each redrawn from the
// saved old picture) is the playback library's; the window sets it up,
// shows its steps and pumps it one step per event-loop pass, so that input
// is handled between steps without a nested event loop. The frame loop
// waits until the last step.
#include "FOVScrSvr.h"

#include "FrameLoop.h"
#include "ProjectFit.h"
#include "TransitionList.h"
#include "TransitionRun.h"
#include "uAnimEngine.h"

#include <cstdio>
#include <exception>

bool TOVfmScrSvr::PlayTransition(int32_t transitionTime) {
    FBusy = true;
    try {
        const TBitmap32& newFrame = FIsStill ? FStillFrame : FEngine->GetOutput();
        // The old picture is the frame the window shows now: the work size
        // with "DirectX", else the screen, the new item placed as it will
        // be shown.
        const TScreenSize screen = ScreenSize();
        const TScreenSize size = FScreen.TransitionSize(screen, {newFrame.Width(), newFrame.Height()});
        TFramePlace place;
        if (!FUseDirectX) place = FramePlace(screen, {newFrame.Width(), newFrame.Height()}, Stretch, Proportional);
        const int effect = PickTransition(FTransitionList, FRandomGen);
        TTransitionRun::TDrawNew drawNew;
        if (!FIsStill)
            drawNew = [this, place](TBitmap32& newPicture) {
                FEngine->NextFrame();
                FEngine->GetOutput().DrawTo(newPicture, place.X, place.Y);
            };
        auto run = std::make_unique<TTransitionRun>(
            effect, NextSeed(), size.Width, size.Height, std::move(drawNew),
            [this](const TBitmap32& work, int32_t step, int32_t progress) {
                FScreen.ShowGraphic(0, 0, work);
                FStillShown = false;
                if (FServices.OnTransitionStep) FServices.OnTransitionStep(step, progress);
            });
        FScreen.DrawShown(run->Old());
        if (FIsStill) FStillFrame.DrawTo(run->New(), place.X, place.Y);
        FTransition = std::move(run);
        if (!FTransition->Begin(transitionTime, FServices.Clock, 1)) {
            // The first step took longer than the whole transition.
            FScreen.Hold();
            FTransition.reset();
            FBusy = false;
            return false;
        }
    } catch (...) {
        FScreen.Hold();  // the first step may be on the screen
        FTransition.reset();
        FBusy = false;
        throw;
    }
    FFrameLoop->Stop();
    FTransitionPump.Start();
    return true;
}

bool TOVfmScrSvr::NextTransitionStep() {
    if (!FTransition || FClosed) return false;
    TCloseGuard::TWork work(FWork);
    return FTransition->Next();
}

void TOVfmScrSvr::EndTransition(bool completed, const std::string& error) {
    if (!error.empty()) std::fprintf(stderr, "slideshow transition: %s\n", error.c_str());
    // The last step stays on the screen until the next frame.
    FScreen.Hold();
    FTransition.reset();
    FBusy = false;
    // A transition that failed leaves the last change as it was, so that a
    // slideshow that changes by itself moves on at the next frame.
    if (completed) FSchedule.Restart(Now());
    if (FLoopWanted && !FClosed) FFrameLoop->Start();
}
