// What a TAudioSystem holds, for the audio module's own files only: the
// device's shares and mixer channels, the music stream's plays, and the
// simple sound player's sound.
#pragma once

#include "AudioSystem.h"
#include "MusicStream.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <mutex>

class TAudioChannel;

inline constexpr int kMaxMixerChannels = 64;

struct TAudioDeviceState {
    std::mutex Lock;
    int Shares = 0;
    int Frequency = 0;
    int Channels = 0;
    int Allocated = 0;  // mixer channels allocated in SDL_mixer
    std::bitset<kMaxMixerChannels> Reserved;
};

struct TMusicStreamState {
    // Guarded by Lock: shared with the audio thread. Never held while a
    // mixer function runs, since the mixer calls back with its own lock held.
    std::mutex Lock;
    uint64_t Live = 0;  // the play that may still report its end
    uint64_t LastEnded = 0;
    MusicStream::TEndHandler OnEnd;
    // Main thread only.
    uint64_t NextTicket = 1;
    uint64_t Installed = 0;
    bool InstalledIsFunction = false;
};

struct TAudioSystem::TState {
    TAudioDeviceState Device;
    TMusicStreamState Stream;
    // The simple sound player's sound; it holds a share of the device only
    // while it has a sound.
    std::unique_ptr<TAudioChannel> SimpleSound;
};

// Closes the device while shares still hold it (the system is dropped).
void CloseAudioDevice(TAudioDeviceState& device);
