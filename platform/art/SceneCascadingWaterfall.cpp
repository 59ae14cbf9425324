// A forest stream falling in three steps down a rocky gorge: wet rock and
// moss on the walls, forest on the rims, white water on each step and a
// foaming green pool at the foot.
#include "ArtFalls.h"
#include "ArtForest.h"
#include "ArtGrid.h"
#include "ArtNoise.h"
#include "ArtRocks.h"
#include "ArtSky.h"
#include "ArtTerrain3D.h"
#include "ArtWater.h"
#include "ArtTrees.h"
#include "SceneCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

// The stream: three steps down towards the viewer.
constexpr float kStep[3] = {40.f, 62.f, 84.f};    // distance of each step
constexpr float kLevel[4] = {0.f, 7.f, 12.5f, 19.f};  // water level below, between and above the steps

float WaterLevel(float z) {
    if (z < kStep[0]) return kLevel[0];
    if (z < kStep[1]) return kLevel[1];
    if (z < kStep[2]) return kLevel[2];
    return kLevel[3];
}

// The bed rises over a short, steep face at each step.
float BedLevel(float z) {
    float b = kLevel[0];
    for (int i = 0; i < 3; ++i) b += (kLevel[i + 1] - kLevel[i]) * SmoothStep(kStep[i] - 1.2f, kStep[i] + 0.2f, z);
    return b;
}

float ChannelCentre(float z) { return -1.5f + 3.f * std::sin(z / 45.f) + 1.5f * std::sin(z / 13.f + 1.f); }
// Half width of the channel: narrower upstream, changing smoothly at the
// steps so that the banks have no seams.
float ChannelHalf(float z) {
    float base = 7.5f + std::max(0.f, kStep[0] - z) * 0.22f;
    base -= 1.f * SmoothStep(kStep[0] - 2.f, kStep[0] + 2.f, z);
    base -= 1.7f * SmoothStep(kStep[1] - 2.f, kStep[1] + 2.f, z);
    base -= 1.2f * SmoothStep(kStep[2] - 2.f, kStep[2] + 2.f, z);
    return base * (1.f + 0.18f * std::sin(z / 7.f) * (z < kStep[0] ? 1.f : 0.4f));
}

}  // namespace

