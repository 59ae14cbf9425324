// One mixer channel of the process's audio device with its own loaded wave,
// played once or looped at a volume given in hundredths of a decibel.
#pragma once

#include "AudioDevice.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

struct Mix_Chunk;

// Linear gain of a volume in hundredths of a decibel: 0 is full volume,
// -4000 (-40 dB) is 0.01. Values are clamped to -10000 .. 0.
double DecibelGain(int32_t hundredthsOfDb);

class TAudioChannel {
public:
    // Takes a share of the audio device and one of its mixer channels.
    // Throws EOrvaneError when there is no device or no free channel.
    TAudioChannel();
    ~TAudioChannel();
    TAudioChannel(const TAudioChannel&) = delete;
    TAudioChannel& operator=(const TAudioChannel&) = delete;

    // Loads a WAV file, replacing the wave held before. A file that is not a
    // readable WAV throws EInOutError and leaves the channel empty.
    void LoadWave(const std::string& fileName);
    bool IsLoaded() const { return FChunk != nullptr; }

    // Volume for the next Play: 0 = full, negative = quieter (-10000 .. 0).
    void SetVolume(int32_t hundredthsOfDb);
    // Plays the loaded wave from its start, looping until Stop when asked;
    // does nothing on an empty channel.
    void Play(bool loop);
    void Stop();
    bool IsPlaying() const;

private:
    struct TChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    // Scales the channel's samples by the gain before they are mixed. The
    // mixer's own channel volume has 128 steps, too coarse near -40 dB
    // (which would be 1.28 of 128); this keeps the quietest setting audible.
    static void ApplyGain(int channel, void* stream, int length, void* self);

    TAudioDevice FDevice;
    int FChannel = -1;
    std::unique_ptr<Mix_Chunk, TChunkDeleter> FChunk;
    std::atomic<float> FGain{1.0f};
};
