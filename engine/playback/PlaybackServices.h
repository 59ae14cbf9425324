// What a full-screen playing window takes from outside, replaceable by
// tests and benchmarks: the clock, the seeds, the sound channels, the
// screen size, whether its frame loop runs by itself, and a look at each
// transition step.
#pragma once

#include "ScreenSize.h"
#include "Tick.h"

#include <cstdint>
#include <functional>
#include <memory>

class TSoundEffect;

struct TPlaybackServices {
    TTickSource Clock = GetTickCount64;
    // Seeds of the window's random generator, the engine and the
    // transitions (the clock when empty).
    std::function<uint64_t()> Seed;
    // The eight sound channels (a TSoundEffect on the sound device when empty).
    std::function<std::unique_ptr<TSoundEffect>()> MakeSounds;
    // The size the window treats as the screen (the window's screen when 0).
    TScreenSize Screen{};
    // False: nothing drives the frame step but the caller (tests, benchmarks).
    bool RunFrameLoop = true;
    // Called after each transition step is shown, with its number (0 is the
    // first) and progress.
    std::function<void(int32_t step, int32_t progress)> OnTransitionStep;
};

// The services with the clock and the sound channels filled in where empty.
TPlaybackServices CompletePlaybackServices(TPlaybackServices services);
