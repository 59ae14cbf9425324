// When a playlist window changes to its next picture: after Duration whole
// seconds of the current one, or at once when a change was asked for (the
// player's Space key). The time of the next picture starts when it is
// shown, after its transition.
#pragma once

#include "uConfig.h"

#include <cstdint>

class TPictureSchedule {
public:
    // Seconds per picture, held within kDurationMin .. kDurationMax.
    void SetDuration(int32_t seconds);
    int32_t Duration() const { return FDuration; }

    // The current picture started at now.
    void Restart(int64_t now) { FLastChange = now; }
    void RequestChange() { FChangeRequested = true; }
    // The change has begun: the request is used up.
    void ChangeStarted() { FChangeRequested = false; }
    bool Due(int64_t now) const { return (now - FLastChange) / 1000 >= FDuration || FChangeRequested; }

    int64_t LastChange() const { return FLastChange; }
    bool ChangeRequested() const { return FChangeRequested; }

private:
    int32_t FDuration = kDurationDefault;
    int64_t FLastChange = 0;
    bool FChangeRequested = false;
};
