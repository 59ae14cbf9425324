// The rule by which a playing window starts its project's sound slots: a
// start step once the project and its sound files are ready, and an update
// step on every frame. The standalone saver, the player and the slideshow
// all use these two steps with their own way of finding a slot's file.
#pragma once

#include "Random.h"
#include "Tick.h"
#include "uCommonConst.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class TProject;
class TSoundEffect;

// Schedule state of one sound slot.
struct TSlotState {
    bool Active = false;    // the slot's file exists and was handed to the channels
    bool Played = false;    // a looping slot has been started
    int64_t StartTick = 0;  // tick the current interval is counted from
    int64_t Interval = 0;   // whole seconds until the next play (random mode)
    int32_t Channel = -1;   // the channel that holds the slot's sound
};

using TSlotStates = std::array<TSlotState, kSoundSlotCount>;

// The full path of a slot's sound file, or "" when that file does not exist.
using TSoundFileResolver = std::function<std::string(const TSoundSlot&)>;

// Start step: resets the state of every used slot and hands each slot's file
// to the channels; a slot whose file is missing or cannot be loaded stays
// silent. A slot's sound goes to the channel numbered by the count of sounds
// added before it, so a missing slot changes no other slot's channel.
void StartSlotSchedule(const TProject& project, TSoundEffect& sounds, TSlotStates& states,
                       const TSoundFileResolver& resolve, const TTickSource& clock, TRandom& random);

// Update step: plays every slot whose time has come (a looping slot the first
// time only, a random slot after its drawn interval, a fixed slot every
// MinDelay seconds). afterPlay, when given, runs after each sound started.
void UpdateSlotSchedule(const TProject& project, TSoundEffect& sounds, TSlotStates& states,
                        const TTickSource& clock, TRandom& random, const std::function<void()>& afterPlay = {});
