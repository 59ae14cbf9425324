/*
 * Makes noise, filters it sample by sample, and finishes whole buffers by looping, reverberation,
 * scaling and WAV encoding. The noise and filter objects carry state from one sample to the next,
 * so each separate signal needs its own object, fed in time order. The buffer functions work in
 * place, apart from the encoder, which returns the bytes.
 */
#include "SoundSynth.h"

#include "WavFile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

// A delay line whose output is fed back through a low-pass, giving a train of fading, duller
// echoes. The length must not be zero, and feedback has to stay below 1 for the echoes to die
// away.
class TComb {
public:
    explicit TComb(size_t n) : FBuf(n, 0.f) {}
    float Process(float x, float feedback, float damp) {
        const float y = FBuf[FPos];
        // With damp at 0 the echo returns unchanged; closer to 1, more of the previous value is
        // kept and high tones fade sooner.
        FStore = y * (1.f - damp) + FStore * damp;
        FBuf[FPos] = x + FStore * feedback;
        FPos = (FPos + 1) % FBuf.size();
        return y;
    }

private:
    std::vector<float> FBuf;
    size_t FPos = 0;
    float FStore = 0.f;
};

// Thickens the echoes: a single input of 1 comes out as -1 at once, then as 1, 0.5, 0.25 and so
// on, one delay length apart.
class TAllPass {
public:
    explicit TAllPass(size_t n) : FBuf(n, 0.f) {}
    float Process(float x) {
        const float b = FBuf[FPos];
        const float y = -x + b;
        FBuf[FPos] = x + b * 0.5f;
        FPos = (FPos + 1) % FBuf.size();
        return y;
    }

private:
    std::vector<float> FBuf;
    size_t FPos = 0;
};

// Feeds each sample to four combs side by side, then sends their sum through two all-passes in
// turn. It expects four and two delay lengths. The buffer keeps its size, so echoes beyond its end
// are lost.
void ReverbChannel(std::vector<float>& ch, const size_t* combs, const size_t* allpasses, float room, float damp, float wet) {
    std::vector<TComb> c;
    for (int i = 0; i < 4; ++i) c.emplace_back(combs[i]);
    std::vector<TAllPass> a;
    for (int i = 0; i < 2; ++i) a.emplace_back(allpasses[i]);
    for (float& s : ch) {
        float sum = 0.f;
        for (TComb& k : c) sum += k.Process(s * 0.2f, room, damp);
        for (TAllPass& k : a) sum = k.Process(sum);
        s = s * (1.f - wet) + sum * wet * 1.6f;
    }
}

}  // namespace

float WhiteNoise(TRandom& rng) { return float(rng.RandomFloat()) * 2.f - 1.f; }

float TPinkNoise::Next(TRandom& rng) {
    const float w = WhiteNoise(rng);
    // Six filters of different speeds add up to the falling spectrum; b6 holds the previous
    // sample's share, so it is replaced only after the sum has used it.
    b0 = 0.99886f * b0 + w * 0.0555179f;
    b1 = 0.99332f * b1 + w * 0.0750759f;
    b2 = 0.96900f * b2 + w * 0.1538520f;
    b3 = 0.86650f * b3 + w * 0.3104856f;
    b4 = 0.55000f * b4 + w * 0.5329522f;
    b5 = -0.7616f * b5 - w * 0.0168980f;
    const float out = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362f;
    b6 = w * 0.115926f;
    return out * 0.11f;
}

float TLowPass::Process(float x, float cutoffHz) {
    // Converts the cutoff to the fraction moved towards the input per sample: 1000 Hz gives about
    // 0.13. The floor of 1 Hz keeps that fraction above zero.
    const float k = 1.f - std::exp(-2.f * kPi * std::max(cutoffHz, 1.f) / float(kSampleRate));
    FState += (x - FState) * k;
    return FState;
}

float THighPass::Process(float x, float cutoffHz) { return x - FLow.Process(x, cutoffHz); }

