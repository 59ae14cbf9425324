// A playing window's eight sound slots on their schedule: started with each
// project, updated every frame, stopped at close. Where a slot's file is
// found is the window's choice (a resolver): the player and the slideshow
// look bare names up in the common sounds folder, a built screensaver uses
// the sounds it unpacked.
#pragma once

#include "Random.h"
#include "Tick.h"
#include "uSlotSchedule.h"

#include <functional>

class TProject;
class TSoundEffect;

// Bare names from the common data folder's "Sounds" folder, names with a
// folder as they are; "" when the file does not exist.
TSoundFileResolver CommonSoundsResolver();

class TSoundSlots {
public:
    // random: the window's generator (the intervals are drawn from it).
    TSoundSlots(TTickSource clock, TRandom& random);

    // Empties the channels, then hands every used slot's file to them; a
    // slot whose file is missing or cannot be loaded stays silent.
    void Start(const TProject& project, TSoundEffect& sounds, const TSoundFileResolver& resolve);
    // Plays every slot whose time has come. afterPlay, when given, runs
    // after each sound started.
    void Update(const TProject& project, TSoundEffect& sounds, const std::function<void()>& afterPlay = {});
    // Silence, and no sounds held any more.
    static void Stop(TSoundEffect& sounds);

    const TSlotStates& States() const { return FStates; }

private:
    TTickSource FClock;
    TRandom& FRandom;
    TSlotStates FStates{};
};
