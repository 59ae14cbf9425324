// Building blocks for the synthesised sounds and music: a stereo sample
// buffer, noise sources, simple filters, envelopes, seamless loops, a
// small reverb and the 16-bit PCM WAV file form.
#pragma once

#include "Random.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kSampleRate = 44100;

// Two channels of float samples (about -1..1), the same length.
struct TAudio {
    explicit TAudio(size_t frames = 0) : L(frames, 0.f), R(frames, 0.f) {}
    size_t Frames() const { return L.size(); }
    std::vector<float> L, R;
};

// White noise, -1..1.
float WhiteNoise(TRandom& rng);

// Pink noise (about -3 dB per octave), Paul Kellet's filter over white noise.
class TPinkNoise {
public:
    float Next(TRandom& rng);

private:
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
};

// One-pole low-pass; cutoff in hertz may change every sample.
class TLowPass {
public:
    float Process(float x, float cutoffHz);

private:
    float FState = 0.f;
};

// One-pole high-pass.
class THighPass {
public:
    float Process(float x, float cutoffHz);

private:
    TLowPass FLow;
};

// Two-pole resonant band-pass (state-variable filter); q about 0.5..20.
class TBandPass {
public:
    float Process(float x, float centreHz, float q);

private:
    float FLow = 0.f, FBand = 0.f;
};

// Adds src into dst starting at frame `at`, wrapping round the end of dst:
// sounds placed this way make a loop without a seam.
void AddWrapped(std::vector<float>& dst, const std::vector<float>& src, long at, float gain = 1.f);

// Turns a buffer that holds loopFrames + fade frames of a continuous sound
// into a seamless loop of loopFrames: the extra tail is cross-faded (equal
// power) into the start.
void MakeLoop(std::vector<float>& samples, size_t loopFrames, size_t fadeFrames);

// Scales both channels so that the highest peak is `peak`.
void Normalize(TAudio& audio, float peak);

// A Schroeder reverb (parallel combs into all-pass filters), a different
// set of delays per channel; wet is the share of reverberated sound.
void AddReverb(TAudio& audio, float roomSize, float damping, float wet);

// The RIFF WAVE file of the audio, 16-bit PCM, one or two channels.
std::string EncodeWav(const TAudio& audio, int channels);