float TBandPass::Process(float x, float centreHz, float q) {
    // The centre is held to a sixth of the sample rate, 7350 Hz, where f reaches 1; this keeps the
    // step size bounded.
    const float f = 2.f * std::sin(kPi * std::min(centreHz, float(kSampleRate) / 6.f) / float(kSampleRate));
    const float damp = 1.f / std::max(q, 0.5f);
    // The order matters: high uses the old states, the band uses the new high, and the low uses
    // the new band.
    const float high = x - FLow - damp * FBand;
    FBand += f * high;
    FLow += f * FBand;
    return FBand;
}

void AddWrapped(std::vector<float>& dst, const std::vector<float>& src, long at, float gain) {
    if (dst.empty()) return;
    const long n = long(dst.size());
    // The second modulo handles negative positions: in a buffer of 100, -30 becomes 70. A source
    // longer than the buffer wraps repeatedly and adds onto itself.
    long pos = ((at % n) + n) % n;
    for (float s : src) {
        dst[size_t(pos)] += s * gain;
        if (++pos == n) pos = 0;
    }
}

void MakeLoop(std::vector<float>& samples, size_t loopFrames, size_t fadeFrames) {
    // The fade can use no more than the extra tail, nor more than the loop. Without a tail it is
    // zero, and a buffer that is too short is padded with silence by the resize.
    fadeFrames = std::min(fadeFrames, samples.size() > loopFrames ? samples.size() - loopFrames : 0);
    fadeFrames = std::min(fadeFrames, loopFrames);
    for (size_t i = 0; i < fadeFrames; ++i) {
        const float t = (float(i) + 0.5f) / float(fadeFrames);
        // The loop's start fades in while the tail (what would follow the
        // loop's end) fades out: the end flows on into the start.
        const float in = std::sin(t * kPi * 0.5f), out = std::cos(t * kPi * 0.5f);
        samples[i] = samples[i] * in + samples[loopFrames + i] * out;
    }
    samples.resize(loopFrames);
}

void Normalize(TAudio& audio, float peak) {
    // The tiny start value avoids dividing by zero, so silence stays silent. Both channels share
    // one gain, which keeps their balance: a loudest peak of 0.5 and a target of 0.9 give 1.8.
    float m = 1e-9f;
    for (size_t i = 0; i < audio.Frames(); ++i) m = std::max({m, std::fabs(audio.L[i]), std::fabs(audio.R[i])});
    const float k = peak / m;
    for (size_t i = 0; i < audio.Frames(); ++i) {
        audio.L[i] *= k;
        audio.R[i] *= k;
    }
}

void AddReverb(TAudio& audio, float roomSize, float damping, float wet) {
    // Each right-hand delay is 23 samples longer than its left-hand partner, so the two echoes
    // differ and sound wide.
    static constexpr size_t kCombsL[4] = {1557, 1617, 1491, 1422}, kCombsR[4] = {1580, 1640, 1514, 1445};
    static constexpr size_t kAllL[2] = {556, 441}, kAllR[2] = {579, 464};
    ReverbChannel(audio.L, kCombsL, kAllL, roomSize, damping, wet);
    ReverbChannel(audio.R, kCombsR, kAllR, roomSize, damping, wet);
}

std::string EncodeWav(const TAudio& audio, int channels) {
    channels = channels == 1 ? 1 : 2;
    const size_t frames = size_t(audio.Frames());
    std::vector<int16_t> samples;
    samples.reserve(frames * size_t(channels));
    // Clamping first keeps the result within 16 bits: 1 becomes 32767, and louder values are cut
    // to the same.
    auto put = [&](float v) { samples.push_back(int16_t(std::lrint(std::clamp(v, -1.f, 1.f) * 32767.f))); };
    for (size_t i = 0; i < frames; ++i) {
        if (channels == 1) {
            put((audio.L[i] + audio.R[i]) * 0.5f);
        } else {
            put(audio.L[i]);
            put(audio.R[i]);
        }
    }
    return EncodeWav16(samples, channels, kSampleRate);
}
