// The engine against the plain reference, frame after frame, on random
// projects: several regions, reflection, perspective, distortion, both wave
// directions, odd sizes, regions touching the picture's edges, weather, and
// frames large enough to be spread over the worker threads.
#include "ReferenceEngine.h"
#include "uAnimEngine.h"
#include "uOVProject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// A tick source that advances by pseudo-random steps, the same for every copy
// made with the same seed.
TTickSource SteppingClock(uint64_t seed) {
    auto rnd = std::make_shared<TRandom>(seed);
    auto now = std::make_shared<int64_t>(1000);
    return [rnd, now] {
        *now += rnd->Random(3) == 0 ? 0 : rnd->Random(70);
        return *now;
    };
}

void PaintRect(TBitmap32& mask, int x0, int y0, int x1, int y1, uint32_t colour) {
    for (int y = std::max(0, y0); y < std::min(mask.Height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(mask.Width(), x1); ++x) mask.SetPixel(x, y, colour);
}

void RandomMask(TRandom& rnd, TBitmap32& mask) {
    const int w = mask.Width(), h = mask.Height();
    const int shapes = 1 + rnd.Random(6);
    for (int k = 0; k < shapes; ++k) {
        const uint32_t colour = RegionColors[size_t(rnd.Random(4))];
        switch (rnd.Random(4)) {
            case 0:  // a band over the whole width, often down to the bottom edge
                PaintRect(mask, 0, rnd.Random(h), w, rnd.Random(2) ? h : rnd.Random(h + 1), colour);
                break;
            case 1:  // a box anywhere, clipped at the edges
                PaintRect(mask, rnd.Random(w + 20) - 10, rnd.Random(h + 20) - 10, rnd.Random(w + 20), rnd.Random(h + 20),
                          colour);
                break;
            case 2: {  // a ragged blob
                const int cx = rnd.Random(w), cy = rnd.Random(h), rad = 1 + rnd.Random(std::max(1, w / 3));
                for (int y = cy - rad; y <= cy + rad; ++y)
                    for (int x = cx - rad; x <= cx + rad; ++x)
                        if (x >= 0 && y >= 0 && x < w && y < h && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= rad * rad &&
                            rnd.Random(8) != 0)
                            mask.SetPixel(x, y, colour);
                break;
            }
            default:  // the full picture
                PaintRect(mask, 0, 0, w, h, colour);
                break;
        }
    }
    // Scattered pixels, some of no region (a colour with a fourth byte).
    for (int k = rnd.Random(w * h / 20 + 1); k > 0; --k)
        mask.SetPixel(rnd.Random(w), rnd.Random(h), rnd.Random(3) ? RegionColors[size_t(rnd.Random(4))] : 0xFF0000FFu);
}

void RandomWaves(TRandom& rnd, TProject& p, int height) {
    for (TWaveParam& w : p.WaveParams) {
        w.Amplitude = rnd.Random(8) == 0 ? rnd.Random(100000) - 500 : 1 + rnd.Random(100);
        w.Frequency = rnd.Random(101);
        w.Speed = 1 + rnd.Random(100);
        w.Direction = rnd.Random(2);
        w.Horizontal = uint8_t(rnd.Random(2) * (1 + rnd.Random(2)));
        w.Vertical = uint8_t(rnd.Random(4) != 0);
        w.Perspective = uint8_t(rnd.Random(2));
        const int ripple = rnd.Random(10);
        w.Ripple = ripple == 0 ? 0 : ripple == 1 ? -90 : ripple == 2 ? 1000 : 180 + rnd.Random(181);
        const int distortion = rnd.Random(10);
        w.Distortion = distortion < 3 ? 0 : distortion == 3 ? 1 : distortion == 4 ? height * 2 + rnd.Random(50) : rnd.Random(51);
        w.Reflection = uint8_t(rnd.Random(3) == 0);
    }
}

void RandomWeather(TRandom& rnd, TProject& p) {
    TWeatherParam& w = p.WeatherParam;
    w.WeatherType = rnd.Random(4);  // 3: the bare weather bitmap
    w.ParticleCount = rnd.Random(1200);
    w.Speed = rnd.Random(21);
    w.Wind = rnd.Random(181);
    w.Length = 5 + rnd.Random(26);
    w.Opacity = rnd.Random(11);
}

// Lakes: wide bands with a ragged shore and boxes side by side, so that
// most rows hold a region in one run, with few distortion shifts (the
// rows copied without per-pixel tests) and now and then an island.
void LakeMask(TRandom& rnd, TBitmap32& mask) {
    const int w = mask.Width(), h = mask.Height();
    for (int k = 1 + rnd.Random(4); k > 0; --k) {
        const uint32_t colour = RegionColors[size_t(rnd.Random(4))];
        if (rnd.Random(2)) {
            const int top = rnd.Random(h), bottom = rnd.Random(3) ? h : top + rnd.Random(h - top + 1);
            for (int x = 0; x < w; ++x) PaintRect(mask, x, top + rnd.Random(4), x + 1, bottom, colour);
        } else {
            const int x0 = rnd.Random(w), y0 = rnd.Random(h);
            PaintRect(mask, x0, y0, x0 + 1 + rnd.Random(w), y0 + 1 + rnd.Random(h), colour);
        }
    }
    if (rnd.Random(2)) {
        const int cx = rnd.Random(w), cy = rnd.Random(h);
        for (int k = rnd.Random(40); k > 0; --k) mask.SetPixel(std::min(w - 1, cx + rnd.Random(9)), std::min(h - 1, cy + rnd.Random(5)), 0);
    }
}

std::unique_ptr<TProject> RandomProject(TRandom& rnd, int w, int h, bool lakes = false) {
    auto p = std::make_unique<TProject>();
    p->Picture.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p->Picture.SetPixel(x, y, Color32(uint8_t(x * 7 + y), uint8_t(y * 3), uint8_t(rnd.Random(256))));
    // Now and then a mask of another size than the picture.
    const int mw = rnd.Random(6) == 0 ? w + rnd.Random(9) - 4 : w, mh = rnd.Random(6) == 0 ? h + rnd.Random(9) - 4 : h;
    p->Mask.SetSize(std::max(mw, 0), std::max(mh, 0));
    if (!p->Mask.Empty()) lakes ? LakeMask(rnd, p->Mask) : RandomMask(rnd, p->Mask);
    RandomWaves(rnd, *p, h);
    if (lakes)
        for (TWaveParam& wave : p->WaveParams) {
            wave.Distortion = rnd.Random(4) == 0 ? 0 : 2 + rnd.Random(9);
            if (rnd.Random(3)) wave.Amplitude = rnd.Random(40);
        }
    RandomWeather(rnd, *p);
    p->Speed = rnd.Random(5) == 0 ? 10 + rnd.Random(490) : 100;
    return p;
}

bool SameBitmap(const TBitmap32& a, const TBitmap32& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && std::memcmp(a.Bits(), b.Bits(), a.ByteCount()) == 0;
}

// How a run spreads and writes its frames, and whether it has snow or rain.
struct TRunWay {
    TAnimEngine::TFramePass Pass{};
    bool Particles = false;  // snow or rain over every frame (else weather at random)
};

// Steps both engines side by side and compares everything a caller can see.
void RunSideBySide(uint64_t seed, int w, int h, int frames, bool lakes = false, const TRunWay& way = {}) {
    TRandom rnd(seed);
    auto project = RandomProject(rnd, w, h, lakes);
    if (way.Particles) {
        project->WeatherParam.WeatherType = 1 + int32_t(seed % 2);
        project->WeatherParam.ParticleCount = 300 + rnd.Random(700);
        project->WeatherParam.Opacity = 3 + rnd.Random(8);
    }
    const bool weather = way.Particles || rnd.Random(3) != 0;
    const bool timeBased = rnd.Random(3) != 0;
    TAnimEngine engine(SteppingClock(seed), [seed] { return seed * 31 + 7; });
    TReferenceEngine reference(SteppingClock(seed), [seed] { return seed * 31 + 7; });
    engine.SetFramePass(way.Pass);
    engine.SetProject(*project);
    reference.SetProject(*project);
    engine.SetTimeBased(timeBased);
    reference.FTimeBased = timeBased;
    engine.Start();
    reference.Start();
    engine.SetWeather(weather);
    reference.SetWeather(weather);
    ASSERT_TRUE(SameBitmap(engine.Output(), reference.FOutput)) << "seed " << seed << " after Start";
    for (int f = 0; f < frames; ++f) {
        if (f == frames / 2 && rnd.Random(2)) {
            // A mask edit in the middle of the run, as the studio makes one.
            PaintRect(project->Mask, rnd.Random(w), rnd.Random(h), rnd.Random(w + 1), h, RegionColors[size_t(rnd.Random(4))]);
            engine.MaskChanged();
            reference.ResetOutput();
            reference.BuildRegionMap();
        }
        engine.NextFrame();
        reference.NextFrame();
        ASSERT_TRUE(SameBitmap(engine.Output(), reference.FOutput)) << "seed " << seed << " frame " << f;
        ASSERT_TRUE(SameBitmap(engine.GetOutput(), reference.GetOutput())) << "seed " << seed << " frame " << f;
        ASSERT_EQ(engine.Phases(), reference.FPhases) << "seed " << seed << " frame " << f;
        ASSERT_EQ(engine.CyclePhase(), reference.FCyclePhase) << "seed " << seed << " frame " << f;
    }
}

}  // namespace

