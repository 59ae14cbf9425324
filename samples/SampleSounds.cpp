/*
 * Synthesises the ambient sounds and bird calls from noise and sines, then writes them as WAV
 * files. Most loops start in NoiseLoop, which makes a seamless bed, and then get short events laid
 * over it by AddPanned; the crickets have no bed and are placed at even steps instead. The bird
 * and gull calls are one-shot: they build a single channel and pass it to CallToAudio for echo,
 * fade and level. The random makers share one seeded generator between their channels and events,
 * so adding or moving a draw changes everything after it.
 */
#include "SampleSounds.h"

#include "FileUtil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.f * kPi;

// Rounds down to whole samples. The argument must not be negative, as converting a negative float
// below -1 to size_t is undefined.
size_t Frames(float seconds) { return size_t(seconds * float(kSampleRate)); }

// A stereo loop from a continuous noise process: the process runs for the
// loop plus a fade and its tail is folded into the start.
template <class Gen>
TAudio NoiseLoop(float seconds, float fadeSeconds, Gen gen) {
    // The generator has to fill all loop + fade frames, since the extra tail is what MakeLoop
    // blends into the start. A slow modulation inside it should therefore repeat after loop
    // samples, as in MakeWaves and MakeWind.
    const size_t loop = Frames(seconds), fade = Frames(fadeSeconds);
    TAudio a(loop + fade);
    gen(a, loop);
    MakeLoop(a.L, loop, fade);
    MakeLoop(a.R, loop, fade);
    return a;
}

// A damped sine whose pitch drifts by `glide` (ratio over its length): the
// ring of a bubble or a drop.
std::vector<float> Ping(float freq, float glide, float seconds, float decay) {
    const size_t n = Frames(seconds);
    std::vector<float> v(n);
    float phase = 0.f;
    for (size_t i = 0; i < n; ++i) {
        const float t = float(i) / float(kSampleRate);
        // The pitch moves in a straight line from freq to freq * glide: 1000 Hz with a glide of
        // 1.5 passes 1250 Hz halfway. Adding up the phase step by step keeps the sine continuous
        // while its frequency changes.
        const float f = freq * (1.f + (glide - 1.f) * t / seconds);
        phase += kTwoPi * f / float(kSampleRate);
        // A 1.5 ms ramp from zero keeps the start from clicking. The decay is a time constant, so
        // a length of 3.5 times decay ends at about 3 percent of full level.
        const float attack = std::min(1.f, t / 0.0015f);
        v[i] = std::sin(phase) * attack * std::exp(-t / decay);
    }
    return v;
}

void AddPanned(TAudio& a, const std::vector<float>& s, long at, float gain, float pan) {
    // pan -1 left .. 1 right, equal power
    const float angle = (pan + 1.f) * kPi * 0.25f;
    // Cosine and sine of the same angle keep the summed power constant: pan 0 gives both sides
    // about 0.71 of the gain, and pan -1 gives the left all of it.
    AddWrapped(a.L, s, at, gain * std::cos(angle));
    AddWrapped(a.R, s, at, gain * std::sin(angle));
}

// Reverberates a loop so that it stays seamless: the loop is played twice
// through the reverb and the second pass kept, whose start carries the
// echoes of the first pass's end.
void ReverbLoop(TAudio& a, float room, float damping, float wet) {
    const size_t n = a.Frames();
    // For a loop of n frames the reverb runs over 2n; frames n to 2n - 1 are copied back, so the
    // length does not change.
    TAudio twice(n * 2);
    for (size_t i = 0; i < n; ++i) {
        twice.L[i] = twice.L[i + n] = a.L[i];
        twice.R[i] = twice.R[i + n] = a.R[i];
    }
    AddReverb(twice, room, damping, wet);
    for (size_t i = 0; i < n; ++i) {
        a.L[i] = twice.L[i + n];
        a.R[i] = twice.R[i + n];
    }
}

