// The project resizer, the smooth and nearest resamplers under it, and the
// wallpaper helpers.
#include "FileUtil.h"
#include "PictureLoader.h"
#include "Resample.h"
#include "TWorkerPool.h"
#include "TestSupport.h"
#include "Wallpaper.h"
#include "uGraphicUtil.h"
#include "uOVProject.h"
#include "uResizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Builds a project whose picture is a gradient: the channels hold x, y and x + y, each wrapped at
// 256 by the cast, so column 300 gives 44. The mask gets the picture's size and no pattern of its
// own; a test that looks at mask colours fills it first.
std::unique_ptr<TProject> MakeProject(int w, int h) {
    auto p = std::make_unique<TProject>();
    p->Picture.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p->Picture.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), uint8_t(x + y)));
    p->Mask.SetSize(w, h);
    return p;
}

// The filter the resampler is defined by, in double precision: the area
// average when shrinking, linear interpolation when enlarging.
std::vector<std::vector<std::pair<int, double>>> Taps(int src, int dst) {
    // Entry i lists the source pixels that destination pixel i is made of, each with its weight.
    // One list per axis is enough, because the filter is applied to columns and rows separately.
    std::vector<std::vector<std::pair<int, double>>> out(static_cast<size_t>(dst));
    // When shrinking, the window is as wide as the source span of one destination pixel: 4 to 2
    // gives scale 2 and support 1. When enlarging, it reaches one source pixel to either side. At
    // equal sizes the neighbours get weight 0, so each pixel maps to itself.
    const double scale = double(src) / dst, support = scale > 1 ? scale / 2 : 1.0;
    for (int i = 0; i < dst; ++i) {
        // The centre of destination pixel i in source coordinates, where source pixel s covers s
        // to s + 1. For 4 to 2 the centres are 1 and 3, so pixel 0 averages source pixels 0 and 1.
        const double c = (i + 0.5) * scale;
        double sum = 0;
        for (int s = std::max(0, int(std::floor(c - support))); s <= std::min(src - 1, int(std::ceil(c + support))); ++s) {
            // Shrinking weighs a source pixel by how much of it lies in the window, so partly
            // covered edge pixels count in part. Enlarging weighs it by its distance from the
            // centre: for 2 to 4, pixel 1 has its centre at 0.75 and takes 0.75 of source pixel 0
            // and 0.25 of source pixel 1.
            const double w = scale > 1 ? std::max(0.0, std::min(s + 1.0, c + support) - std::max(double(s), c - support))
                                       : std::max(0.0, 1 - std::fabs(s + 0.5 - c));
            if (w > 0) out[size_t(i)].push_back({s, w});
            sum += w;
        }
        // Makes the weights add up to 1 where the window hangs over the border. For 2 to 4, pixel
        // 0 has its centre at 0.25 and finds just source pixel 0, with weight 0.75; divided by the
        // sum it becomes 1, so the border does not darken.
        for (auto& t : out[size_t(i)]) t.second /= sum;
    }
    return out;
}

// The slow yardstick for SmoothResample: it sums over both axes at once in double precision and
// rounds a single time at the end, so no error builds up between a horizontal and a vertical pass.
// The four bytes of a pixel are filtered independently, the top one like the others.
TBitmap32 ReferenceResample(const TBitmap32& src, int dw, int dh) {
    const auto hx = Taps(src.Width(), dw), vy = Taps(src.Height(), dh);
    TBitmap32 out(dw, dh);
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            double c[4] = {};
            for (auto [sy, wy] : vy[size_t(y)])
                for (auto [sx, wx] : hx[size_t(x)])
                    for (int k = 0; k < 4; ++k) c[k] += wy * wx * ((src.Pixel(sx, sy) >> (8 * k)) & 0xFF);
            TColor32 v = 0;
            for (int k = 0; k < 4; ++k) v |= TColor32(std::clamp(int(std::lround(c[k])), 0, 255)) << (8 * k);
            out.SetPixel(x, y, v);
        }
    return out;
}

// Returns the largest difference in a single byte, not a sum or an average, so one wrong pixel in
// a big picture still shows. The loops follow the size of a, so b must be at least as large; an
// empty a gives 0, which is why sizes are checked separately.
int MaxChannelDifference(const TBitmap32& a, const TBitmap32& b) {
    int most = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            for (int k = 0; k < 4; ++k)
                most = std::max(most, std::abs(int((a.Pixel(x, y) >> (8 * k)) & 0xFF) - int((b.Pixel(x, y) >> (8 * k)) & 0xFF)));
    return most;
}

}  // namespace

