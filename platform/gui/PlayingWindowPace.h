// What the full-screen playing windows (the player's, the slideshow's) wire
// the same way around the screen they show: the frame loop, paced on the
// window's clock, and the transition from one picture to the next over that
// loop and that screen (TPacedTransition). The window runs its frame step
// from the loop, and each transition step inside its own work bracket (the
// guard), so that a close that arrives meanwhile waits for the step's end.
// When the window closes, Stop ends both and the screen holds what it
// shows.
#pragma once

#include "FrameLoop.h"
#include "PacedTransition.h"
#include "Tick.h"

class QWidget;
class TFrameScreen;

class TPlayingWindowPace {
public:
    // window: owns the frame loop; screen: the window's, where the
    // transition's steps show; frame: the window's frame step.
    TPlayingWindowPace(QWidget* window, TFrameScreen& screen, TTickSource clock, int paceMs, TFrameLoop::TStep frame,
                       TPacedTransition::TStepGuard guard, TPacedTransition::TEnded ended);
    TPlayingWindowPace(const TPlayingWindowPace&) = delete;
    TPlayingWindowPace& operator=(const TPlayingWindowPace&) = delete;

    TFrameLoop& FrameLoop() { return *FFrameLoop; }
    TPacedTransition& Transition() { return FTransition; }
    // A transition runs: the frame loop waits meanwhile.
    bool Busy() const { return FTransition.Busy(); }
    // The effect of the running transition (0 when none runs).
    int Effect() const { return FTransition.Effect(); }

    // The window closes: no further frame or transition step runs, and the
    // screen keeps a copy of what it shows, so nothing it reads may go
    // while it shows it.
    void Stop();

private:
    TFrameScreen& FScreen;
    TFrameLoop* FFrameLoop;  // a child of the window
    TPacedTransition FTransition;
};
