#include "TransitionTiming.h"

#include "Rounding.h"

int32_t TransitionStepCount(int32_t timeMs, int64_t divisorMs) {
    if (divisorMs <= 0 || timeMs <= 0) return 0;
    return int32_t(int64_t(timeMs) / divisorMs);
}

int32_t TransitionProgress(int32_t step, int32_t steps) {
    if (steps <= 0) return 100;
    const int64_t p = RoundHalfEven(double(step) * 100.0 / double(steps));
    return int32_t(p < 0 ? 0 : p > 100 ? 100 : p);
}

TProgressSize TransitionProgressSize(int32_t width, int32_t height, int32_t progress) {
    TProgressSize r;
    if (width <= 0 || height <= 0) return r;
    if (width >= height) {
        r.Width = MulDiv(width, progress, 100);
        r.Height = MulDiv(r.Width, height, width);
    } else {
        r.Height = MulDiv(height, progress, 100);
        r.Width = MulDiv(r.Height, width, height);
    }
    return r;
}
