// The small transition sample of a settings window: a click on an effect
// asks the sample that may be running to stop, and shortly afterwards the
// chosen effect plays between two sample pictures, from the first to the
// second and the next time back. The caller's timers drive it from the event
// loop: a start timer (kStartDelayMs after the click, then every kPollMs
// while an earlier sample ends) and a step timer (kStepPauseMs between
// steps). Nothing here waits or runs an event loop.
#pragma once

#include "TBitmap32.h"
#include "Tick.h"
#include "TransitionRun.h"

#include <cstdint>
#include <memory>

class TTransitionSample {
public:
    static constexpr int kStartDelayMs = 200;
    static constexpr int kWaitLimitMs = 2000;
    static constexpr int kPollMs = 10;
    static constexpr int kStepPauseMs = 30;

    // width x height: the sample's size; clock: times the first step; show:
    // gets every step drawn.
    TTransitionSample(int width, int height, TTickSource clock, TTransitionRun::TShow show);
    ~TTransitionSample();

    // The two sample pictures, width x height, filled by the caller.
    TBitmap32& First() { return FFirst; }
    TBitmap32& Second() { return FSecond; }

    // A click on effect (1 .. 169): remembered, and a running sample is
    // asked to stop after its current step. The caller starts its start
    // timer (kStartDelayMs), so several quick clicks play only the last.
    void Choose(int effect);

    // What the start timer does when it fires after waitedMs of waiting for
    // a running sample to end: wait kPollMs more, start the chosen effect,
    // or give up (a sample still runs after kWaitLimitMs).
    enum class TStartAction { Wait, Start, GiveUp };
    TStartAction StartDue(int waitedMs) const;

    // Plays the first step of the chosen effect over timeMs milliseconds.
    // True when further steps follow (the caller calls Next after
    // kStepPauseMs); false when the sample has already ended.
    bool Start(int32_t timeMs);
    // The next step; true when more follow. A stop asked for by a click ends
    // the sample here.
    bool Next();
    // Ends the sample (after its last step, a stop or an error); the caller
    // then shows Shown(), the picture it was going to.
    void End();

    bool Running() const { return FRun != nullptr; }
    int Effect() const { return FEffect; }
    // The target of the running or last sample (the first picture before
    // any sample).
    const TBitmap32& Shown() const { return FForward ? FSecond : FFirst; }

private:
    int FWidth, FHeight;
    TTickSource FClock;
    TTransitionRun::TShow FShow;
    TBitmap32 FFirst, FSecond;
    std::unique_ptr<TTransitionRun> FRun;
    int FEffect = 1;
    bool FStop = false;
    bool FForward = false;  // the last sample went from the first picture to the second
    uint64_t FSeed = 0;
};
