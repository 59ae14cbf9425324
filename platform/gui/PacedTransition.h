// The transition of a full-screen playing window from the picture it shows
// to the next one. The window builds the run (its pictures, its effect, how
// a step is shown) inside a frame step and hands it over: the first step is
// shown at once and timed; the steps that follow are shown from the event
// loop at the window's frame pace, as many as fit the transition time,
// while the window's frame loop waits; the last step shown stays on the
// screen when the transition ends, and the frame loop goes on.
#pragma once

#include "StepPump.h"
#include "Tick.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TFrameLoop;
class TFrameScreen;
class TTransitionRun;

class TPacedTransition {
public:
    // Runs a step after the first inside the window's own bracket (so that a
    // close that arrives meanwhile waits for the step's end).
    using TStepGuard = std::function<bool(const std::function<bool()>& step)>;
    // After the last step (completed) or a step that threw (not completed,
    // with its message); not after Stop.
    using TEnded = std::function<void(bool completed, const std::string& error)>;

    // clock and paceMs: the window's frame pace; screen: where the window
    // shows the steps; frameLoop: the window's, stopped while a transition
    // runs and started again after it when it was running.
    TPacedTransition(TTickSource clock, int paceMs, TFrameScreen& screen, TFrameLoop& frameLoop, TStepGuard guard,
                     TEnded ended);
    ~TPacedTransition();
    TPacedTransition(const TPacedTransition&) = delete;
    TPacedTransition& operator=(const TPacedTransition&) = delete;

    // Shows the run's first step now. True when further steps follow from
    // the event loop (the window is busy until the last one); false when the
    // first step was the only one. A first step that throws ends the
    // transition and the exception goes on to the caller; what the step
    // showed stays on the screen in both cases.
    bool Play(std::unique_ptr<TTransitionRun> run, int32_t timeMs);
    // Ends a running transition without its end (the window closes); the
    // screen keeps what it shows.
    void Stop();

    bool Busy() const { return FRun != nullptr; }
    // The effect of the running transition (0 when none runs).
    int Effect() const;

private:
    bool NextStep();
    void Finished(bool completed, const std::string& error);
    void Drop();

    TTickSource FClock;
    TFrameScreen& FScreen;
    TFrameLoop& FFrameLoop;
    TStepGuard FGuard;
    TEnded FEnded;
    TStepPump FPump;
    std::unique_ptr<TTransitionRun> FRun;
    bool FResumeLoop = false;
};
