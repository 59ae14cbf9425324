#include "SampleMusic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.f * kPi;
constexpr float kBeat = 60.f / 76.f;  // seconds per beat at 76 beats per minute
constexpr float kBar = 4.f * kBeat;
constexpr int kBars = 12;

float MidiToHz(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }
size_t At(float seconds) { return size_t(std::max(seconds, 0.f) * float(kSampleRate)); }

// One period of a soft waveform (a few harmonics falling off), looked up
// with linear interpolation: cheaper than summing sines per sample.
class TWaveTable {
public:
    explicit TWaveTable(std::initializer_list<float> harmonics) {
        for (size_t i = 0; i < kSize; ++i) {
            float v = 0.f;
            int k = 1;
            for (float h : harmonics) v += h * std::sin(kTwoPi * float(k++) * float(i) / float(kSize));
            FTable[i] = v;
        }
        FTable[kSize] = FTable[0];
    }
    float At(double phase) const {  // phase in cycles
        const double p = (phase - std::floor(phase)) * double(kSize);
        const size_t i = size_t(p);
        const float f = float(p - double(i));
        return FTable[i] + (FTable[i + 1] - FTable[i]) * f;
    }

private:
    static constexpr size_t kSize = 2048;
    std::array<float, kSize + 1> FTable{};
};

void AddStereo(TAudio& out, size_t start, const std::vector<float>& s, float gain, float pan) {
    const float angle = (pan + 1.f) * kPi * 0.25f;
    const float gl = gain * std::cos(angle), gr = gain * std::sin(angle);
    for (size_t i = 0; i < s.size() && start + i < out.Frames(); ++i) {
        out.L[start + i] += s[i] * gl;
        out.R[start + i] += s[i] * gr;
    }
}

// A held pad note: three slightly detuned voices, slow swell and release.
std::vector<float> PadNote(const TWaveTable& table, float freq, float hold) {
    const float attack = 0.7f, release = 1.4f;
    std::vector<float> s(At(hold + release));
    const double detune[3] = {0.9975, 1.0, 1.0027};
    double phase[3] = {0.0, 0.33, 0.71};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / float(kSampleRate);
        float env = std::min(1.f, t / attack);
        if (t > hold) env *= std::exp(-(t - hold) / (release * 0.35f));
        float v = 0.f;
        for (int k = 0; k < 3; ++k) {
            phase[k] += double(freq) * detune[k] / double(kSampleRate);
            v += table.At(phase[k]);
        }
        s[i] = v * env * (1.f / 3.f);
    }
    return s;
}

// A plucked string (Karplus-Strong): a burst of soft noise circulating in
// a delay line one period long, losing its brightness as it rings.
std::vector<float> Pluck(TRandom& rng, float freq, float seconds, float brightness) {
    const size_t period = std::max<size_t>(2, size_t(float(kSampleRate) / freq));
    std::vector<float> line(period);
    float lp = 0.f;
    for (float& v : line) {
        lp += (float(rng.RandomFloat()) * 2.f - 1.f - lp) * brightness;
        v = lp;
    }
    std::vector<float> s(At(seconds));
    size_t pos = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const size_t next = (pos + 1) % period;
        const float y = 0.5f * (line[pos] + line[next]) * 0.9965f;
        s[i] = line[pos];
        line[pos] = y;
        pos = next;
    }
    // A soft fade at the end of the note.
    const size_t fade = std::min(s.size(), At(0.2f));
    for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= float(i) / float(fade);
    return s;
}

// A bell-like electric piano tone: two-operator FM whose brightness dies
// away faster than the tone itself.
std::vector<float> Bell(float freq, float seconds) {
    std::vector<float> s(At(seconds));
    double pc = 0.0, pm = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / float(kSampleRate);
        const float index = 0.25f + 1.6f * std::exp(-t / 0.25f);
        pm += double(freq) / double(kSampleRate);
        pc += double(freq) / double(kSampleRate);
        const float mod = std::sin(float(kTwoPi * (pm - std::floor(pm)))) * index;
        const float v = std::sin(float(kTwoPi * (pc - std::floor(pc))) + mod);
        const float env = std::min(1.f, t / 0.006f) * std::exp(-t / 1.3f);
        const float fade = std::min(1.f, (seconds - t) / 0.15f);
        s[i] = v * env * fade;
    }
    return s;
}

struct TChord {
    float Root;                 // MIDI note of the root in the bass octave
    std::array<float, 4> Tones; // MIDI notes of the pad voicing
    float Beats = 4.f;
};

}  // namespace

