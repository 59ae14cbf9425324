// The part of the frame the engine says it changed: the rectangle around
// the water of a project without weather, the whole frame otherwise; and no
// frame ever changes a pixel outside it.
#include "uAnimEngine.h"
#include "uOVProject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kW = 120, kH = 90;

// Regions count from 1, so region 3 is painted with RegionColors[2]. x1 and y1 are exclusive, so
// the same four numbers can stand as the expected TRect of a single box.
void FillRegion(TBitmap32& mask, int x0, int y0, int x1, int y1, int region) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) mask.SetPixel(x, y, RegionColors[size_t(region - 1)]);
}

// A textured picture with busy waves in every region the mask holds.
std::unique_ptr<TProject> MakeProject(const std::function<void(TBitmap32& mask)>& paint) {
    auto p = std::make_unique<TProject>();
    p->Picture.SetSize(kW, kH);
    // Side by side, pixels differ by 7 in the first channel, and one above the other by 11 in the
    // second (both modulo 256), so water that takes its pixels from a neighbouring row or column
    // shows up as a change.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            p->Picture.SetPixel(x, y, Color32(uint8_t(x * 7 + y), uint8_t(y * 11), uint8_t((x ^ y) * 5)));
    // The size has to be set before paint runs, because the painters write at fixed coordinates
    // inside kW by kH.
    p->Mask.SetSize(kW, kH);
    paint(p->Mask);
    // All the records get the same waves, so a case may paint whichever region it likes and still
    // have moving water.
    for (TWaveParam& w : p->WaveParams) {
        w.Amplitude = 7;
        w.Frequency = 12;
        w.Speed = 40;
        w.Direction = 1;
        w.Vertical = 1;
        w.Horizontal = 1;
        w.Ripple = 300;
        w.Distortion = 4;
        w.Reflection = 1;
    }
    return p;
}

// Argument-dependent lookup from gtest's templates does not reach into this unnamed namespace, so
// the tests compare inside EXPECT_TRUE and print the rectangle through Show.
bool operator==(const TRect& a, const TRect& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

std::string Show(const TRect& r) {
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + ")-(" + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom) + ")";
}

// Pixels that differ between two frames outside the rectangle.
int ChangedOutside(const TBitmap32& a, const TBitmap32& b, const TRect& r) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            // Right and bottom are exclusive. With an empty rectangle no pixel is inside, so the
            // "no water" case demands two identical frames.
            const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
            n += !inside && a.Pixel(x, y) != b.Pixel(x, y);
        }
    return n;
}

}  // namespace

