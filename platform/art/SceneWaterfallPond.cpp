// A tall waterfall plunging from a wooded cliff into a still forest pond on
// a grey, rainy day: soft light, mist at the foot of the fall, the pond
// mirroring the cliff and the trees.
#include "ArtFalls.h"
#include "ArtForest.h"
#include "ArtGrid.h"
#include "ArtNoise.h"
#include "ArtRocks.h"
#include "ArtSky.h"
#include "ArtTerrain3D.h"
#include "ArtTrees.h"
#include "ArtWater.h"
#include "SceneCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kCliffZ = 72.f;     // foot of the cliff
constexpr float kCliffTop = 30.f;   // height of its rim
constexpr float kFallX = -5.f;      // where the stream leaves the rim
constexpr float kFallHalf = 2.6f;

}  // namespace

void PaintWaterfallPond(TSceneCanvas& c) {
    const float W = c.W, H = c.H;
    const TRgb haze = Srgb(0xB8C0BE);

    TSkyStyle sky;
    sky.Seed = 5101;
    sky.HorizonY = H * 0.56f;
    sky.Zenith = Srgb(0x8C949C);
    sky.Horizon = Srgb(0xC8CCCA);
    sky.GradientPower = 1.2f;
    sky.CloudCover = 0.75f;
    sky.CloudScale = 1.4f;
    sky.CloudSoftness = 0.5f;
    sky.CloudLit = Srgb(0xC4C8CA);
    sky.CloudShade = Srgb(0x70767E);
    sky.CloudOpacity = 0.8f;
    sky.SunX = W * 0.7f;
    sky.SunY = -H * 0.3f;
    PaintSky(c.Image, sky);

    TNoise hn(5102);
    // The broad shapes, sampled once: the wobble of the pond's rim, the line
    // of the cliff's foot and the height of its rim.
    const TFieldGrid rimWobble([&](float x, float z) { return 0.12f * hn.Fbm(x / 20.f, z / 20.f, 3); }, -200.f, 200.f, 0.f, 400.f, 0.5f);
    const TFieldGrid cliffLine([&](float x, float) { return kCliffZ + 3.f * hn.Fbm(x / 25.f, 1.5f, 3); }, -300.f, 300.f, 0.f, 1.f, 0.25f);
    const TFieldGrid cliffTop([&](float x, float z) { return kCliffTop + 6.f * hn.Fbm(x / 30.f, z / 30.f, 3); }, -300.f, 300.f, 60.f, 400.f,
                              1.f);
    auto height = [&](float x, float z, float foot) {
        const int oct = std::clamp(int(std::log2(std::max(10.f / std::max(foot * 3.f, 1e-3f), 1.f))) + 1, 1, 4);
        // The pond: a basin whose rim rises gently into the forest floor.
        const float px = x / 46.f, pz = (z - 28.f) / 46.f;
        const float pd = std::sqrt(px * px + pz * pz) - 1.f + rimWobble(x, z);
        float h;
        float rough = 0.f;
        if (pd < 0.f) {
            h = -1.f + pd;
        } else {
            rough = hn.Ridged(x / 10.f, z / 10.f, oct, 0.55f);
            h = pd * 14.f + rough * 1.2f * SmoothStep(0.f, 0.1f, pd);
        }
        // The cliff across the back, its rim notched where the stream runs.
        if (z > kCliffZ - 6.f) {
            if (pd < 0.f) rough = hn.Ridged(x / 10.f, z / 10.f, oct, 0.55f);
            const float cz = cliffLine(x, 0.5f);
            const float face = SmoothStep(cz - 1.f, cz + 3.f + 1.5f * rough, z);
            const float notch = 1.f - 0.1f * std::exp(-((x - kFallX) * (x - kFallX)) / 8.f);
            const float cliff = (cliffTop(x, z) + (z - cz) * 0.08f) * notch + rough * 2.5f;
            h = std::max(h, face * cliff);
        }
        return h;
    };

    TTerrainStyle terrain;
    terrain.Seed = 5103;
    terrain.HorizonY = H * 0.56f;
    terrain.CameraHeight = 3.f;
    terrain.Focal = W * 0.9f;
    terrain.ZNear = 2.f;
    terrain.ZFar = 600.f;
    terrain.Height = height;
    terrain.Rock = Srgb(0x7A746A);
    terrain.RockDark = Srgb(0x1A1A17);
    terrain.Grass = Srgb(0x3E5424);
    terrain.Forest = Srgb(0x1C3018);
    terrain.Shore = Srgb(0x3A342A);
    terrain.TreeLine = 1e9f;
    terrain.ShoreBand = 0.35f;
    terrain.MaxForestSlope = 0.35f;
    terrain.GrassNearZ = 1e9f;
    terrain.TextureScale = 0.08f;
    terrain.SunColor = Srgb(0xE8ECEA) * 0.55f;
    terrain.SkyLight = Srgb(0xB4BCC0) * 0.6f;
    terrain.SunDirX = -0.3f;
    terrain.SunDirY = 0.9f;
    terrain.SunDirZ = -0.2f;
    terrain.Shadows = false;
    terrain.Haze = haze;
    terrain.HazeDistance = 700.f;
    terrain.HazeMax = 0.85f;
    TTerrainResult land = PaintTerrain(c.Image, terrain);
    c.Image.SetDepthPlane(land.Depth);

    // Forest on the rim and around the pond, shrubs at the water's edge.
    TForestStyle forest;
    forest.Seed = 5104;
    forest.X0 = -140.f;
    forest.X1 = 140.f;
    forest.Z0 = 30.f;
    forest.Z1 = 400.f;
    forest.Count = 5000;
    forest.TreeHeight = 18.f;
    forest.MinGround = 1.5f;
    forest.MaxSlope = 0.8f;
    forest.LeafyShare = 0.4f;
    forest.MinPixels = 3.f;
    forest.Density = [](float x, float) { return std::fabs(x - kFallX) < 7.f ? 0.f : 0.75f; };
    forest.Look.Dark = Srgb(0x0A140A);
    forest.Look.Lit = Srgb(0x3C5628);
    forest.Look.LightX = -0.3f;
    PaintForest(c.Image, terrain, forest);
    TForestStyle shrubs = forest;
    shrubs.Seed = 5105;
    shrubs.X0 = -60.f;
    shrubs.X1 = 60.f;
    shrubs.Z0 = 6.f;
    shrubs.Z1 = 90.f;
    shrubs.Count = 1500;
    shrubs.TreeHeight = 2.5f;
    shrubs.MinGround = 0.4f;
    shrubs.LeafyShare = 1.f;
    shrubs.MinPixels = 4.f;
    shrubs.Density = [](float, float) { return 0.6f; };
    shrubs.Look.Lit = Srgb(0x4A6A2E);
    PaintForest(c.Image, terrain, shrubs);

    // The fall: from the notch in the rim down to the pond.
    const float fz = kCliffZ - 0.5f;
    const float top = TerrainScreenY(terrain, kCliffTop * 0.9f + 0.5f, fz + 1.f);
    const float bottom = TerrainScreenY(terrain, 0.f, fz - 1.f);
    const float cx = W * 0.5f + kFallX * terrain.Focal / fz;
    const float hw = kFallHalf * terrain.Focal / fz;
    TFallStyle fall;
    fall.Seed = 5110;
    fall.Top = top;
    fall.Bottom = bottom;
    fall.Centre = [cx, top](float y) { return cx + (y - top) * 0.015f; };
    fall.Half = [hw, top, bottom](float y) { return hw * (0.8f + 0.7f * (y - top) / std::max(bottom - top, 1.f)); };
    fall.Water = Srgb(0x2A302C);
    fall.Foam = Srgb(0xE4E8E6);
    fall.Shadow = Srgb(0x8A9090);
    fall.StreakSize = std::max(1.5f, hw * 0.08f);
    fall.Whiteness = 0.8f;
    fall.LipJitter = hw * 0.1f;
    c.Image.SetDrawDepth(fz - 2.f);
    PaintFall(c.Image, c.Regions, 1, fall);
    c.Image.SetDrawDepth(0.f);

    // The pond mirrors the cliff; the plunge churns it white.
    TLakeStyle pond;
    pond.Seed = 5111;
    pond.TopY = land.WaterTop;
    pond.Deep = Srgb(0x141E18);
    pond.ReflectFar = 0.8f;
    pond.ReflectNear = 0.45f;
    pond.Darken = 0.75f;
    pond.Tint = {0.85f, 0.95f, 0.9f};
    pond.Ripple = W * 0.0025f;
    pond.Smear = H * 0.006f;
    const int w = int(W);
    PaintLake(c.Image, c.Regions, 2, pond, [&](int x, int y) { return land.Water[size_t(y) * size_t(w) + size_t(x)] != 0; });
    TNoise fn(5112);
    for (int y = int(land.WaterTop); y < int(H); ++y)
        for (int x = 0; x < w; ++x) {
            if (!land.Water[size_t(y) * size_t(w) + size_t(x)]) continue;
            const float dx = (float(x) - cx) / (hw * 4.f), dy = (float(y) - bottom) / (hw * 0.9f);
            const float d = dx * dx + dy * dy;
            const float foam = std::exp(-d) * SmoothStep(0.3f, 0.65f, fn.Fbm(float(x) / 8.f, float(y) / 3.f, 4) * 0.5f + 0.5f + std::exp(-d * 3.f) * 0.4f);
            c.Image.Blend(x, y, Srgb(0xD8DEDC), foam);
        }
    PaintMist(c.Image, cx, bottom, hw * 3.5f, hw * 1.2f, Srgb(0xD8DEDE), 0.75f, 5113);
    const TArtImage waterOnly = c.Image;  // what was painted over the water after this leaves it


    // Mossy stones along the near shore.
    TRockStyle rock;
    rock.Light = Srgb(0x4E4C46);
    rock.Dark = Srgb(0x101210);
    rock.Moss = Srgb(0x3E5A22);
    rock.MossAmount = 0.7f;
    rock.Wet = Srgb(0x0A0C0A);
    rock.LightX = -0.3f;
    const float stones[][4] = {{0.08f, 0.95f, 0.1f, 0.07f}, {0.22f, 0.99f, 0.06f, 0.04f}, {0.9f, 0.93f, 0.11f, 0.08f}, {0.75f, 0.995f, 0.05f, 0.03f}};
    int id = 0;
    for (const auto& s : stones) PaintBoulder(c.Image, &c.Regions, W * s[0], H * s[1], H * s[2], H * s[3], rock, uint32_t(5120 + ++id));
    c.Image.SetDepthPlane({});
    ClearRegionWherePaintedOver(c.Regions, waterOnly, c.Image);
    ErodeRegion(c.Regions, 1, 1);
    ErodeRegion(c.Regions, 2, 1);

    c.Finish.Seed = 5130;
    c.Finish.Vignette = 0.18f;
    c.Finish.Contrast = 1.02f;
}
