#include "PacedTransition.h"

#include "FrameLoop.h"
#include "FrameScreen.h"
#include "TransitionRun.h"

TPacedTransition::TPacedTransition(TTickSource clock, int paceMs, TFrameScreen& screen, TFrameLoop& frameLoop,
                                   TStepGuard guard, TEnded ended)
    : FClock(std::move(clock)),
      FScreen(screen),
      FFrameLoop(frameLoop),
      FGuard(std::move(guard)),
      FEnded(std::move(ended)),
      FPump([this] { return NextStep(); },
            [this](bool completed, const std::string& error) { Finished(completed, error); },
            TFramePacer(FClock, paceMs)) {}

TPacedTransition::~TPacedTransition() = default;

int TPacedTransition::Effect() const { return FRun ? FRun->Effect() : 0; }

bool TPacedTransition::Play(std::unique_ptr<TTransitionRun> run, int32_t timeMs) {
    FRun = std::move(run);
    // The first step starts the pace of the steps that follow.
    FPump.Pacer().MarkFrameEnd();
    bool more = false;
    try {
        more = FRun->Begin(timeMs, FClock, 1, FPump.Pacer().IntervalMs());
    } catch (...) {
        Drop();
        throw;
    }
    if (!more) {
        // The first step took longer than the whole transition.
        Drop();
        return false;
    }
    FResumeLoop = FFrameLoop.Running();
    FFrameLoop.Stop();
    FPump.Start();
    return true;
}

bool TPacedTransition::NextStep() {
    if (!FRun) return false;
    return FGuard ? FGuard([this] { return FRun && FRun->Next(); }) : FRun->Next();
}

void TPacedTransition::Finished(bool completed, const std::string& error) {
    if (!FRun) return;  // stopped meanwhile
    Drop();
    if (FEnded) FEnded(completed, error);
    if (FResumeLoop) FFrameLoop.Start();
    FResumeLoop = false;
}

void TPacedTransition::Stop() {
    FPump.Stop();
    FResumeLoop = false;
    Drop();
}

// The last step shown stays on the screen (its pixels are taken over when
// the screen shows the run's work picture).
void TPacedTransition::Drop() {
    if (FRun) FScreen.Keep(FRun->Work());
    FRun.reset();
}