TEST(AnimEngineDiff, SmallRandomProjectsMatchTheReference) {
    TRandom sizes(12345);
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        const int w = 1 + sizes.Random(97), h = 1 + sizes.Random(83);
        RunSideBySide(seed, w, h, 12);
        if (HasFatalFailure()) return;
    }
}

TEST(AnimEngineDiff, LargeRandomProjectsMatchTheReferenceOnTheWorkerThreads) {
    // Above the size at which the engine spreads its rows over workers.
    const int sizes[][2] = {{601, 317}, {1021, 599}, {433, 1009}, {777, 555}, {1283, 211}, {640, 480}};
    uint64_t seed = 1000;
    for (const auto& s : sizes)
        for (int k = 0; k < 4; ++k) {
            RunSideBySide(++seed, s[0], s[1], 8);
            if (HasFatalFailure()) return;
        }
}

TEST(AnimEngineDiff, LargeLakesWithFewDistortionShiftsMatchTheReference) {
    // Rows of one run and small shifts: the copy without per-pixel tests,
    // next to the tested columns at the shore, the picture's edges and
    // between regions.
    const int sizes[][2] = {{1283, 411}, {2001, 300}, {700, 650}, {1600, 240}, {53, 3000}};
    uint64_t seed = 5000;
    for (const auto& s : sizes)
        for (int k = 0; k < 8; ++k) {
            RunSideBySide(++seed, s[0], s[1], 6, true);
            if (HasFatalFailure()) return;
        }
}

TEST(AnimEngineDiff, EveryWayOfSpreadingAndWritingAFrameMatchesTheReference) {
    // One thread or a few sharing the bands; snow or rain folded into the
    // same pass, each weather row copied from its output row as it is made,
    // written past the caches or not (forced here on frames below the size
    // that does it), and the particles drawn over the rows band by band.
    // {participants, frame size from which weather rows are written past
    // the caches}.
    const TRunWay ways[] = {
        {{1, 0}, true},
        {{2, 0}, true},
        {{3, INT64_MAX}, true},
        {{2, INT64_MAX}, false},
        {{1, 0}, false},
        {{4, 0}, false},
    };
    const int sizes[][2] = {{601, 317}, {1283, 211}, {433, 1009}};
    uint64_t seed = 9000;
    for (const TRunWay& way : ways)
        for (const auto& s : sizes)
            for (const bool lakes : {false, true}) {
                RunSideBySide(++seed, s[0], s[1], 6, lakes, way);
                if (HasFatalFailure()) return;
            }
}
