// The 169 picture-to-picture transitions, numbered 1 to 169 in the order of
// the shared names table (TransitionNames). Each effect draws one step of a
// transition: the target holds the old picture when the step starts; the
// effect draws the new picture into it as far as the progress says.
//
// Rules every effect keeps:
// - progress 0 (or less) leaves the old picture untouched; progress 100 (or
//   more) leaves exactly the new picture;
// - only the common part of the two bitmaps and of width x height is read
//   or written;
// - effects that uncover the new picture never cover a pixel again as the
//   progress grows, and their random patterns come from the state, so they
//   stay put from step to step.
#pragma once

#include <span>

#include "TBitmap32.h"
#include "TransitionState.h"
#include "TransitionTiming.h"
#include "TransitionNames.h"

// One step of one effect: the bitmap to draw into (holding the old picture),
// the new picture, the width and height of the bitmap drawn into, the
// progress width and height (TransitionProgressSize), the progress in percent
// 0 to 100, the transition's state, and the old picture the target was
// filled from when the caller keeps it apart (null: the old picture is only
// in the target). The pixels drawn are the same either way; with the old
// picture apart, effects that move it need not take care of the order in
// which they overwrite it, and share the rows out over threads.
using TTransitionProc = void (*)(TBitmap32& target, const TBitmap32& newPicture, int width, int height,
                                 int progressWidth, int progressHeight, int progress,
                                 TTransitionState& state, const TBitmap32* oldPicture);

struct TTransitionEffect {
    int Number;         // 1 .. kTransitionCount
    const char* Name;   // TransitionNames[Number - 1]
    TTransitionProc Proc;
};

// All effects, in number order (entry i is effect i + 1).
std::span<const TTransitionEffect> TransitionEffects();

bool IsTransitionNumber(int number);

// The effect with this number; a number outside 1 .. kTransitionCount gives
// effect 1 ("Fade"), as an empty effect list does.
const TTransitionEffect& GetTransition(int number);

// Draws one step of effect number (see GetTransition for numbers out of range).
void DrawTransition(int number, TBitmap32& target, const TBitmap32& newPicture, int width, int height,
                    int progressWidth, int progressHeight, int progress, TTransitionState& state,
                    const TBitmap32* oldPicture = nullptr);