TEST(ResizeProject, KeepAspectFitsThePictureInsideTheBox) {
    const struct {
        int w, h, boxW, boxH;
        bool keep;
        int newW, newH;
    } cases[] = {
        {800, 600, 1024, 768, true, 1024, 768},   // 800 > 600 x 1024 div 768 = 800 is false
        {1000, 600, 1024, 768, true, 1024, 614},  // Round(614.4)
        {600, 800, 1024, 768, true, 576, 768},
        {1000, 600, 1024, 768, false, 1024, 768},
        {640, 480, 37, 1000, true, 37, 28},       // Round(27.75)
        {3000, 1, 100, 100, true, 100, 1},        // never thinner than one row
    };
    for (const auto& c : cases) {
        auto p = MakeProject(c.w, c.h);
        ResizeProject(c.keep, *p, c.boxW, c.boxH);
        EXPECT_EQ(p->Picture.Width(), c.newW) << c.w << "x" << c.h;
        EXPECT_EQ(p->Picture.Height(), c.newH) << c.w << "x" << c.h;
        EXPECT_EQ(p->Mask.Width(), c.newW);
        EXPECT_EQ(p->Mask.Height(), c.newH);
    }
}

TEST(ResizeProject, WaveSettingsInPixelsFollowTheNewSize) {
    auto p = MakeProject(640, 480);
    p->Thumbnail.SetSize(4, 3);
    p->Thumbnail.Clear(0x00ABCDEFu);
    for (int i = 0; i < 4; ++i) {
        // The values go by field order: 6, 17 and 15 are read back below as Amplitude, Frequency
        // and Speed, 270 as Ripple and 5 as Distortion. Reordering the fields of TWaveParam would
        // break this row.
        p->WaveParams[size_t(i)] = {6, 17, 15, 1, 1, 1, 0, 0, 270, 5, 0, 1};
        p->LoadedSpeeds[size_t(i)] = 10 + i;
    }
    ResizeProject(false, *p, 1280, 960);
    for (int i = 0; i < 4; ++i) {
        const TWaveParam& w = p->WaveParams[size_t(i)];
        EXPECT_EQ(w.Amplitude, 12);
        EXPECT_EQ(w.Distortion, 10);
        EXPECT_EQ(w.Frequency, 17);  // waves per picture height: unchanged
        EXPECT_EQ(w.Speed, 15);
        EXPECT_EQ(w.Ripple, 270);
        // Both sides double, so the area grows by 4 and the loaded speeds 10 to 13 become 40 to
        // 52, while Speed in WaveParams stays 15.
        EXPECT_EQ(p->LoadedSpeeds[size_t(i)], 4 * (10 + i));  // with the area
    }
    EXPECT_EQ(p->Thumbnail.Width(), 4);
    EXPECT_EQ(p->Thumbnail.Pixel(1, 1), 0x00ABCDEFu);

    // Without KeepAspect, each setting follows its own side.
    auto q = MakeProject(640, 480);
    q->WaveParams[0].Amplitude = 10;
    q->WaveParams[0].Distortion = 10;
    // The width halves and the height doubles: Amplitude follows the width, 10 x 320 / 640 = 5,
    // and Distortion the height, 10 x 960 / 480 = 20.
    ResizeProject(false, *q, 320, 960);
    EXPECT_EQ(q->WaveParams[0].Amplitude, 5);
    EXPECT_EQ(q->WaveParams[0].Distortion, 20);
    // Rounding halves to even: 5 x 1.5 = 7.5 -> 8, 3 x 1.5 = 4.5 -> 4.
    auto r = MakeProject(100, 100);
    r->WaveParams[0].Amplitude = 5;
    r->WaveParams[1].Amplitude = 3;
    ResizeProject(false, *r, 150, 150);
    EXPECT_EQ(r->WaveParams[0].Amplitude, 8);
    // This is the value that tells the roundings apart: rounding halves away from zero would give
    // 5 here, while 7.5 becomes 8 either way.
    EXPECT_EQ(r->WaveParams[1].Amplitude, 4);
}

