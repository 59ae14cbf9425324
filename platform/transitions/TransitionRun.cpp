/*
 * Draws a transition step by step, each time from a fresh copy of the old picture. Begin must come
 * first: its timed step sets how many calls of Next follow. Within a step, the new picture is
 * brought up to date before it is drawn, and the result is shown last.
 */
#include "TransitionRun.h"

#include "TransitionTiming.h"
#include "Transitions.h"

#include <algorithm>

TTransitionRun::TTransitionRun(int effect, uint64_t seed, int width, int height, TDrawNew drawNew, TShow show)
    : FEffect(effect), FState(seed), FDrawNew(std::move(drawNew)), FShow(std::move(show)) {
    for (TBitmap32* b : {&FOld, &FNew, &FWork}) {
        b->SetSize(width, height);
        b->Clear(Color32(0, 0, 0));
    }
}

TTransitionRun::TTransitionRun(int effect, uint64_t seed, TBitmap32&& oldPicture, TDrawNew drawNew, TShow show,
                               const TBitmap32* newPicture)
    : FEffect(effect), FState(seed), FOld(std::move(oldPicture)), FDrawNew(std::move(drawNew)), FShow(std::move(show)) {
    oldPicture = TBitmap32();
    const bool borrowed =
        newPicture && newPicture->Width() == FOld.Width() && newPicture->Height() == FOld.Height();
    // The borrowed picture must outlive the steps. FDrawNew is still handed FNew, so it has to
    // update the borrowed picture by itself.
    if (borrowed) FNewPicture = newPicture;
    for (TBitmap32* b : {&FNew, &FWork}) {
        if (b == &FNew && borrowed) continue;
        b->SetSize(FOld.Width(), FOld.Height());
        b->Clear(Color32(0, 0, 0));
    }
}

void TTransitionRun::DrawStep(int32_t progress) {
    FWork.Assign(FOld);
    if (FDrawNew) FDrawNew(FNew);
    const int w = FWork.Width(), h = FWork.Height();
    const TProgressSize size = TransitionProgressSize(w, h, progress);
    DrawTransition(FEffect, FWork, *FNewPicture, w, h, size.Width, size.Height, progress, FState, &FOld);
    if (FShow) FShow(FWork, FStep, progress);
}

bool TTransitionRun::Begin(int32_t timeMs, const TTickSource& clock, int64_t extraMs, int64_t paceMs) {
    FStep = 0;
    const int64_t t0 = clock();
    DrawStep(0);
    // The measured time includes FDrawNew and FShow. A step of 5 ms with extraMs 1 and paceMs 16
    // counts as 16, not 6.
    FSteps = TransitionStepCount(timeMs, std::max(clock() - t0 + extraMs, paceMs));
    return FSteps > 0;
}

bool TTransitionRun::Next() {
    if (Finished()) return false;
    ++FStep;
    DrawStep(TransitionProgress(FStep, FSteps));
    return !Finished();
}
