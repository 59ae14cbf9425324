// The animation engine's arithmetic on small pictures whose rows and columns
// are told apart by their pixel values.
#include "Rounding.h"
#include "uAnimEngine.h"
#include "uOVProject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>

// Every allocation of this test program is counted, so that a test can show
// that a frame allocates nothing.
namespace {
std::atomic<long> gAllocations{0};
}
namespace {
void* CountedAllocation(size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace
void* operator new(size_t n) { return CountedAllocation(n); }
void* operator new[](size_t n) { return CountedAllocation(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// A picture whose pixel (x, y) is 0xFF000000 + y * 1000 + x: a pixel names
// its source row and column.
TColor32 At(int x, int y) { return 0xFF000000u + TColor32(y * 1000 + x); }
int RowOf(TColor32 c) { return int((c & 0x00FFFFFFu) / 1000); }
int ColumnOf(TColor32 c) { return int((c & 0x00FFFFFFu) % 1000); }

void FillRegion(TBitmap32& mask, int x0, int y0, int x1, int y1, int region) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) mask.SetPixel(x, y, RegionColors[size_t(region - 1)]);
}

std::unique_ptr<TProject> MakeProject(int w, int h) {
    auto p = std::make_unique<TProject>();
    p->Picture.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p->Picture.SetPixel(x, y, At(x, y));
    p->Mask.SetSize(w, h);
    return p;
}

TWaveParam Wave(int amplitude, int frequency, bool vertical, bool horizontal, int ripple = 360) {
    TWaveParam w;
    w.Amplitude = amplitude;
    w.Frequency = frequency;
    w.Speed = 0;
    w.Vertical = vertical;
    w.Horizontal = horizontal;
    w.Ripple = ripple;
    return w;
}

// An engine on a clock the test moves by hand.
struct TRig {
    int64_t Now = 1000;
    TAnimEngine Engine{[this] { return Now; }, [] { return uint64_t(99); }};
};

bool Same(const TBitmap32& a, const TBitmap32& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && std::memcmp(a.Bits(), b.Bits(), a.ByteCount()) == 0;
}

}  // namespace

TEST(AnimEngine, WorkedExampleRowSixtyTakesRowSixtyTwoAndRowFiftyIsNotWritten) {
    auto p = MakeProject(8, 100);
    FillRegion(p->Mask, 0, 50, 8, 100, 1);
    p->WaveParams[0] = Wave(6, 17, true, false);
    TRig rig;
    rig.Engine.SetProject(*p);
    rig.Engine.Start();
    EXPECT_TRUE(Same(rig.Engine.Output(), p->Picture));  // the still picture after Start
    ASSERT_EQ(rig.Engine.Phase(0), 0);
    rig.Engine.Output().SetPixel(3, 50, 0x12345678u);  // a marker: row 50 must keep it
    rig.Engine.NextFrame();
    for (int x = 0; x < 8; ++x) EXPECT_EQ(rig.Engine.Output().Pixel(x, 60), At(x, 62)) << x;
    EXPECT_EQ(rig.Engine.Output().Pixel(3, 50), 0x12345678u);
    for (int y = 0; y < 50; ++y) EXPECT_EQ(rig.Engine.Output().Pixel(0, y), At(0, y)) << "above the region";
    // Every written row of the region takes Round(6 cos((100 - y) 17 x 360 / 100 rem 360)) rows below.
    for (int y = 51; y < 100; ++y) {
        const int theta = int(RoundHalfEven((100 - y) * 17.0 * 360 / 100));
        const int v = int(RoundHalfEven(std::cos((theta % 360) * std::numbers::pi / 180) * 6));
        const int src = std::clamp(y + v, 0, 99);
        if (src >= 50) {
            EXPECT_EQ(RowOf(rig.Engine.Output().Pixel(0, y)), src) << y;
        }
    }
}

TEST(AnimEngine, PhaseStepFollowsTheTimeBaseSpeedAndDirection) {
    const struct {
        int speed, elapsed, percent;
        bool timeBased;
        int direction, step;
    } cases[] = {
        {15, 32, 100, true, 1, 10},   // Round(9.6)
        {15, 32, 50, true, 1, 5},     // Round(4.8)
        {15, 32, 100, true, 0, -10},  // Direction 0 lowers the phase
        {10, 50, 100, true, 1, 10},   // 50 ms: Speed degrees
        {25, 10, 100, true, 1, 5},
        {5, 10, 100, true, 1, 1},     // 1.0
        {5, 5, 100, true, 1, 0},      // Round(0.5) = 0, halves to even
        {15, 15, 100, true, 1, 4},    // Round(4.5) = 4
        {7, 1234, 100, false, 1, 7},  // fixed step: whatever the time
        {7, 0, 150, false, 0, -10},   // Round(10.5) = 10
        {9, 0, 50, false, 1, 4},      // Round(4.5) = 4
    };
    for (const auto& c : cases) {
        auto p = MakeProject(4, 4);
        p->WaveParams[2].Speed = c.speed;
        p->WaveParams[2].Direction = c.direction;
        p->Speed = c.percent;
        TRig rig;
        rig.Engine.SetProject(*p);
        rig.Engine.SetTimeBased(c.timeBased);
        rig.Engine.Start();
        const int32_t before = rig.Engine.Phase(2);
        rig.Now += c.elapsed;
        rig.Engine.NextFrame();
        EXPECT_EQ(rig.Engine.Phase(2) - before, c.step) << c.speed << " " << c.elapsed << " " << c.percent;
    }
}

TEST(AnimEngine, RippleRestartsTheCosineAndNegativePhasesKeepTheirSign) {
    // Frequency 0: every row's phase is the region's phase theta, and row 100
    // of 200 takes the row VOff = Round(50 cos(theta rem Ripple)) below it.
    const struct {
        int ripple, theta, voff;
    } cases[] = {
        {360, -370, 49},  // -10 degrees
        {180, -370, 49},  // -10, not 170
        {270, -370, -9},  // -100, not 170
        {360, 200, -47},
        {180, 200, 47},   // the saw-tooth: 20 degrees
        {0, 200, -47},    // no Ripple: a full turn
        {-90, 200, -47},
        {360, 90, 0},
    };
    for (const auto& c : cases) {
        auto p = MakeProject(3, 200);
        FillRegion(p->Mask, 0, 0, 3, 200, 2);
        p->WaveParams[1] = Wave(50, 0, true, false, c.ripple);
        TRig rig;
        rig.Engine.SetProject(*p);
        rig.Engine.Start();
        rig.Engine.SetPhase(1, c.theta);
        rig.Engine.NextFrame();
        EXPECT_EQ(RowOf(rig.Engine.Output().Pixel(1, 100)), 100 + c.voff) << c.ripple << " " << c.theta;
    }
}

TEST(AnimEngine, HorizontalWavesShiftColumnsAndTestTheShiftedColumn) {
    // theta 0: HOff = amplitude. Columns 0..9 are region 1, 10..19 region 2.
    auto p = MakeProject(20, 10);
    FillRegion(p->Mask, 0, 0, 10, 10, 1);
    FillRegion(p->Mask, 10, 0, 20, 10, 2);
    p->WaveParams[0] = Wave(3, 0, false, true);
    TRig rig;
    rig.Engine.SetProject(*p);
    rig.Engine.Start();
    rig.Engine.Output().Clear(0);
    rig.Engine.NextFrame();
    for (int x = 0; x < 7; ++x) EXPECT_EQ(ColumnOf(rig.Engine.Output().Pixel(x, 4)), x + 3) << x;
    // Columns 7..9 would read region 2's columns 10..12: not written.
    for (int x = 7; x < 10; ++x) EXPECT_EQ(rig.Engine.Output().Pixel(x, 4), 0u) << x;
    // Region 2 has no wave of its own: written in place.
    for (int x = 10; x < 20; ++x) EXPECT_EQ(rig.Engine.Output().Pixel(x, 4), At(x, 4)) << x;
}

TEST(AnimEngine, DistortionZeroAndOneGiveNoShiftsLargerRangesStayInRange) {
    auto p = MakeProject(300, 10);
    p->WaveParams[0].Distortion = 0;
    p->WaveParams[1].Distortion = 1;
    p->WaveParams[2].Distortion = 5;
    p->WaveParams[3].Distortion = -4;  // damaged: no shift
    TRig rig;
    rig.Engine.SetProject(*p);
    rig.Engine.Start();
    for (int r : {0, 1, 3}) {
        ASSERT_EQ(rig.Engine.Distortion(r).size(), 300u);
        for (int32_t d : rig.Engine.Distortion(r)) EXPECT_EQ(d, 0) << r;
    }
    bool seen[5] = {};
    for (int32_t d : rig.Engine.Distortion(2)) {
        ASSERT_TRUE(d >= 0 && d < 5);
        seen[d] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST(AnimEngine, DistortionDelaysEachColumnByItsShift) {
    // No wave: column x of row y is written to row y - d(x) from row y - d(x),
    // so a still picture stays still and nothing leaves its column.
    auto p = MakeProject(40, 60);
    FillRegion(p->Mask, 0, 20, 40, 60, 1);
    p->WaveParams[0] = Wave(0, 0, true, true);
    p->WaveParams[0].Distortion = 7;
    TRig rig;
    rig.Engine.SetProject(*p);
    rig.Engine.Start();
    rig.Engine.NextFrame();
    EXPECT_TRUE(Same(rig.Engine.Output(), p->Picture));
    // With a vertical offset of 2 (Amplitude 2, theta 0) the column's rows
    // keep their distance to the source: output (x, y - d) takes row y - d + 2.
    p->WaveParams[0].Amplitude = 2;
    p->WaveParams[0].Horizontal = 0;
    rig.Engine.Output().Clear(0);
    rig.Engine.SetPhase(0, 0);
    rig.Engine.NextFrame();
    for (int x = 0; x < 40; ++x) {
        const int d = rig.Engine.Distortion(0)[size_t(x)];
        for (int y = 20; y < 58; ++y) {
            const int dst = y - d;
            if (dst >= 20) {
                EXPECT_EQ(rig.Engine.Output().Pixel(x, dst), At(x, dst + 2)) << x << "," << dst;
            }
        }
    }
}

TEST(AnimEngine, ReflectionMirrorsTheRowsAboveAndKeepsThePictureWhereNothingIsAbove) {
    auto p = MakeProject(6, 40);
    FillRegion(p->Mask, 0, 0, 3, 40, 1);   // starts at row 0
    FillRegion(p->Mask, 3, 10, 6, 40, 3);  // starts at row 10
    p->WaveParams[0].Reflection = 1;
    p->WaveParams[2].Reflection = 1;
    TRig rig;
    rig.Engine.SetProject(*p);
    rig.Engine.Start();
    ASSERT_TRUE(rig.Engine.HasReflection());
    const TBitmap32& r = rig.Engine.Reflection();
    for (int y = 0; y < 40; ++y) EXPECT_EQ(r.Pixel(1, y), At(1, y)) << "row 0 region, row " << y;
    for (int y = 0; y < 10; ++y) EXPECT_EQ(r.Pixel(4, y), At(4, y)) << y;
    for (int y = 10; y < 20; ++y) EXPECT_EQ(r.Pixel(4, y), At(4, 19 - y)) << y;  // 10 shows 9, 19 shows 0
    for (int y = 20; y < 40; ++y) EXPECT_EQ(r.Pixel(4, y), At(4, y)) << y;
    // Still picture after Start, mirrored water after a frame.
    EXPECT_TRUE(Same(rig.Engine.Output(), p->Picture));
    rig.Engine.NextFrame();
    EXPECT_EQ(rig.Engine.Output().Pixel(4, 12), At(4, 7));

    // The studio edits the mask: the region now starts at row 2. Rows whose
    // mirror source lies above the picture show the picture again.
    FillRegion(p->Mask, 3, 2, 6, 10, 3);
    rig.Engine.MaskChanged();
    EXPECT_TRUE(Same(rig.Engine.Output(), p->Picture));
    EXPECT_EQ(r.Pixel(4, 2), At(4, 1));
    EXPECT_EQ(r.Pixel(4, 3), At(4, 0));
    for (int y = 4; y < 40; ++y) EXPECT_EQ(r.Pixel(4, y), At(4, y)) << y;
}

TEST(AnimEngine, AWaveRecordChangedWhileRunningRebuildsReflectionAndDistortion) {
    auto p = MakeProject(6, 40);
    FillRegion(p->Mask, 0, 10, 6, 40, 1);
    TRig rig;
    rig.Engine.SetProject(*p);
    rig.Engine.Start();
    rig.Engine.NextFrame();
    ASSERT_FALSE(rig.Engine.HasReflection());
    const int32_t phase = rig.Engine.Phase(0);

    // Reflection on: the water mirrors the rows above it from the next frame.
    p->WaveParams[0].Reflection = 1;
    p->WaveParams[0].Distortion = 4;
    rig.Engine.WaveChanged();
    ASSERT_TRUE(rig.Engine.HasReflection());
    EXPECT_EQ(rig.Engine.Reflection().Pixel(2, 12), At(2, 7));
    for (int32_t d : rig.Engine.Distortion(0)) EXPECT_TRUE(d >= 0 && d < 4);
    EXPECT_EQ(rig.Engine.Phase(0), phase);  // the run goes on: no restart
    rig.Engine.NextFrame();
    EXPECT_EQ(rig.Engine.Output().Pixel(2, 12), At(2, 7));

    // Reflection off again: the water shows the picture's own rows.
    p->WaveParams[0].Reflection = 0;
    p->WaveParams[0].Distortion = 0;
    rig.Engine.WaveChanged();
    EXPECT_FALSE(rig.Engine.HasReflection());
    rig.Engine.NextFrame();
    EXPECT_EQ(rig.Engine.Output().Pixel(2, 12), At(2, 12));
}

TEST(AnimEngine, MaskWithoutRegionsLeavesThePictureForever) {
    auto p = MakeProject(30, 20);
    p->Mask.Clear(0xFF0000FFu);  // blue with a fourth byte: no region
    for (TWaveParam& w : p->WaveParams) w = Wave(5, 10, true, true);
    TRig rig;
    rig.Engine.SetProject(*p);
    rig.Engine.Start();
    for (int f = 0; f < 5; ++f) {
        rig.Now += 40;
        rig.Engine.NextFrame();
        ASSERT_TRUE(Same(rig.Engine.Output(), p->Picture)) << f;
    }
}

TEST(AnimEngine, CyclePhaseIsTheFourthRegionsPhaseBeforeTheStep) {
    auto p = MakeProject(5, 5);
    p->WaveParams[3].Speed = 100;
    p->WaveParams[3].Direction = 1;
    p->WaveParams[0].Speed = 7;
    TRig rig;
    rig.Engine.SetProject(*p);
    rig.Engine.SetTimeBased(false);
    rig.Engine.Start();  // one frame: phase 100
    const int expected[] = {100, 200, 300, 40, 140};
    for (int e : expected) {
        rig.Engine.NextFrame();
        EXPECT_EQ(rig.Engine.CyclePhase(), e);
    }
    p->WaveParams[3].Direction = 0;  // falling below zero: the absolute value
    rig.Engine.SetPhase(3, -30);
    rig.Engine.NextFrame();
    EXPECT_EQ(rig.Engine.CyclePhase(), 30);
}

TEST(AnimEngine, WeatherBitmapFollowsTheFrame) {
    auto p = MakeProject(40, 30);
    FillRegion(p->Mask, 0, 10, 40, 30, 1);
    p->WaveParams[0] = Wave(4, 10, true, false);
    p->WaveParams[0].Speed = 10;
    p->WeatherParam.WeatherType = 3;  // neither snow nor rain: the bare weather bitmap
    TRig rig;
    rig.Engine.SetProject(*p);
    rig.Engine.Start();
    rig.Engine.SetWeather(true);
    ASSERT_TRUE(rig.Engine.WeatherBitmap());
    EXPECT_EQ(&rig.Engine.GetOutput(), rig.Engine.WeatherBitmap());
    EXPECT_EQ(rig.Engine.GetOutput().Pixel(5, 5), 0u);  // holds the frame only after the next step
    for (int f = 0; f < 3; ++f) {
        rig.Now += 30;
        rig.Engine.NextFrame();
        EXPECT_TRUE(Same(rig.Engine.GetOutput(), rig.Engine.Output())) << f;
    }
    rig.Engine.SetWeather(false);
    EXPECT_FALSE(rig.Engine.WeatherBitmap());
    EXPECT_EQ(&rig.Engine.GetOutput(), &rig.Engine.Output());
}

TEST(AnimEngine, SnowAndRainOverlaysTakeTheirSettings) {
    auto p = MakeProject(60, 40);
    p->WeatherParam = {1, 5000, 10, 70, 10, 9};
    TRig rig;
    rig.Engine.SetProject(*p);
    rig.Engine.Start();
    rig.Engine.SetWeather(true);
    ASSERT_TRUE(rig.Engine.Snow());
    EXPECT_EQ(rig.Engine.Snow()->FFlakes.size(), 1000u);
    EXPECT_EQ(rig.Engine.Snow()->FTarget, rig.Engine.WeatherBitmap());
    rig.Engine.SetSpeed(40);
    EXPECT_EQ(rig.Engine.Snow()->FSpeedPercent, 40);
    rig.Now += 20;
    rig.Engine.NextFrame();
    EXPECT_EQ(rig.Engine.Snow()->FElapsed, 20);
    EXPECT_EQ(rig.Engine.Snow()->FOpacity, 9);
    EXPECT_FALSE(Same(rig.Engine.GetOutput(), rig.Engine.Output()));  // flakes drawn over the frame

    p->WeatherParam.ParticleCount = 12;
    rig.Engine.ReseedWeather();
    EXPECT_EQ(rig.Engine.Snow()->FFlakes.size(), 12u);
    rig.Engine.Stop();

    p->WeatherParam = {2, -5, 30, 0, 20, 6};
    rig.Engine.SetWeather(true);
    ASSERT_TRUE(rig.Engine.Rain());
    EXPECT_FALSE(rig.Engine.Snow());
    EXPECT_EQ(rig.Engine.Rain()->FDrops.size(), 0u);  // a negative count gives none
    p->WeatherParam.ParticleCount = 50;
    rig.Engine.ReseedWeather();
    EXPECT_EQ(rig.Engine.Rain()->FDrops.size(), 50u);
    rig.Engine.NextFrame();
    EXPECT_EQ(rig.Engine.Rain()->FAngle, 180);
    EXPECT_EQ(rig.Engine.Rain()->FLengthFactor, 20);
    EXPECT_EQ(rig.Engine.Rain()->FSpeedIndex, 30);  // kept as given, read clamped
}

TEST(AnimEngine, TwoEnginesWithTheSameSeedSteppedAlternatelyGiveIdenticalFrames) {
    auto p = MakeProject(700, 300);  // large enough for the worker threads
    FillRegion(p->Mask, 0, 100, 350, 300, 1);
    FillRegion(p->Mask, 350, 120, 700, 300, 2);
    p->WaveParams[0] = Wave(9, 30, true, true);
    p->WaveParams[0].Distortion = 12;
    p->WaveParams[0].Speed = 11;
    p->WaveParams[1] = Wave(5, 12, true, false);
    p->WaveParams[1].Perspective = 1;
    p->WaveParams[1].Reflection = 1;
    p->WaveParams[1].Speed = 20;
    p->WeatherParam = {1, 800, 10, 0, 0, 8};
    int64_t now = 0;
    auto tick = [&now] { return now; };
    TAnimEngine a(tick, [] { return uint64_t(7); }), b(tick, [] { return uint64_t(7); });
    for (TAnimEngine* e : {&a, &b}) {
        e->SetProject(*p);
        e->Start();
        e->SetWeather(true);
    }
    for (int f = 0; f < 10; ++f) {
        now += 33;
        a.NextFrame();
        b.NextFrame();
        ASSERT_TRUE(Same(a.GetOutput(), b.GetOutput())) << f;
    }
}

TEST(AnimEngine, EmptyPictureRunsAndGivesAnEmptyFrame) {
    TProject p;
    p.WeatherParam = {2, 300, 10, 70, 10, 6};
    TRig rig;
    rig.Engine.NextFrame();  // nothing bound yet
    rig.Engine.SetProject(p);
    rig.Engine.Start();
    rig.Engine.SetWeather(true);
    for (int f = 0; f < 3; ++f) rig.Engine.NextFrame();
    EXPECT_TRUE(rig.Engine.GetOutput().Empty());
    rig.Engine.ResetOutput();
    rig.Engine.UpdateDistortion();
    EXPECT_TRUE(rig.Engine.Output().Empty());
}

TEST(AnimEngine, DamagedValuesNeverReadOutsideTheBuffers) {
    // A table of values no studio stores; each must run without a fault.
    const int32_t big = 2147483647, small = -2147483647 - 1;
    const TWaveParam damaged[] = {
        [] { auto w = Wave(big, big, true, true, big); w.Distortion = big; w.Speed = big; return w; }(),
        [] { auto w = Wave(small, small, true, true, small); w.Distortion = small; w.Speed = small; w.Perspective = 1; return w; }(),
        [] { auto w = Wave(100000, 7, true, true, 1); w.Distortion = 100000; w.Reflection = 1; return w; }(),
        [] { auto w = Wave(-100000, 100, true, true, 7); w.Perspective = 1; w.Distortion = 3; return w; }(),
    };
    for (const TWaveParam& w : damaged) {
        // Masks smaller and larger than the picture: missing pixels are no water.
        for (int maskSize : {0, 17, 40}) {
            auto p = MakeProject(33, 29);
            p->Mask.SetSize(maskSize, maskSize);
            FillRegion(p->Mask, 0, maskSize / 3, maskSize, maskSize, 1);
            FillRegion(p->Mask, maskSize / 2, 0, maskSize, maskSize / 2, 4);
            p->WaveParams = {w, w, w, w};
            p->Speed = big;
            p->WeatherParam = {1, big, big, small, big, small};
            TRig rig;
            rig.Engine.SetProject(*p);
            rig.Engine.Start();
            rig.Engine.SetWeather(true);
            for (int f = 0; f < 3; ++f) {
                rig.Now += 1000000000;
                rig.Engine.NextFrame();
            }
            EXPECT_EQ(rig.Engine.GetOutput().Width(), 33);
            p->WeatherParam.WeatherType = 2;
            rig.Engine.SetWeather(true);
            rig.Engine.NextFrame();
            EXPECT_EQ(rig.Engine.GetOutput().Height(), 29);
        }
    }
}

TEST(AnimEngine, PictureResizedWhileBoundIsLeftAloneUntilTheNextStart) {
    auto p = MakeProject(30, 20);
    FillRegion(p->Mask, 0, 10, 30, 20, 1);
    p->WaveParams[0] = Wave(3, 5, true, true);
    TRig rig;
    rig.Engine.SetProject(*p);
    rig.Engine.Start();
    p->Picture.SetSize(10, 5);
    rig.Engine.NextFrame();  // a stale frame: nothing is read
    rig.Engine.ResetOutput();
    rig.Engine.NextFrame();
    EXPECT_EQ(rig.Engine.Output().Width(), 10);
    p->Mask.SetSize(10, 5);
    rig.Engine.Start();
    rig.Engine.NextFrame();
    EXPECT_EQ(rig.Engine.GetOutput().Width(), 10);
}

TEST(AnimEngine, FramesAllocateNothing) {
    auto p = MakeProject(640, 400);  // large enough for the worker threads
    FillRegion(p->Mask, 0, 150, 640, 400, 1);
    FillRegion(p->Mask, 300, 0, 640, 150, 2);
    p->WaveParams[0] = Wave(7, 20, true, true);
    p->WaveParams[0].Distortion = 9;
    p->WaveParams[0].Speed = 12;
    p->WaveParams[1] = Wave(4, 9, true, false);
    p->WaveParams[1].Reflection = 1;
    for (const TWeatherParam weather : {TWeatherParam{1, 1000, 10, 0, 0, 9}, TWeatherParam{2, 1000, 10, 70, 10, 6}}) {
        p->WeatherParam = weather;
        TRig rig;
        rig.Engine.SetProject(*p);
        rig.Engine.Start();
        rig.Engine.SetWeather(true);
        for (int f = 0; f < 3; ++f) rig.Engine.NextFrame();  // workers started
        const long before = gAllocations.load();
        for (int f = 0; f < 10; ++f) {
            rig.Now += 33;
            rig.Engine.NextFrame();
            (void)rig.Engine.GetOutput();
        }
        EXPECT_EQ(gAllocations.load() - before, 0) << "weather " << weather.WeatherType;
    }
}

TEST(AnimEngine, RoundingAgreesWithNearbyIntEverywhere) {
    const double cases[] = {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 117.5, 1.854, -2.4, 4503599627370495.5, 2251799813685247.5,
                            -2251799813685248.5, 1e300, -1e300, 9.3e18, -9.3e18};
    for (double x : cases) {
        const double r = std::nearbyint(x);
        const int64_t expected = r >= 9223372036854775807.0 ? INT64_MAX : r <= -9223372036854775808.0 ? INT64_MIN : int64_t(r);
        EXPECT_EQ(RoundHalfEvenSat(x), expected) << x;
    }
    EXPECT_EQ(RoundHalfEvenSat(std::nan("")), 0);
    TRandom random(3);
    for (int i = 0; i < 200000; ++i) {
        const double x = (random.RandomFloat() - 0.5) * std::pow(2.0, random.Random(60)) + (random.Random(2) ? 0.5 : 0);
        ASSERT_EQ(RoundHalfEvenSat(x), int64_t(std::nearbyint(x))) << x;
    }
}
