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
#include <string>
#include <vector>

class TProject;
class TSoundEffect;

// Bare names from the common data folder's "Sounds" folder, names with a
// folder as they are; "" when the file does not exist.
TSoundFileResolver CommonSoundsResolver();

// A folder a slot's sound may be in: Sub (such as "sounds/", may be empty)
// inside Base, Sub and the file name matched without regard to letter case
// when they are not there as written.
struct TSoundFolder {
    std::string Base;
    std::string Sub;
};

// The name as stored when that file exists; else the name's file part in
// each folder in turn. "" when none has it.
TSoundFileResolver SearchingSoundsResolver(std::vector<TSoundFolder> folders);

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