TEST(AnimEngineChangedRect, IsTheWaterOrTheWholeFrame) {
    const TRect whole{0, 0, kW, kH};
    struct TCase {
        const char* Name;
        std::function<void(TBitmap32&)> Mask;
        int Weather;  // 0 none, 1 snow, 2 rain
        TRect Changed;
    } cases[] = {
        {"no water", [](TBitmap32&) {}, 0, TRect{}},
        {"one lake", [](TBitmap32& m) { FillRegion(m, 10, 50, 70, 80, 1); }, 0, TRect{10, 50, 70, 80}},
        {"two lakes apart",
         [](TBitmap32& m) {
             // One rectangle covers the water of both regions: left min(5, 90) = 5, top min(60,
             // 10) = 10, right max(20, 110) = 110, bottom max(70, 30) = 70.
             FillRegion(m, 5, 60, 20, 70, 1);
             FillRegion(m, 90, 10, 110, 30, 3);
         },
         0, TRect{5, 10, 110, 70}},
        {"an L-shaped river",
         [](TBitmap32& m) {
             // The bounding box also takes in the dry pixels in the crook of the L, such as (90,
             // 30).
             FillRegion(m, 30, 20, 40, 60, 2);
             FillRegion(m, 30, 60, 100, 70, 2);
         },
         0, TRect{30, 20, 100, 70}},
        {"water along the edges", [](TBitmap32& m) { FillRegion(m, 0, 45, kW, kH, 4); }, 0, TRect{0, 45, kW, kH}},
        {"a lake with snow", [](TBitmap32& m) { FillRegion(m, 10, 50, 70, 80, 1); }, 1, whole},
        {"a lake with rain", [](TBitmap32& m) { FillRegion(m, 10, 50, 70, 80, 1); }, 2, whole},
        {"snow without water", [](TBitmap32&) {}, 1, whole},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto project = MakeProject(c.Mask);
        if (c.Weather == 1) project->WeatherParam = {1, 300, 10, 0, 0, 9};
        if (c.Weather == 2) project->WeatherParam = {2, 300, 10, 70, 10, 6};
        int64_t now = 1000;
        // A clock moved by hand and a fixed seed make the run repeatable.
        TAnimEngine engine([&now] { return now; }, [] { return uint64_t(5); });
        engine.SetProject(*project);
        engine.Start();
        engine.SetWeather(c.Weather > 0);
        // The output was replaced since the last frame: the first frame is whole.
        now += 32;
        engine.NextFrame();
        EXPECT_TRUE(engine.ChangedRect() == whole) << Show(engine.ChangedRect());
        for (int frame = 0; frame < 12; ++frame) {
            TBitmap32 before;
            // This has to be a copy, since GetOutput refers to the engine's own bitmap, which the
            // next step writes to.
            before.Assign(engine.GetOutput());
            now += 32;
            engine.NextFrame();
            EXPECT_TRUE(engine.ChangedRect() == c.Changed) << Show(engine.ChangedRect());
            EXPECT_EQ(ChangedOutside(before, engine.GetOutput(), engine.ChangedRect()), 0) << "frame " << frame;
        }
    }
}

TEST(AnimEngineChangedRect, AReplacedOutputChangesTheWholeFrameOnce) {
    // The engine reads this project in place: the last replacement edits project->Mask and expects
    // the engine to see it. The project therefore has to outlive the engine's use of it.
    auto project = MakeProject([](TBitmap32& m) { FillRegion(m, 10, 50, 70, 80, 1); });
    int64_t now = 1000;
    TAnimEngine engine([&now] { return now; }, [] { return uint64_t(5); });
    engine.SetProject(*project);
    engine.Start();
    engine.SetWeather(false);
    const TRect whole{0, 0, kW, kH}, water{10, 50, 70, 80};
    // The order matters: painting the mask enlarges the water for good, so it comes last. Setting
    // the weather to off when it is already off still counts as a replacement.
    const std::pair<const char*, std::function<void()>> replacements[] = {
        {"start", [&] { engine.Start(); }},
        {"reset (the help text goes)", [&] { engine.ResetOutput(); }},
        {"weather switched", [&] { engine.SetWeather(false); }},
        {"mask painted", [&] {
             FillRegion(project->Mask, 0, 0, 5, 5, 2);
             engine.MaskChanged();
         }},
    };
    for (const auto& [name, replace] : replacements) {
        SCOPED_TRACE(name);
        now += 32;
        // This frame uses up any replacement still pending from the setup or the previous round,
        // so the whole frame seen next is due to replace() alone.
        engine.NextFrame();
        replace();
        now += 32;
        engine.NextFrame();
        EXPECT_TRUE(engine.ChangedRect() == whole) << Show(engine.ChangedRect());
        now += 32;
        engine.NextFrame();
        // Only the right and bottom edges are compared, because they hold in every round: the
        // painted corner ends at 5, below 70 and 80, but moves the left and top edges from 10 and
        // 50 to 0.
        EXPECT_EQ(engine.ChangedRect().Bottom, water.Bottom);
        EXPECT_EQ(engine.ChangedRect().Right, water.Right);
    }
    // The new region in the corner widens the water's rectangle.
    EXPECT_TRUE(engine.ChangedRect() == (TRect{0, 0, 70, 80})) << Show(engine.ChangedRect());
    // Without weather, the changed rectangle and the water's rectangle are the same once the
    // replaced output has been shown.
    EXPECT_TRUE(engine.WaterRect() == (TRect{0, 0, 70, 80}));
}