// Spreads values evenly by ratio rather than by difference, as the ear hears pitch: between 420
// and 1700 a draw of 0.5 gives about 845, not 1060. Both bounds must be above zero.
float LogUniform(TRandom& rng, float lo, float hi) { return lo * std::pow(hi / lo, float(rng.RandomFloat())); }

TAudio MakeWaterfall() {
    TRandom rng(501);
    TAudio a = NoiseLoop(6.f, 0.5f, [&](TAudio& b, size_t) {
        for (int ch = 0; ch < 2; ++ch) {
            std::vector<float>& out = ch == 0 ? b.L : b.R;
            // Filters and noise sources carry state from sample to sample, so each channel gets
            // fresh ones. The generator runs on from the left channel to the right, which gives
            // them different noise and a wide image.
            TPinkNoise pink, pink2;
            TLowPass body, rumble, wobble;
            THighPass dc;
            for (float& s : out) {
                const float p = pink.Next(rng);
                const float roar = body.Process(pink2.Next(rng), 900.f);
                const float low = rumble.Process(WhiteNoise(rng), 180.f);
                // Low-passing white noise at 3 Hz leaves only a faint slow wander, so it is scaled
                // by 6 before it moves the level around 1.
                const float mod = 1.f + 6.f * wobble.Process(WhiteNoise(rng), 3.f);
                s = dc.Process((0.55f * p + 1.1f * roar + 1.6f * low) * mod, 35.f);
            }
        }
    });
    Normalize(a, 0.6f);
    return a;
}

TAudio MakeBrook() {
    TRandom rng(502);
    const float seconds = 6.f;
    TAudio a = NoiseLoop(seconds, 0.4f, [&](TAudio& b, size_t) {
        for (int ch = 0; ch < 2; ++ch) {
            std::vector<float>& out = ch == 0 ? b.L : b.R;
            THighPass hp;
            TLowPass lp, mod;
            for (float& s : out) {
                // The absolute value keeps the level at 0.7 or above, so the stream swells at
                // random but does not fall silent.
                const float m = 0.7f + 8.f * std::fabs(mod.Process(WhiteNoise(rng), 4.f));
                s = lp.Process(hp.Process(WhiteNoise(rng), 900.f), 5000.f) * 0.12f * m;
            }
        }
    });
    // Bubbles: rising rings scattered round the loop.
    const long loop = long(a.Frames());
    // 330 bubbles in six seconds, about one in five of them deep and longer.
    for (int i = 0; i < int(seconds * 55.f); ++i) {
        const bool deep = rng.RandomFloat() < 0.2f;
        const float f = deep ? LogUniform(rng, 180.f, 420.f) : LogUniform(rng, 420.f, 1700.f);
        const float len = deep ? 0.09f : 0.02f + 0.05f * float(rng.RandomFloat());
        const std::vector<float> p = Ping(f, 1.4f + 0.6f * float(rng.RandomFloat()), len, len / 3.5f);
        // Multiplying two draws favours small values, so most bubbles are faint and a few stand
        // out, within 0.08 to 0.38.
        AddPanned(a, p, long(rng.RandomFloat() * double(loop)), 0.08f + 0.3f * float(rng.RandomFloat()) * float(rng.RandomFloat()),
                  float(rng.RandomFloat()) * 1.6f - 0.8f);
    }
    Normalize(a, 0.55f);
    return a;
}

