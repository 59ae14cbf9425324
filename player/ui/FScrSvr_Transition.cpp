// The player window's transitions: from the picture last shown to the newly
// loaded one, which keeps moving meanwhile. The run itself (first step
// timed, then as many steps as fit the transition time at that speed and at
// the window's frame pace, each redrawn from the saved old picture) is the
// playback library's; the window sets it up and shows its steps, and its
// paced transition pumps the rest from the event loop: events are handled
// between steps without a nested event loop, and the window is busy until
// the last step (its input handlers do nothing meanwhile).
#include "FScrSvr.h"

#include "ProjectFit.h"
#include "TransitionList.h"
#include "TransitionRun.h"
#include "uAnimEngine.h"
#include "uConfig.h"

void TfmScrSvr::LoadTransitionSettings() {
    FTransitionTime = FConfig->GetTransitionTime();
    FTransitionList = TransitionListOf(FConfig->GetTransitionEffects());
}

int TfmScrSvr::CurrentEffect() const { return FPace.Effect(); }

bool TfmScrSvr::PlayTransition(int32_t transitionTime) {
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
    // The old picture is what the window shows, handed over (no copy when
    // the window holds it at the transition's size).
    auto run = std::make_unique<TTransitionRun>(
        effect, NextSeed(), FScreen.TakeShown(size), std::move(drawNew),
        [this](const TBitmap32& work, int32_t step, int32_t progress) {
            ShowGraphic(0, 0, work);
            if (FServices.OnTransitionStep) FServices.OnTransitionStep(step, progress);
        },
        covers ? &output : nullptr);
    return FPace.Transition().Play(std::move(run), transitionTime);
}

void TfmScrSvr::TransitionEnded(bool completed, const std::string& error) {
    if (!error.empty()) LogFrameError(error);
    // A transition that failed leaves the last change as it was, so the
    // next frame changes the picture again.
    if (completed) FSchedule.Restart(Now());
}
