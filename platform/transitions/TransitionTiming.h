// The step arithmetic every window that plays a transition shares: how many
// steps fit the transition time, the progress of each step, and the progress
// size handed to the effect.
#pragma once

#include <cstdint>

// Number of steps that follow the first one: timeMs div divisorMs (integer
// division), where the divisor is what the first step took. The full-screen
// windows divide by the first step's milliseconds + 1, the previews by the
// milliseconds themselves. A divisor of 0 or less, or a result of 0 or less,
// gives 0: only the first step is shown.
int32_t TransitionStepCount(int32_t timeMs, int64_t divisorMs);

// Progress in percent of step k of steps: k x 100 / steps rounded to the
// nearest integer, halves to the even neighbour; the last step gives 100.
// Clamped to 0..100; steps of 0 or less give 100.
int32_t TransitionProgress(int32_t step, int32_t steps);

struct TProgressSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

// The progress width and height for progress p of a width x height bitmap,
// keeping its aspect: when width >= height the width is computed first
// (MulDiv(width, p, 100)) and the height from it; otherwise the height first.
// An empty bitmap gives 0 x 0.
TProgressSize TransitionProgressSize(int32_t width, int32_t height, int32_t progress);