TAudio MakeLake() {
    TRandom rng(503);
    const float seconds = 6.f;
    TAudio a = NoiseLoop(seconds, 0.4f, [&](TAudio& b, size_t) {
        for (int ch = 0; ch < 2; ++ch) {
            std::vector<float>& out = ch == 0 ? b.L : b.R;
            TLowPass lp;
            for (float& s : out) s = lp.Process(WhiteNoise(rng), 250.f) * 0.25f;
        }
    });
    // Small waves lapping at the shore: soft filtered splashes.
    float t = 0.f;
    // Laps start 0.75 to 1.45 seconds apart and none starts in the last 0.3 seconds. One starting
    // late can still run past the end of the loop, which is why it is added through AddPanned and
    // its AddWrapped calls.
    while (t < seconds - 0.3f) {
        const float len = 0.5f + 0.3f * float(rng.RandomFloat());
        std::vector<float> lap(Frames(len));
        TBandPass bp;
        TLowPass lp;
        const float centre = 450.f + 500.f * float(rng.RandomFloat());
        for (size_t i = 0; i < lap.size(); ++i) {
            const float tt = float(i) / float(kSampleRate);
            // Rises over 70 ms while already decaying, which makes a soft swell rather than a hit.
            const float env = std::min(1.f, tt / 0.07f) * std::exp(-tt / 0.16f);
            lap[i] = lp.Process(bp.Process(WhiteNoise(rng), centre, 0.9f), 2200.f) * env;
        }
        AddPanned(a, lap, long(t * float(kSampleRate)), 0.9f + 0.5f * float(rng.RandomFloat()), float(rng.RandomFloat()) * 1.4f - 0.7f);
        // A few drips and plops follow each lap.
        for (int k = 0; k < 3; ++k) {
            const float f = LogUniform(rng, 350.f, 1100.f);
            AddPanned(a, Ping(f, 1.5f, 0.05f, 0.014f), long((t + 0.05f + 0.3f * float(rng.RandomFloat())) * float(kSampleRate)),
                      0.12f * float(rng.RandomFloat()), float(rng.RandomFloat()) * 1.4f - 0.7f);
        }
        t += 0.75f + 0.7f * float(rng.RandomFloat());
    }
    Normalize(a, 0.5f);
    return a;
}

TAudio MakeWaves() {
    TRandom rng(504);
    const float seconds = 10.f;
    const size_t loop = Frames(seconds);
    // Two breakers per loop: the swell rises, crashes and washes out.
    auto envelope = [&](size_t i, float offset) {
        // Taking i modulo loop makes the fade tail follow the same swell as the start it is folded
        // into. The factor 2 gives a breaker every 5 seconds: it climbs for the first 32 percent,
        // 1.6 seconds, then dies away. The result stays between 0.12 and 1.
        float phase = std::fmod(float(i % loop) / float(loop) * 2.f + offset, 1.f);
        const float e = phase < 0.32f ? std::pow(phase / 0.32f, 2.2f) : std::exp(-(phase - 0.32f) / 0.22f);
        return 0.12f + 0.88f * e;
    };
    TAudio a = NoiseLoop(seconds, 0.6f, [&](TAudio& b, size_t) {
        for (int ch = 0; ch < 2; ++ch) {
            std::vector<float>& out = ch == 0 ? b.L : b.R;
            TPinkNoise pink;
            TLowPass lp, lp2, deep;
            THighPass dc;
            for (size_t i = 0; i < out.size(); ++i) {
                // The right channel runs 0.03 of a breaker, 0.15 seconds, ahead of the left, so
                // the wave seems to move across.
                const float e = envelope(i, ch == 0 ? 0.f : 0.03f);
                const float n = pink.Next(rng);
                // Louder also means brighter: the cutoff is 5450 Hz at the crest and about 325 Hz
                // at the quietest.
                const float cutoff = 250.f + 5200.f * e * e;
                const float wash = lp2.Process(lp.Process(n, cutoff), cutoff * 1.5f);
                const float boom = deep.Process(WhiteNoise(rng), 120.f) * 2.5f;
                out[i] = dc.Process(wash * e * 1.4f + boom * e, 30.f);
            }
        }
    });
    Normalize(a, 0.6f);
    return a;
}

