/*
 * Gives each usable sound slot of a project a channel number and decides on every frame which
 * slots are due. The start step must run first, since it sets the channel, the start tick and the
 * drawn interval that the update step reads from the shared state array. The update step then
 * compares whole elapsed seconds with the delay, restarts the count and plays a slot at most once
 * per call.
 */
#include "uSlotSchedule.h"

#include "uOVProject.h"
#include "uSoundEffect.h"

void StartSlotSchedule(const TProject& project, TSoundEffect& sounds, TSlotStates& states,
                       const TSoundFileResolver& resolve, const TTickSource& clock, TRandom& random) {
    // An error ends the step; the slots not reached stay inactive.
    try {
        const int count = project.GetSoundCount();
        for (int i = 0; i < count && i < kSoundSlotCount; ++i) {
            const TSoundSlot& slot = project.Sounds[i];
            TSlotState& state = states[i];
            state.Active = false;
            state.Played = false;
            state.StartTick = clock();
            state.Channel = -1;
            const std::string file = resolve ? resolve(slot) : std::string();
            if (file.empty()) continue;
            state.Active = true;
            // Read before AddSound appends the name, so the count equals the index the new sound
            // gets: with two names in the list this slot gets 2.
            state.Channel = int32_t(sounds.FileNames().size());
            try {
                sounds.AddSound(file);
            } catch (...) {
                state.Active = false;
                continue;
            }
            if (slot.PlayMode == spmRandom)
                state.Interval = random.RandomRange(slot.MinDelay, slot.MaxDelay);
            else if (slot.PlayMode == spmFixed)
                state.Interval = slot.MinDelay;
        }
    } catch (...) {
    }
}

void UpdateSlotSchedule(const TProject& project, TSoundEffect& sounds, TSlotStates& states,
                        const TTickSource& clock, TRandom& random, const std::function<void()>& afterPlay) {
    // An error ends the step for this frame; the next frame tries again.
    try {
        const int count = project.GetSoundCount();
        for (int i = 0; i < count && i < kSoundSlotCount; ++i) {
            const TSoundSlot& slot = project.Sounds[i];
            TSlotState& state = states[i];
            const int64_t now = clock();
            // Integer division drops the part second: after 4,999 ms this is 4, so a delay of 5 is
            // not yet due.
            const int64_t seconds = (now - state.StartTick) / 1000;
            if (!state.Active) continue;
            bool fire = false;
            if (slot.PlayMode == spmLoop) {
                if (!state.Played) {
                    state.Played = true;
                    fire = true;
                }
            } else if (slot.PlayMode == spmRandom) {
                if (seconds >= state.Interval) {
                    // Counting again from now, not from the due time, drops any lateness: after a
                    // long stall the slot plays once, not once for each missed interval.
                    state.StartTick = now;
                    state.Interval = random.RandomRange(slot.MinDelay, slot.MaxDelay);
                    fire = true;
                }
            } else if (slot.PlayMode == spmFixed) {
                if (seconds >= slot.MinDelay) {
                    state.StartTick = now;
                    fire = true;
                }
            }
            if (!fire) continue;
            sounds.Play(state.Channel, slot.PlayMode == spmLoop);
            if (afterPlay) afterPlay();
        }
    } catch (...) {
    }
}
