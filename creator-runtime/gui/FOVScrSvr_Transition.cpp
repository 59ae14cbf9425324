// The slideshow window's transitions: from the frame last shown to the item
// just loaded. A still is drawn into the new picture once; a project keeps
// moving during the transition. The run itself (first step timed, then as
// many steps as fit the transition time at that speed and at the window's
// frame pace, each redrawn from the saved old picture) is the playback
// library's; the window sets it up and shows its steps, and its paced
// transition pumps the rest from the event loop while the frame loop waits.
#include "FOVScrSvr.h"

#include "ProjectFit.h"
#include "TransitionList.h"
#include "TransitionRun.h"
#include "uAnimEngine.h"

#include <cstdio>

bool TOVfmScrSvr::PlayTransition(int32_t transitionTime) {
    const TBitmap32& newFrame = FIsStill ? FStillFrame : FEngine->GetOutput();
    // The old picture is the frame the window shows now: the work size with
    // "DirectX", else the screen, the new item placed as it will be shown.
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
    auto run = std::make_unique<TTransitionRun>(effect, NextSeed(), size.Width, size.Height, std::move(drawNew),
                                                [this](const TBitmap32& work, int32_t step, int32_t progress) {
                                                    FScreen.ShowGraphic(0, 0, work);
                                                    FStillShown = false;
                                                    if (FServices.OnTransitionStep)
                                                        FServices.OnTransitionStep(step, progress);
                                                });
    FScreen.DrawShown(run->Old());
    if (FIsStill) FStillFrame.DrawTo(run->New(), place.X, place.Y);
    return FPace.Transition().Play(std::move(run), transitionTime);
}

void TOVfmScrSvr::TransitionEnded(bool completed, const std::string& error) {
    if (!error.empty()) std::fprintf(stderr, "slideshow transition: %s\n", error.c_str());
    // A transition that failed leaves the last change as it was, so that a
    // slideshow that changes by itself moves on at the next frame.
    if (completed) FSchedule.Restart(Now());
}