TAudio MakeWind() {
    TRandom rng(505);
    const float seconds = 8.f;
    const size_t loop = Frames(seconds);
    TAudio a = NoiseLoop(seconds, 0.5f, [&](TAudio& b, size_t) {
        for (int ch = 0; ch < 2; ++ch) {
            std::vector<float>& out = ch == 0 ? b.L : b.R;
            TBandPass howl, whistle;
            TLowPass low;
            const float off = ch == 0 ? 0.f : 1.3f;
            for (size_t i = 0; i < out.size(); ++i) {
                // Whole cycles per loop, so the gusts repeat without a seam.
                const float p = kTwoPi * float(i % loop) / float(loop);
                // The sine factors of p, here and in gust, must stay whole numbers or the loop
                // would jump at its seam. The centre stays within 40 to 720 Hz and gust within 0.1
                // to 1, so neither reaches zero.
                const float fc = 380.f + 220.f * std::sin(p + off) + 120.f * std::sin(3.f * p + 0.5f + off);
                const float gust = 0.55f + 0.3f * std::sin(2.f * p + 1.f + off) + 0.15f * std::sin(5.f * p + off);
                // One noise sample feeds all three filters, so howl, whistle and rumble come from
                // the same gust of air.
                const float w = WhiteNoise(rng);
                const float s = howl.Process(w, fc, 4.f) * 0.9f + whistle.Process(w, fc * 2.3f, 9.f) * 0.25f * gust +
                                low.Process(w, 140.f) * 1.2f;
                out[i] = s * gust;
            }
        }
    });
    Normalize(a, 0.55f);
    return a;
}

TAudio MakeRain() {
    TRandom rng(506);
    const float seconds = 6.f;
    TAudio a = NoiseLoop(seconds, 0.4f, [&](TAudio& b, size_t) {
        for (int ch = 0; ch < 2; ++ch) {
            std::vector<float>& out = ch == 0 ? b.L : b.R;
            TPinkNoise pink;
            THighPass hp;
            TLowPass lp;
            for (float& s : out) s = lp.Process(hp.Process(pink.Next(rng), 700.f), 7000.f) * 0.5f;
        }
    });
    const long loop = long(a.Frames());
    for (int i = 0; i < int(seconds * 900.f); ++i) {
        const float f = LogUniform(rng, 1800.f, 7000.f);
        const float big = float(rng.RandomFloat());
        // The cube makes heavy drops rare: a draw of 0.5 gives a gain of about 0.06, while a draw
        // near 1 gives 0.28.
        const float gain = 0.03f + 0.25f * big * big * big;
        AddPanned(a, Ping(f, 0.8f, 0.012f, 0.0025f), long(rng.RandomFloat() * double(loop)), gain, float(rng.RandomFloat()) * 2.f - 1.f);
    }
    Normalize(a, 0.5f);
    return a;
}

TAudio MakeCrickets() {
    TRandom rng(507);
    const float seconds = 6.f;
    TAudio a(Frames(seconds));
    const long loop = long(a.Frames());
    struct TCricket {
        float Freq;
        int Chirps;  // per loop: a whole number keeps the loop seamless
        float Gain, Pan;
        int Pulses;
    };
    const TCricket crickets[] = {{4300.f, 10, 0.3f, -0.6f, 3}, {4700.f, 8, 0.22f, 0.5f, 4}, {4050.f, 9, 0.12f, 0.1f, 3}};
    for (const TCricket& c : crickets) {
        const float pulse = 0.016f, gap = 0.012f;
        std::vector<float> chirp(Frames(float(c.Pulses) * (pulse + gap)));
        for (size_t i = 0; i < chirp.size(); ++i) {
            const float t = float(i) / float(kSampleRate);
            // Position within the current pulse and gap. A squared half sine shapes the 16 ms
            // pulse and the 12 ms after it are silent, so three pulses make a chirp of 84 ms.
            const float within = std::fmod(t, pulse + gap);
            const float env = within < pulse ? std::pow(std::sin(kPi * within / pulse), 2.f) : 0.f;
            chirp[i] = (std::sin(kTwoPi * c.Freq * t) + 0.2f * std::sin(kTwoPi * c.Freq * 2.f * t)) * env;
        }
        // Integer division leaves fewer than Chirps spare samples, which just lengthen the last
        // gap. The random start lies within one period, so the crickets do not begin together.
        const long period = loop / c.Chirps;
        const long start = long(rng.RandomFloat() * double(period));
        for (int k = 0; k < c.Chirps; ++k) AddPanned(a, chirp, start + long(k) * period, c.Gain, c.Pan);
    }
    // The plain AddReverb would leave the loop's start without the echoes of its end, hence the
    // looping version, applied once all crickets are in.
    ReverbLoop(a, 0.7f, 0.4f, 0.25f);
    Normalize(a, 0.4f);
    return a;
}