// Mask colours name regions, so a resize may pick among them but must not blend them: a mixed
// colour would belong to no region.
TEST(ResizeProject, MaskKeepsItsRegionColoursAtAnyScale) {
    for (const auto& size : {std::pair{1024, 768}, {37, 29}, {1, 1}, {3000, 20}, {641, 481}}) {
        auto p = MakeProject(640, 480);
        std::set<TColor32> used;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                // Blocks of 13 by 7 pixels cycle through four region colours and 0. The index 4
                // stands for 0 and never reaches RegionColors: x = 26, y = 14 gives 2 + 2 = 4.
                const TColor32 c = ((x / 13 + y / 7) % 5) == 4 ? 0u : RegionColors[size_t((x / 13 + y / 7) % 5)];
                p->Mask.SetPixel(x, y, c);
                used.insert(c);
            }
        ResizeProject(false, *p, size.first, size.second);
        for (int y = 0; y < p->Mask.Height(); ++y)
            for (int x = 0; x < p->Mask.Width(); ++x)
                ASSERT_TRUE(used.count(p->Mask.Pixel(x, y))) << size.first << "x" << size.second << " at " << x << "," << y;
    }
}

TEST(ResizeProject, NothingToScaleLeavesTheProjectAlone) {
    TProject empty;
    empty.WaveParams[0].Amplitude = 6;
    ResizeProject(true, empty, 1024, 768);
    EXPECT_TRUE(empty.Picture.Empty());
    EXPECT_EQ(empty.WaveParams[0].Amplitude, 6);
    auto p = MakeProject(20, 10);
    p->WaveParams[0].Amplitude = 6;
    // A box side of zero or less must leave the wave settings alone as well as the picture;
    // scaling them first and then giving up would lose the 6.
    ResizeProject(true, *p, 0, 768);
    ResizeProject(false, *p, 100, -1);
    EXPECT_EQ(p->Picture.Width(), 20);
    EXPECT_EQ(p->WaveParams[0].Amplitude, 6);
    // A mask of another size is stretched from its own size.
    p->Mask.SetSize(5, 5);
    p->Mask.Clear(RegionColors[2]);
    // The far corner is checked because it shows which size the mapping starts from: by the
    // picture's width, column 39 would come from column 19, far outside a mask 5 wide.
    ResizeProject(false, *p, 40, 30);
    EXPECT_EQ(p->Mask.Width(), 40);
    EXPECT_EQ(p->Mask.Pixel(39, 29), RegionColors[2]);
}