void PaintCascadingWaterfall(TSceneCanvas& c) {
    const float W = c.W, H = c.H;
    const TRgb haze = Srgb(0xC4D2CC);

    TSkyStyle sky;
    sky.Seed = 2102;
    sky.HorizonY = H * 0.48f;
    sky.Zenith = Srgb(0x7FA2C4);
    sky.Horizon = Srgb(0xDCE6E4);
    sky.SunX = W * 0.2f;
    sky.SunY = -H * 0.15f;
    sky.SunColor = Srgb(0xFFF2D8);
    sky.Glow = 0.3f;
    sky.GlowSize = 0.4f;
    sky.CloudCover = 0.35f;
    sky.CloudLit = Srgb(0xFFFFFF);
    sky.CloudShade = Srgb(0xA0AAB4);
    PaintSky(c.Image, sky);

    TNoise hn(2103);
    // The broad shapes, sampled once on grids: how far the banks wander,
    // how steep and how high the walls are, and the hills beyond.
    const TFieldGrid wander([&](float x, float z) { return 2.2f * hn.Fbm(z / 9.f, x / 9.f, 3); }, -180.f, 180.f, 0.f, 320.f, 0.5f);
    const TFieldGrid steepness([&](float x, float z) { return 1.1f + 0.8f * hn.Fbm(z / 25.f + 4.f, x / 25.f, 2); }, -180.f, 180.f, 0.f,
                               320.f, 2.f);
    const TFieldGrid ledgeShift([&](float x, float z) { return 3.f * hn.Fbm(x / 15.f, z / 15.f, 2); }, -180.f, 180.f, 0.f, 320.f, 1.f);
    const TFieldGrid rim([&](float x, float z) { return 24.f + 10.f * hn.Fbm(x / 40.f, z / 40.f, 3); }, -180.f, 180.f, 0.f, 320.f, 2.f);
    const TFieldGrid hills([&](float x, float z) { return 20.f * hn.Fbm(x / 90.f, z / 90.f, 3); }, -500.f, 500.f, 90.f, 900.f, 4.f);
    auto height = [&](float x, float z, float foot) {
        const float bed = BedLevel(z);
        const float level = bed;  // the banks follow the bed smoothly
        const int oct = std::clamp(int(std::log2(std::max(12.f / std::max(foot * 3.f, 1e-3f), 1.f))) + 1, 1, 5);
        // The banks wander in and out: blocks of rock and bays.
        const float d = std::fabs(x - ChannelCentre(z)) - ChannelHalf(z) + wander(x, z);
        const float rough = hn.Ridged(x / 12.f, z / 12.f, d < 0.f ? std::min(oct, 5) : oct, 0.55f);
        float h;
        if (d < 0.f) {
            // The channel: below the water, with a few rocks breaking through.
            h = bed - 0.6f * SmoothStep(0.f, -1.f, d) + std::max(0.f, rough - 0.72f) * 5.f;
        } else {
            // Banks: boulders first, then walls of rock rising to the forest.
            const float steep = steepness(x, z);
            const float wall = d < 2.5f ? d * 0.5f : 1.25f + (d - 2.5f) * steep;
            // Ledges: the wall climbs in smooth steps of about five metres.
            const float lw = (wall + ledgeShift(x, z)) / 5.f;
            const float ledges = (std::floor(lw) + SmoothStep(0.6f, 1.f, lw - std::floor(lw))) * 5.f;
            h = level + std::min(Lerp(wall, ledges, 0.35f), rim(x, z)) + rough * 4.f * SmoothStep(0.f, 2.f, d) + std::max(0.f, d - 22.f) * 0.3f;
        }
        // Beyond the top step the gorge closes into wooded hills.
        if (z > 95.f) h = std::max(h, level + (z - 150.f) * 0.35f + hills(x, z));
        return h;
    };

    TTerrainStyle terrain;
    terrain.Seed = 2104;
    terrain.HorizonY = H * 0.48f;
    terrain.CameraHeight = 6.f;
    terrain.Focal = W * 0.9f;
    terrain.ZNear = 2.f;
    terrain.ZFar = 900.f;
    terrain.Height = height;
    terrain.WaterLevel = [](float, float z) { return WaterLevel(z); };
    terrain.Rock = Srgb(0x7A766C);
    terrain.RockDark = Srgb(0x2A2A26);
    terrain.Grass = Srgb(0x4A5E2C);
    terrain.Forest = Srgb(0x22361C);
    terrain.Shore = Srgb(0x3A3A32);
    terrain.TreeLine = 1e9f;
    terrain.ForestFrom = 0.4f;
    terrain.ShoreBand = 0.5f;
    terrain.MaxForestSlope = 0.3f;
    terrain.GrassNearZ = 1e9f;
    terrain.TextureScale = 0.08f;
    terrain.SunColor = Srgb(0xFFF0D8);
    terrain.SkyLight = Srgb(0x8AA0B4) * 0.5f;
    terrain.SunDirX = -0.55f;
    terrain.SunDirY = 0.7f;
    terrain.SunDirZ = -0.2f;
    terrain.ShadowFromZ = 0.f;
    terrain.ShadowSteps = 6;
    terrain.Shadows = false;
    terrain.Haze = haze;
    terrain.HazeDistance = 900.f;
    terrain.HazeMax = 0.8f;
    TTerrainResult land = PaintTerrain(c.Image, terrain);
    c.Image.SetDepthPlane(land.Depth);

    // Forest along the rims and on the hills beyond.
    TForestStyle forest;
    forest.Seed = 2105;
    forest.X0 = -160.f;
    forest.X1 = 160.f;
    forest.Z0 = 20.f;
    forest.Z1 = 500.f;
    forest.Count = 6000;
    forest.TreeHeight = 16.f;
    forest.MinGround = 1.f;
    forest.MaxSlope = 0.9f;
    forest.LeafyShare = 0.55f;
    forest.MinPixels = 3.f;
    forest.Density = [&](float x, float z) { return std::fabs(x - ChannelCentre(z)) - ChannelHalf(z) > 6.f ? 0.8f : 0.f; };
    forest.Look.Dark = Srgb(0x0C180A);
    forest.Look.Lit = Srgb(0x5A7A30);
    forest.Look.LightX = -0.55f;
    PaintForest(c.Image, terrain, forest);

    // Bushes and ferns on the banks near the water.
    TForestStyle bushes;
    bushes.Seed = 2106;
    bushes.X0 = -40.f;
    bushes.X1 = 40.f;
    bushes.Z0 = 8.f;
    bushes.Z1 = 120.f;
    bushes.Count = 1500;
    bushes.TreeHeight = 2.2f;
    bushes.MinGround = 0.8f;
    bushes.MaxSlope = 1.2f;
    bushes.LeafyShare = 1.f;
    bushes.MinPixels = 4.f;
    bushes.Density = [&](float x, float z) {
        const float d = std::fabs(x - ChannelCentre(z)) - ChannelHalf(z);
        return d > 1.5f && d < 16.f ? 0.7f : 0.f;
    };
    bushes.Look.Dark = Srgb(0x0E1C0A);
    bushes.Look.Lit = Srgb(0x5E7E30);
    bushes.Look.LightX = -0.55f;
    PaintForest(c.Image, terrain, bushes);

    // The falls over the three step faces, nearest last.
    const int w = int(W);
    for (int i = 2; i >= 0; --i) {
        const float z = kStep[i] - 0.5f;
        const float top = TerrainScreenY(terrain, kLevel[i + 1], kStep[i] + 0.3f);
        const float bottom = TerrainScreenY(terrain, kLevel[i], z - 0.5f) + 3.f;
        const float cx = W * 0.5f + ChannelCentre(z) * terrain.Focal / z;
        const float hw = (ChannelHalf(kStep[i] + 1.f) + 0.8f) * terrain.Focal / z;
        TFallStyle fall;
        fall.Seed = 2110 + uint64_t(i);
        fall.Top = top;
        fall.Bottom = bottom;
        fall.Centre = [cx](float) { return cx; };
        fall.Half = [hw, top, bottom](float y) { return hw * (1.f + 0.08f * (y - top) / std::max(bottom - top, 1.f)); };
        fall.Water = Srgb(0x2A3A30);
        fall.Foam = Srgb(0xF0F4F2);
        fall.Shadow = Srgb(0x7A8A88);
        fall.StreakSize = std::max(1.5f, hw * 0.06f);
        fall.Whiteness = 0.85f;
        fall.LipJitter = hw * 0.06f;
        c.Image.SetDrawDepth(kStep[i] - 1.6f);
        PaintFall(c.Image, c.Regions, 1, fall);
        c.Image.SetDrawDepth(0.f);
        PaintMist(c.Image, cx, bottom, hw * 1.1f, hw * 0.25f, Srgb(0xE6EEEC), 0.75f, 2120 + uint64_t(i));
    }

    // Water surfaces: white and streaming on the steps, settling into
    // green in the pool, with the sky and the rocks faintly mirrored.
    TNoise wn(2130);
    const TArtImage above = c.Image;
    for (int y = 0; y < int(H); ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (!land.Water[i]) continue;
            const float X = land.WaterX[i], Z = land.WaterZ[i];
            const float level = WaterLevel(Z);
            // Distance downstream from the step above this stretch of water.
            float fromFall = 1e9f;
            for (float s : kStep)
                if (s > Z) fromFall = std::min(fromFall, s - Z);
            const float streak = wn.Fbm(X / 0.6f, Z / 4.f, 4) * 0.5f + 0.5f;
            const float churn = wn.Fbm(X / 1.2f + 3.f, Z / 1.2f, 4) * 0.5f + 0.5f;
            float foam = std::exp(-fromFall / (level > 0.f ? 8.f : 5.f)) * 1.2f;
            foam = std::clamp(foam * SmoothStep(0.35f, 0.75f, churn * 0.6f + streak * 0.5f) + (level > 0.f ? 0.3f * streak : 0.f), 0.f, 1.f);
            // A dim reflection of what stands above the water.
            const float my = 2.f * terrain.HorizonY - float(y);
            const TRgb mirrored = above.Sample(float(x) + (churn - 0.5f) * 8.f, std::max(my, 0.f)) * 0.5f;
            TRgb water = Mix(Srgb(0x0E2418), mirrored, level > 0.f ? 0.15f : 0.45f) * (0.8f + 0.35f * streak);
            // On the steps the stream runs fast and streaked, and smooths out
            // into dark glassy water just before the lip.
            float toLip = 1e9f;
            for (float s : kStep)
                if (s <= Z) toLip = std::min(toLip, Z - s);
            if (level > 0.f) {
                foam = std::max(foam, SmoothStep(0.45f, 0.8f, streak) * 0.6f);
                foam *= SmoothStep(1.f, 5.f, toLip);
                water = water * (0.7f + 0.3f * SmoothStep(1.f, 5.f, toLip));
            }
            const TRgb white = Srgb(0xE8EEEA) * (0.8f + 0.25f * churn);
            c.Image.At(x, y) = Mix(water, white, foam);
            c.Regions.Set(x, y, level > 0.f ? 1 : 2);
        }

    const TArtImage waterOnly = c.Image;  // what was painted over the water after this leaves it

    // Boulders in the pool and on its banks.
    TRockStyle rock;
    rock.Light = Srgb(0x8A867C);
    rock.Dark = Srgb(0x16181A);
    rock.Moss = Srgb(0x4A6A26);
    rock.MossAmount = 0.5f;
    rock.Wet = Srgb(0x0A0C0C);
    rock.LightX = -0.55f;
    const float boulders[][4] = {{0.1f, 0.9f, 0.12f, 0.09f}, {0.3f, 0.985f, 0.08f, 0.05f}, {0.86f, 0.93f, 0.13f, 0.09f},
                                 {0.66f, 0.99f, 0.07f, 0.045f}, {0.02f, 0.99f, 0.1f, 0.08f}, {0.97f, 0.99f, 0.07f, 0.07f}};
    int id = 0;
    for (const auto& b : boulders) PaintBoulder(c.Image, &c.Regions, W * b[0], H * b[1], H * b[2], H * b[3], rock, uint32_t(2140 + ++id));
    c.Image.SetDepthPlane({});
    ClearRegionWherePaintedOver(c.Regions, waterOnly, c.Image);
    ErodeRegion(c.Regions, 1, 1);
    ErodeRegion(c.Regions, 2, 1);

    c.Finish.Seed = 2160;
    c.Finish.Vignette = 0.2f;
}