// One whistled note of a bird: a sine sweeping from f0 to f1 with a
// vibrato, a touch of its octave, and a rounded envelope.
void AddNote(std::vector<float>& out, float at, float len, float f0, float f1, float gain, float vibRate = 0.f,
             float vibDepth = 0.f) {
    const size_t start = Frames(at), n = Frames(len);
    // The buffer grows as needed and notes are added, not written over, so they may overlap or
    // come in any order.
    if (out.size() < start + n) out.resize(start + n, 0.f);
    float phase = 0.f;
    for (size_t i = 0; i < n; ++i) {
        const float t = float(i) / float(kSampleRate);
        const float u = t / len;
        const float f = f0 + (f1 - f0) * u + vibDepth * std::sin(kTwoPi * vibRate * t);
        phase += kTwoPi * f / float(kSampleRate);
        // u stays below 1, which keeps the sine from going negative; a negative base with the
        // power 1.4 would give NaN.
        const float env = std::pow(std::sin(kPi * u), 1.4f);
        out[start + i] += (std::sin(phase) + 0.12f * std::sin(2.f * phase)) * env * gain;
    }
}

TAudio CallToAudio(std::vector<float> s, float tail, float room, float wet) {
    // Silence is appended before the reverb so that the echoes have room to ring out.
    s.resize(s.size() + Frames(tail), 0.f);
    TAudio a(s.size());
    a.L = s;
    a.R = s;
    AddReverb(a, room, 0.5f, wet);
    // The reverb works per channel with different delays: fold to a
    // centred image for the mono file.
    for (size_t i = 0; i < a.Frames(); ++i) a.L[i] = a.R[i] = (a.L[i] + a.R[i]) * 0.5f;
    // Fade the very end so the file stops without a click.
    const size_t fade = std::min(a.Frames(), Frames(0.05f));
    // Runs backwards from the end: i = 0 silences the last sample, and the gain climbs towards 1
    // further back. An empty signal gives a fade of 0 and skips the loop, so there is no division
    // by zero.
    for (size_t i = 0; i < fade; ++i) {
        const float k = float(i) / float(fade);
        a.L[a.Frames() - 1 - i] *= k;
        a.R[a.Frames() - 1 - i] *= k;
    }
    Normalize(a, 0.6f);
    return a;
}

TAudio MakeBird1() {
    std::vector<float> s;
    // Three sharp introductory notes, a trill, and a rising flourish.
    for (int i = 0; i < 3; ++i) AddNote(s, 0.05f + 0.13f * float(i), 0.055f, 5600.f, 4300.f, 0.7f);
    // The trill's notes last 42 ms and start 62 ms apart, leaving 20 ms of silence between them.
    // Their starting pitch drops from 4100 to 3780 Hz while each ends on 2900 Hz.
    for (int i = 0; i < 9; ++i) AddNote(s, 0.5f + 0.062f * float(i), 0.042f, 4100.f - 40.f * float(i), 2900.f, 0.9f);
    AddNote(s, 1.12f, 0.22f, 2600.f, 4600.f, 0.8f, 32.f, 260.f);
    AddNote(s, 1.38f, 0.08f, 5200.f, 3800.f, 0.6f);
    return CallToAudio(std::move(s), 0.35f, 0.6f, 0.18f);
}