TEST(ResizeProject, GivesThePixelsOfResamplingIntoNewBitmapsWhateverTheShape) {
    // Shrinking is done in the bitmaps' own buffers where that is safe;
    // every other shape goes into new ones. Either way the pixels are those
    // of the plain resamplers on one thread. Pictures of a million pixels
    // and more are spread over workers: every other case over workers of
    // the call's own, the rest over workers kept from one resize to the
    // next, as the player keeps them.
    const struct {
        int w, h, maskW, maskH, newW, newH;
    } cases[] = {
        {1600, 1200, 1600, 1200, 1536, 864},  // shrinking: in place
        {1200, 900, 1200, 900, 1237, 610},    // wider and lower: rows written over their own source rows
        {1000, 700, 1000, 700, 1500, 1050},   // enlarging
        {1400, 1000, 1400, 1000, 1397, 998},  // barely smaller
        {2000, 1500, 2000, 1500, 700, 500},   // far smaller
        {1300, 1000, 650, 500, 1201, 803},    // a mask of its own size
        {1300, 1000, 0, 0, 1201, 803},        // no mask
        {700, 500, 700, 500, 600, 400},       // small: on the caller's thread, in place
        {568, 472, 568, 472, 684, 238},
    };
    TWorkerPool one(1), kept(5);
    bool own = true;
    for (const auto& c : cases) {
        // Flipped before use, so the first case runs on the kept workers and the second on the
        // call's own.
        own = !own;
        auto p = MakeProject(c.w, c.h);
        uint32_t seed = uint32_t(c.w * 31 + c.newW);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // Noise in all four bytes, repeatable for each case. On a smooth gradient, a row
                // read after it was overwritten could pass for its neighbour.
                seed = seed * 1664525u + 1013904223u;
                p->Picture.SetPixel(x, y, seed);
            }
        p->Mask.SetSize(c.maskW, c.maskH);
        for (int y = 0; y < c.maskH; ++y)
            for (int x = 0; x < c.maskW; ++x) p->Mask.SetPixel(x, y, RegionColors[size_t((x / 3 + y / 5 + x * y) & 3)]);
        // The expected pixels have to be made before ResizeProject runs, since it replaces the
        // picture and mask they are made from.
        TBitmap32 picture(c.newW, c.newH), mask(c.newW, c.newH);
        SmoothResample(p->Picture, picture, one, TResampleKernel::Baseline);
        // Without a mask the expected one stays as newly created, and the resized project must
        // hold the same at the new size.
        if (!p->Mask.Empty()) NearestResample(p->Mask, mask, one);

        if (own)
            ResizeProject(false, *p, c.newW, c.newH);
        else
            ResizeProject(false, *p, c.newW, c.newH, kept);
        // Sizes end the test when they differ, because the comparison below reads both bitmaps at
        // the same coordinates.
        ASSERT_EQ(p->Picture.Width(), c.newW);
        ASSERT_EQ(p->Picture.Height(), c.newH);
        ASSERT_EQ(p->Mask.Width(), c.newW);
        ASSERT_EQ(p->Mask.Height(), c.newH);
        const std::string shape = std::to_string(c.w) + "x" + std::to_string(c.h) + " -> " + std::to_string(c.newW) + "x" +
                                  std::to_string(c.newH);
        EXPECT_EQ(MaxChannelDifference(p->Picture, picture), 0) << shape;
        EXPECT_EQ(MaxChannelDifference(p->Mask, mask), 0) << shape;
    }

    // Shrinking takes no new memory: the results stay in the old buffers.
    auto p = MakeProject(1600, 1200);
    const TColor32* picture = p->Picture.Bits();
    const TColor32* mask = p->Mask.Bits();
    // The box is wider than the picture but lower, so the height decides: 1600 x 1080 / 1200 =
    // 1440. The result is a shrink on both sides.
    ResizeProject(true, *p, 1920, 1080);
    EXPECT_EQ(p->Picture.Width(), 1440);
    EXPECT_EQ(p->Picture.Bits(), picture);
    EXPECT_EQ(p->Mask.Bits(), mask);
}

TEST(SmoothResample, MatchesTheFilterWithinOneLevel) {
    TBitmap32 src(97, 61);
    uint32_t seed = 1;
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 97; ++x) {
            seed = seed * 1103515245u + 12345u;
            // The shift drops the lowest bits, which repeat after a few steps in a generator of
            // this kind.
            src.SetPixel(x, y, seed >> 3);
        }
    // Shrinking, enlarging, one side each way, a thumbnail, the same size.
    for (const auto& size : {std::pair{40, 25}, {200, 150}, {150, 30}, {9, 7}, {1, 1}, {97, 61}, {96, 62}}) {
        TBitmap32 dst(size.first, size.second);
        SmoothResample(src, dst);
        EXPECT_LE(MaxChannelDifference(dst, ReferenceResample(src, size.first, size.second)), 1)
            << size.first << "x" << size.second;
    }
    TBitmap32 same(97, 61);
    SmoothResample(src, same);
    // At the same size one level of tolerance is not enough: the pixels must come back unchanged.
    EXPECT_EQ(MaxChannelDifference(same, src), 0);
}

TEST(SmoothResample, ThreadedSingleAndBaselineResultsAreTheSameAndFlatStaysFlat) {
    TBitmap32 src(1500, 900);
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 1500; ++x) src.SetPixel(x, y, Color32(uint8_t(x * 7), uint8_t(y * 3), uint8_t(x ^ y), 0xFF));
    TWorkerPool one(1), many(6);
    for (const auto& size : {std::pair{1023, 577}, {1931, 1201}, {3, 2}}) {
        TBitmap32 a(size.first, size.second), b(size.first, size.second), c(size.first, size.second);
        SmoothResample(src, a, one);
        SmoothResample(src, b, many);
        SmoothResample(src, c, many, TResampleKernel::Baseline);
        EXPECT_EQ(MaxChannelDifference(a, b), 0) << size.first;
        EXPECT_EQ(MaxChannelDifference(a, c), 0) << size.first;
    }
    // A single colour shows whether the weights add up to exactly one: a sum slightly short would
    // turn 200 into 199 somewhere.
    src.Clear(Color32(12, 200, 77, 0xFF));
    for (const auto& size : {std::pair{1023, 577}, {3001, 1999}, {50, 30}}) {
        TBitmap32 flat(size.first, size.second);
        SmoothResample(src, flat, many);
        for (int y = 0; y < flat.Height(); y += 7)
            for (int x = 0; x < flat.Width(); x += 5) ASSERT_EQ(flat.Pixel(x, y), Color32(12, 200, 77, 0xFF));
    }
}

