// One picture-to-picture transition as a state machine the caller pumps:
// Begin draws and shows the first step (progress 0) and times it; as many
// further steps follow as fit the transition time at that speed (and at the
// caller's pace, when it shows steps no faster than one a frame), each drawn
// by one call of Next, which the caller makes from its event loop at its
// pace (or after a pause of its own). Nothing here waits or runs an event
// loop.
//
// Every step starts from the old picture and draws the new one over it as
// far as the progress says, so a step costs the same whatever its number.
// The effect gets the old picture apart as well, so that one that moves it
// need not take care of the order in which it overwrites it.
// A moving new picture (the engine keeps running during a player's
// transition) is redrawn before each step by DrawNew.
#pragma once

#include "TBitmap32.h"
#include "Tick.h"
#include "TransitionState.h"

#include <cstdint>
#include <functional>

class TTransitionRun {
public:
    // Draws the new picture of a step into New() (empty: New stays as the
    // caller drew it).
    using TDrawNew = std::function<void(TBitmap32& newPicture)>;
    // Shows a step just drawn into work.
    using TShow = std::function<void(const TBitmap32& work, int32_t step, int32_t progress)>;

    // effect: the transition's number (1 .. 169); seed: its random
    // patterns. Old, New and Work get width x height pixels, black.
    TTransitionRun(int effect, uint64_t seed, int width, int height, TDrawNew drawNew, TShow show);
    // The same from an old picture the run takes over (no copy); Work gets
    // its size, black. newPicture, when given and of that size, is the new
    // picture of every step (borrowed; DrawNew brings it up to date before
    // each step) and the run keeps no New of its own; else New gets the old
    // picture's size, black.
    TTransitionRun(int effect, uint64_t seed, TBitmap32&& oldPicture, TDrawNew drawNew, TShow show,
                   const TBitmap32* newPicture = nullptr);

    // The pictures the caller fills before Begin.
    TBitmap32& Old() { return FOld; }
    TBitmap32& New() { return FNew; }
    const TBitmap32& Work() const { return FWork; }
    // The last step drawn, for a caller that takes its pixels over when the
    // run ends.
    TBitmap32& Work() { return FWork; }

    // The first step, timed on clock: the steps that follow are timeMs div
    // (its milliseconds + extraMs). The full-screen windows add 1, the
    // previews their pause between steps. A caller that shows no more than
    // one step every paceMs divides by at least paceMs, so that the steps
    // it shows still fit the time. True when further steps follow.
    bool Begin(int32_t timeMs, const TTickSource& clock, int64_t extraMs, int64_t paceMs = 0);
    // The next step; true when more follow.
    bool Next();

    int Effect() const { return FEffect; }
    int32_t Step() const { return FStep; }
    int32_t Steps() const { return FSteps; }
    bool Finished() const { return FStep >= FSteps; }

private:
    void DrawStep(int32_t progress);

    int FEffect;
    TTransitionState FState;
    TBitmap32 FOld, FNew, FWork;
    const TBitmap32* FNewPicture = &FNew;  // the new picture the steps draw
    TDrawNew FDrawNew;
    TShow FShow;
    int32_t FSteps = 0;
    int32_t FStep = 0;
};
