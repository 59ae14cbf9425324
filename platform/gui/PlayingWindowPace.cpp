/*
 * Builds a frame loop and a transition on the same clock and pace, and ends both together.
 */
#include "PlayingWindowPace.h"

#include "FrameScreen.h"

#include <QWidget>
#include <utility>

TPlayingWindowPace::TPlayingWindowPace(QWidget* window, TFrameScreen& screen, TTickSource clock, int paceMs,
                                       TFrameLoop::TStep frame, TPacedTransition::TStepGuard guard,
                                       TPacedTransition::TEnded ended)
    : FScreen(screen),
      FFrameLoop(new TFrameLoop(std::move(frame), TFramePacer(clock, paceMs), window)),
      FTransition(clock, paceMs, screen, *FFrameLoop, std::move(guard), std::move(ended)) {}

void TPlayingWindowPace::Stop() {
    // FTransition.Stop clears its note to resume the loop, so the loop stopped here is not started
    // again.
    FFrameLoop->Stop();
    FTransition.Stop();
    FScreen.Hold();
}