TEST(NearestResample, MapsLikeTheBitmapsNearestStretch) {
    TBitmap32 src(13, 11);
    // Each pixel has its own value, as x stays below 100: column 5 of row 2 is 205. A wrong source
    // column or row therefore shows as a difference.
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x) src.SetPixel(x, y, TColor32(y * 100 + x));
    TWorkerPool pool(3);
    for (const auto& size : {std::pair{40, 33}, {5, 4}, {13, 11}, {1, 50}}) {
        TBitmap32 a(size.first, size.second), b(size.first, size.second);
        NearestResample(src, a, pool);
        src.StretchNearestTo(b, b.BoundsRect());
        EXPECT_EQ(MaxChannelDifference(a, b), 0) << size.first << "x" << size.second;
    }
}

TEST(WorkerPool, RunsEveryPartOnceWhileWorkersStartWakeAndStop) {
    // Jobs at once (workers perhaps not up yet), after the workers were woken
    // ahead, and after they went back to sleep.
    TWorkerPool pool(6);
    EXPECT_EQ(pool.Participants(), 6);
    for (int round = 0; round < 4; ++round) {
        constexpr int kParts = 5000;
        std::vector<std::atomic<int>> calls(kParts);
        auto task = [&](int i) { calls[size_t(i)].fetch_add(1, std::memory_order_relaxed); };
        if (round == 1) pool.Prepare();
        if (round == 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        pool.Run(kParts, task);
        for (int i = 0; i < kParts; ++i) ASSERT_EQ(calls[size_t(i)].load(), 1) << "round " << round << ", part " << i;
    }
    // Woken for a job that never comes, or gone while still starting up.
    TWorkerPool idle(8);
    // Both pools are destroyed without having run a job, so their destructors must end workers
    // that are waiting or still starting, or the test hangs.
    idle.Prepare();
    { TWorkerPool brief(12); }
}

TEST(WorkerPool, AJobForSomeParticipantsRunsOnNoMoreThreads) {
    // Every part once, on at most the threads asked for (the caller among
    // them), job after job, also when the jobs before took every worker.
    TWorkerPool pool(6);
    // The order matters: 6 puts the whole pool to work just before 1 allows the caller alone, and
    // 9 asks for more than the pool has, so 6 is the limit.
    for (const int participants : {2, 6, 1, 3, 9, 2}) {
        constexpr int kParts = 400;
        std::vector<std::atomic<int>> calls(kParts);
        std::mutex mutex;
        std::set<std::thread::id> threads;
        auto task = [&](int i) {
            // Parts long enough for every woken worker to get some.
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(20);
            while (std::chrono::steady_clock::now() < until) {
            }
            calls[size_t(i)].fetch_add(1, std::memory_order_relaxed);
            std::lock_guard<std::mutex> lock(mutex);
            threads.insert(std::this_thread::get_id());
        };
        bool firstRan = false;
        auto first = [&] { firstRan = true; };
        pool.Run(kParts, task, first, participants);
        EXPECT_TRUE(firstRan);
        // An upper bound and no exact count, as the scheduler may let fewer threads finish all the
        // parts.
        EXPECT_LE(int(threads.size()), std::min(participants, 6)) << participants;
        for (int i = 0; i < kParts; ++i) ASSERT_EQ(calls[size_t(i)].load(), 1) << participants << ", part " << i;
    }
}

TEST(Wallpaper, CommandsPerDesktopAreArgumentLists) {
    // The space and the quotes in the path test each form of quoting: percent codes in a URI,
    // backslashes in a quoted setting, and nothing at all where the path is an argument by itself.
    const std::string path = "/home/u/my 'walls'/OVWallpaper.bmp";
    const std::string uri = "'file:///home/u/my%20%27walls%27/OVWallpaper.bmp'";
    const auto gnome = WallpaperCommands("ubuntu:GNOME", path);
    ASSERT_EQ(gnome.size(), 3u);
    EXPECT_EQ(gnome[0], (std::vector<std::string>{"gsettings", "set", "org.gnome.desktop.background", "picture-options", "'scaled'"}));
    EXPECT_EQ(gnome[1], (std::vector<std::string>{"gsettings", "set", "org.gnome.desktop.background", "picture-uri", uri}));
    EXPECT_EQ(gnome[2][3], "picture-uri-dark");
    EXPECT_EQ(WallpaperCommands("KDE", path), (std::vector<std::vector<std::string>>{{"plasma-apply-wallpaperimage", path}}));
    const auto mate = WallpaperCommands("MATE", path);
    ASSERT_EQ(mate.size(), 2u);
    EXPECT_EQ(mate[1][4], "'/home/u/my \\'walls\\'/OVWallpaper.bmp'");
    EXPECT_EQ(WallpaperCommands("X-Cinnamon", path)[1][2], "org.cinnamon.desktop.background");
    EXPECT_TRUE(WallpaperCommands("", path).empty());
    EXPECT_TRUE(WallpaperCommands("XFCE", path).empty());
    // A desktop name must match as a whole entry: "ubuntu:GNOME" holds GNOME between colons,
    // "NOTGNOME" merely ends with it.
    EXPECT_TRUE(WallpaperCommands("NOTGNOME", path).empty());
    EXPECT_EQ(FileUri("/a b/%c;d"), "file:///a%20b/%25c%3Bd");
}

TEST(Wallpaper, SaveAsWallpaperWritesTheBitmapFile) {
    TTempDir dir;
    const char* old = std::getenv("XDG_CURRENT_DESKTOP");
    // Copied at once, since changing the environment may invalidate what getenv returned; after
    // this, old just tells whether the variable was set.
    const std::string saved = old ? old : "";
    unsetenv("XDG_CURRENT_DESKTOP");  // no desktop: the file alone
    TBitmap32 frame(7, 5);
    frame.Clear(Color32(10, 20, 30));
    frame.SetPixel(6, 4, Color32(200, 100, 50));
    EXPECT_EQ(SaveAsWallpaper(frame, dir / "OVWallpaper.bmp"), TWallpaperResult::Unsupported);
    TBitmap32 back;
    LoadPictureFile(dir / "OVWallpaper.bmp", back);
    ASSERT_EQ(back.Width(), 7);
    // The top byte is masked off, so the test asks for the colours to survive the file and says
    // nothing about alpha.
    EXPECT_EQ(back.Pixel(6, 4) & 0x00FFFFFFu, Color32(200, 100, 50) & 0x00FFFFFFu);
    EXPECT_THROW(SaveAsWallpaper(frame, dir / "no such folder/OVWallpaper.bmp"), EInOutError);

    // A known desktop whose command cannot run: the file is written, the
    // result says the desktop did not take it.
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    // The search path names a folder this test never creates, so the desktop's command cannot be
    // found and no real wallpaper changes.
    setenv("PATH", std::string(dir / "empty").c_str(), 1);
    EXPECT_EQ(SaveAsWallpaper(frame, dir / "again.bmp"), TWallpaperResult::Failed);
    EXPECT_TRUE(FileExists(dir / "again.bmp"));
    setenv("PATH", savedPath.c_str(), 1);
    if (old) setenv("XDG_CURRENT_DESKTOP", saved.c_str(), 1);
    else unsetenv("XDG_CURRENT_DESKTOP");
}

TEST(GraphicUtil, SetBitmapFormatKeepsThePixelsThatFit) {
    TBitmap32 b(4, 3);
    b.Clear(0x11223344u);
    // Wider and lower at once: the pixel at 3,1 moves from offset 7 to offset 9 as the row length
    // goes from 4 to 6, so keeping the buffer's order would not keep the picture. New columns read
    // as 0.
    SetBitmapFormat(b, 6, 2, pf32bit);
    ASSERT_EQ(b.Width(), 6);
    ASSERT_EQ(b.Height(), 2);
    EXPECT_EQ(b.Pixel(3, 1), 0x11223344u);
    EXPECT_EQ(b.Pixel(4, 1), 0u);
    SetBitmapFormat(b, 6, 2, pf24bit);
    // Asking for 24 bits at the same size leaves even the top byte, 0x11, in place.
    EXPECT_EQ(b.Pixel(0, 0), 0x11223344u);
}
