// Frame pacing of the playing windows: a frame starts no sooner than the
// interval after the previous frame ended its pacing; slower frames run back
// to back. The clock is injectable so pacing can be tested.
#pragma once

#include "Tick.h"

#include <cstdint>
#include <utility>

class TFramePacer {
public:
    explicit TFramePacer(TTickSource clock = GetTickCount64, int intervalMs = 32)
        : FClock(std::move(clock)), FIntervalMs(intervalMs) {}

    // Milliseconds still to wait after a frame (0 when the frame was slow).
    int64_t RemainingWait() const {
        const int64_t wait = FLastFrameEnd + FIntervalMs - FClock();
        return wait > 0 ? wait : 0;
    }
    // Records the end of a frame's pacing.
    void MarkFrameEnd() { FLastFrameEnd = FClock(); }
    int IntervalMs() const { return FIntervalMs; }
    // A window whose pace the user sets (frames per second) changes it
    // between frames; the next wait uses the new interval.
    void SetIntervalMs(int intervalMs) { FIntervalMs = intervalMs; }
    int64_t Now() const { return FClock(); }

private:
    TTickSource FClock;
    int FIntervalMs;
    int64_t FLastFrameEnd = 0;
};
