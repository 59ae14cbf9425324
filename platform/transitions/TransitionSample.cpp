/*
 * Plays a chosen transition between two sample pictures, swapping their roles at each new start.
 * Start makes a run with a fresh seed and fills its pictures before Begin; Next then advances it.
 * The run is dropped when its steps end or another effect is chosen.
 */
#include "TransitionSample.h"

TTransitionSample::TTransitionSample(int width, int height, TTickSource clock, TTransitionRun::TShow show)
    : FWidth(width), FHeight(height), FClock(std::move(clock)), FShow(std::move(show)) {
    FFirst.SetSize(width, height);
    FSecond.SetSize(width, height);
}

TTransitionSample::~TTransitionSample() = default;

void TTransitionSample::Choose(int effect) {
    FEffect = effect;
    FStop = true;
}

TTransitionSample::TStartAction TTransitionSample::StartDue(int waitedMs) const {
    if (!Running()) return TStartAction::Start;
    return waitedMs < kWaitLimitMs ? TStartAction::Wait : TStartAction::GiveUp;
}

bool TTransitionSample::Start(int32_t timeMs) {
    if (Running()) return true;
    FStop = false;
    FForward = !FForward;
    FRun = std::make_unique<TTransitionRun>(FEffect, ++FSeed, FWidth, FHeight, nullptr, FShow);
    (FForward ? FFirst : FSecond).DrawTo(FRun->Old(), 0, 0);
    (FForward ? FSecond : FFirst).DrawTo(FRun->New(), 0, 0);
    if (FRun->Begin(timeMs, FClock, kStepPauseMs)) return true;
    End();
    return false;
}

bool TTransitionSample::Next() {
    if (!FRun) return false;
    // FStop is tested again after the step because FShow runs inside it and may call Choose. The
    // run then ends at once.
    if (!FStop && FRun->Next() && !FStop) return true;
    End();
    return false;
}

void TTransitionSample::End() { FRun.reset(); }