TAudio ComposeSampleMusic() {
    // D  Bm  G  A | D  F#m  G  A | Bm  G  Em-A  D
    const std::vector<TChord> chords = {
        {38, {62, 66, 69, 76}}, {35, {59, 62, 66, 69}}, {43, {59, 62, 67, 71}}, {45, {61, 64, 69, 71}},
        {38, {62, 66, 69, 76}}, {42, {61, 66, 69, 73}}, {43, {59, 62, 67, 71}}, {45, {61, 64, 69, 73}},
        {35, {59, 62, 66, 69}}, {43, {62, 67, 71, 74}}, {40, {59, 64, 67, 71}, 2.f}, {45, {61, 64, 67, 69}, 2.f},
        {38, {62, 66, 69, 74}},
    };
    // The melody from the fifth bar: (MIDI note, beats); 0 is a rest.
    const std::vector<std::pair<float, float>> melody = {
        {78, 2}, {76, 1}, {74, 1}, {73, 2}, {69, 1}, {73, 1}, {74, 1.5f}, {71, 0.5f}, {74, 1}, {79, 1}, {76, 3}, {73, 1},
        {74, 2}, {78, 1}, {83, 1}, {81, 2}, {79, 1}, {78, 1}, {76, 1}, {79, 1}, {78, 1}, {76, 1}, {74, 4},
    };
    const float length = float(kBars) * kBar + 4.5f;
    TAudio music(At(length));
    TRandom rng(601);
    const TWaveTable padTable({1.f, 0.42f, 0.2f, 0.1f, 0.05f});
    const TWaveTable bassTable({1.f, 0.3f, 0.08f});

    float t = 0.f;
    for (size_t c = 0; c < chords.size(); ++c) {
        const TChord& ch = chords[c];
        const float len = ch.Beats * kBeat;
        const bool last = c + 1 == chords.size();
        const float hold = last ? len + 2.f : len + 0.15f;
        for (size_t k = 0; k < ch.Tones.size(); ++k)
            AddStereo(music, At(t), PadNote(padTable, MidiToHz(ch.Tones[k]), hold), 0.07f, k % 2 ? 0.35f : -0.35f);
        // Bass: the root on the first beat, its fifth or octave later on.
        std::vector<float> bass(At(len + 0.6f));
        double phase = 0.0;
        for (size_t i = 0; i < bass.size(); ++i) {
            const float tt = float(i) / float(kSampleRate);
            const float note = (tt < len * 0.75f || ch.Beats < 4.f) ? ch.Root : ch.Root + 7.f;
            phase += double(MidiToHz(note)) / double(kSampleRate);
            const float env = std::min(1.f, tt / 0.02f) * (0.55f + 0.45f * std::exp(-tt / 0.8f)) * std::min(1.f, (len + 0.6f - tt) / 0.5f);
            bass[i] = bassTable.At(phase) * env;
        }
        if (c > 0) AddStereo(music, At(t), bass, 0.22f, 0.f);
        // Arpeggio on eighth notes from the second bar on.
        if (c > 0) {
            const float pattern[8] = {0, 2, 3, 1, 3, 2, 1, 2};
            const int steps = int(ch.Beats * 2.f);
            for (int i = 0; i < steps; ++i) {
                const float note = ch.Tones[size_t(pattern[i % 8])] + 12.f;
                const float vel = (i % 2 == 0 ? 0.9f : 0.65f) * (0.85f + 0.3f * float(rng.RandomFloat()));
                AddStereo(music, At(t + float(i) * kBeat * 0.5f), Pluck(rng, MidiToHz(note), 1.6f, 0.45f), 0.16f * vel,
                          i % 2 ? 0.45f : -0.25f);
            }
        }
        if (last) {
            const float note = ch.Tones[0] + 12.f;
            AddStereo(music, At(t), Pluck(rng, MidiToHz(note), 3.5f, 0.4f), 0.16f, 0.f);
        }
        t += len;
    }
    float m = 4.f * kBar;
    for (const auto& [note, beats] : melody) {
        if (note > 0.f) AddStereo(music, At(m), Bell(MidiToHz(note), beats * kBeat + 1.2f), 0.2f, 0.05f);
        m += beats * kBeat;
    }
    AddReverb(music, 0.84f, 0.45f, 0.28f);
    // Fade in briefly and out over the last seconds.
    const size_t n = music.Frames(), in = At(0.4f), out = At(3.5f);
    for (size_t i = 0; i < n; ++i) {
        float g = 1.f;
        if (i < in) g = float(i) / float(in);
        if (i + out > n) g *= float(n - i) / float(out);
        music.L[i] *= g;
        music.R[i] *= g;
    }
    Normalize(music, 0.8f);
    return music;
}