TAudio MakeBird2() {
    std::vector<float> s;
    // A clear two-note whistle, given twice.
    for (int r = 0; r < 2; ++r) {
        // The second whistle starts at 0.8 seconds, after the first has ended at 0.69.
        const float at = 0.05f + 0.75f * float(r);
        AddNote(s, at, 0.28f, 3950.f, 3850.f, 0.8f, 6.f, 25.f);
        AddNote(s, at + 0.34f, 0.3f, 3300.f, 3150.f, 0.7f, 6.f, 25.f);
    }
    return CallToAudio(std::move(s), 0.4f, 0.65f, 0.2f);
}

TAudio MakeGull() {
    TRandom rng(510);
    std::vector<float> s;
    // Three cries falling away: rich harmonics over a gliding pitch, a
    // little breath noise and roughness.
    const float starts[] = {0.05f, 0.5f, 0.92f, 1.3f};
    const float lens[] = {0.34f, 0.3f, 0.27f, 0.24f};
    for (int c = 0; c < 4; ++c) {
        const size_t start = Frames(starts[c]), n = Frames(lens[c]);
        if (s.size() < start + n) s.resize(start + n, 0.f);
        float phase = 0.f;
        TBandPass formant, formant2;
        const float gain = 1.f - 0.15f * float(c);
        for (size_t i = 0; i < n; ++i) {
            const float t = float(i) / float(kSampleRate), u = t / lens[c];
            // The two branches meet at 1105 Hz when u is 0.25, so the pitch rises from 780 Hz,
            // turns without a jump and falls to about 790 Hz. Each later cry is 4 percent lower
            // and, through gain, 15 percent quieter, both measured against the first.
            const float f = (u < 0.25f ? 780.f + 1300.f * u : 1105.f - 420.f * (u - 0.25f)) * (1.f - 0.04f * float(c));
            phase += kTwoPi * f / float(kSampleRate);
            float v = 0.f;
            // Harmonics weighted by 1/k approximate a sawtooth, which gives the two band-pass
            // formants plenty of overtones to shape.
            for (int k = 1; k <= 9; ++k) v += std::sin(phase * float(k)) / float(k);
            v *= 1.f + 0.35f * std::sin(kTwoPi * 55.f * t);
            v += WhiteNoise(rng) * 0.15f;
            const float shaped = formant.Process(v, 2300.f, 2.5f) * 1.5f + formant2.Process(v, 1200.f, 2.f) * 0.8f + v * 0.15f;
            const float env = std::min(1.f, u / 0.12f) * std::pow(1.f - u, 0.8f);
            s[start + i] += shaped * env * gain;
        }
    }
    return CallToAudio(std::move(s), 0.3f, 0.5f, 0.12f);
}

}  // namespace

std::vector<TSampleSound> SampleSounds() {
    // The table holds function pointers, so listing the sounds synthesises nothing. The calls are
    // marked with 1 channel because CallToAudio leaves both sides equal; the loops differ left to
    // right and keep 2.
    return {
        {"Lake.wav", 2, MakeLake},         {"Brook.wav", 2, MakeBrook}, {"Waterfall.wav", 2, MakeWaterfall},
        {"Waves.wav", 2, MakeWaves},       {"Wind.wav", 2, MakeWind},   {"Rain.wav", 2, MakeRain},
        {"Crickets.wav", 2, MakeCrickets}, {"Bird1.wav", 1, MakeBird1}, {"Bird2.wav", 1, MakeBird2},
        {"Gull.wav", 1, MakeGull},
    };
}

void WriteSampleSounds(const std::string& folder) {
    // Sounds are made and written one by one, so an exception stops the run and leaves the files
    // already written in place.
    for (const TSampleSound& s : SampleSounds())
        WriteFileAtomic(IncludeTrailingPathDelimiter(folder) + s.FileName, EncodeWav(s.Make(), s.Channels));
}
