// An alpine lake on a clear day: a snow-capped massif lit from the left
// with its shadowed gullies, forested foothills down to the far shore, the
// calm lake mirroring them, a grassy bank with firs on the right and
// boulders at the water's edge on the left.
#include "ArtDraw.h"
#include "ArtForest.h"
#include "ArtGrid.h"
#include "ArtNoise.h"
#include "ArtPlants.h"
#include "ArtRocks.h"
#include "ArtSky.h"
#include "ArtTerrain3D.h"
#include "ArtTrees.h"
#include "ArtWater.h"
#include "SceneCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Octaves of detail worth computing where one pixel covers `foot` world
// units, for a base wavelength.
int Octaves(float wavelength, float foot, int most) {
    const float n = std::log2(std::max(wavelength / std::max(foot * 3.f, 1e-3f), 1.f));
    return std::clamp(int(n) + 1, 1, most);
}

}  // namespace

void PaintSnowyMountainLake(TSceneCanvas& c) {
    const float W = c.W, H = c.H;
    const TRgb haze = Srgb(0xB4C8DE);

    TSkyStyle sky;
    sky.Seed = 4101;
    sky.HorizonY = H * 0.53f;
    sky.Zenith = Srgb(0x2A5CA8);
    sky.Horizon = Srgb(0xC4D8EC);
    sky.GradientPower = 1.4f;
    sky.SunX = -W * 0.1f;
    sky.SunY = -H * 0.2f;
    sky.SunColor = Srgb(0xFFF4E0);
    sky.Glow = 0.25f;
    sky.GlowSize = 0.5f;
    sky.CloudCover = 0.3f;
    sky.CloudScale = 0.8f;
    sky.CloudStretch = 1.6f;
    sky.CloudSoftness = 0.18f;
    sky.CloudLit = Srgb(0xFFFFFF) * 1.1f;
    sky.CloudShade = Srgb(0x8A9AB4);
    sky.CloudOpacity = 0.95f;
    PaintSky(c.Image, sky);

    TNoise hn(4102);
    const float farShore = 1600.f;
    // The broad shapes, sampled once: a few massifs and the rolling hills.
    const float peaks[][4] = {{-900.f, 5200.f, 1050.f, 900.f}, {500.f, 6200.f, 1350.f, 1100.f}, {2000.f, 5200.f, 900.f, 900.f},
                              {-2700.f, 6400.f, 1000.f, 1300.f}, {3500.f, 6800.f, 950.f, 1200.f}};
    const TFieldGrid massif(
        [&](float x, float z) {
            float m = 0.f;
            for (const auto& p : peaks) {
                const float dx = (x - p[0]) / p[3], dz = (z - p[1]) / (p[3] * 1.2f);
                m += p[2] * std::exp(-(dx * dx + dz * dz));
            }
            return m;
        },
        -9000.f, 9000.f, 1400.f, 12000.f, 25.f);
    const TFieldGrid broad([&](float x, float z) { return 90.f + 70.f * hn.Fbm(x / 500.f, z / 500.f, 4); }, -9000.f, 9000.f, 1400.f,
                           12000.f, 25.f);
    // Mountains: a few massifs shaped by ridged noise; forested foothills
    // from the far shore; a grassy bank rising on the right near the viewer.
    auto height = [&](float x, float z, float foot) {
        float hgt = -2.f;
        if (z > farShore - 40.f) {
            const float rise = SmoothStep(farShore - 40.f, farShore + 120.f, z);
            const int oct = Octaves(900.f, foot, 8);
            const float ridge = hn.Ridged(x / 900.f, z / 900.f, oct, 0.5f);
            hgt = rise * (broad(x, z) + massif(x, z) * (0.55f + 0.6f * ridge) + ridge * 60.f * SmoothStep(farShore, farShore + 1500.f, z)) -
                  2.f * (1.f - rise);
        }
        // The right bank: rises from the water to the right of a curving
        // shore line.
        const float shoreX = 3.f + z * 0.22f + z * 0.05f * hn.Fbm(z / 60.f, 0.5f, 3);
        if (x > shoreX - 4.f && z < farShore) {
            const float bank = (x - shoreX) * 0.5f + 0.6f * hn.Fbm(x / 5.f, z / 5.f, Octaves(5.f, foot, 6));
            hgt = std::max(hgt, std::min(bank, 2.5f + (x - shoreX) * 0.08f));
        }
        return hgt;
    };

    TTerrainStyle terrain;
    terrain.Seed = 4103;
    terrain.HorizonY = H * 0.53f;
    terrain.CameraHeight = 6.f;
    terrain.Focal = W * 0.95f;
    terrain.ZNear = 4.f;
    terrain.ZFar = 12000.f;
    terrain.Height = height;
    terrain.Rock = Srgb(0x8A8076);
    terrain.RockDark = Srgb(0x3A3632);
    terrain.Snow = Srgb(0xF2F4F8);
    terrain.Grass = Srgb(0x4E6A2A);
    terrain.Forest = Srgb(0x1A3020);
    terrain.Shore = Srgb(0x5A5040);
    terrain.SnowLine = 850.f;
    terrain.SnowFade = 120.f;
    terrain.TreeLine = 520.f;
    terrain.ForestFrom = 0.3f;
    terrain.ShoreBand = 0.5f;
    terrain.GrassNearZ = 400.f;
    terrain.SunColor = Srgb(0xFFF0DC) * 1.1f;
    terrain.SkyLight = Srgb(0x5A78A8) * 0.55f;
    terrain.SunDirX = -0.65f;
    terrain.SunDirY = 0.55f;
    terrain.SunDirZ = -0.25f;
    terrain.Haze = haze;
    terrain.HazeDistance = 9000.f;
    terrain.HazeMax = 0.85f;
    TTerrainResult land = PaintTerrain(c.Image, terrain);
    c.Image.SetDepthPlane(land.Depth);

    TForestStyle forest;
    forest.Seed = 4104;
    forest.X0 = -1400.f;
    forest.X1 = 1400.f;
    forest.Z0 = farShore;
    forest.Z1 = farShore + 900.f;
    forest.Count = 9000;
    forest.TreeHeight = 24.f;
    forest.MaxGround = 600.f;
    forest.MinPixels = 2.5f;
    forest.Look.Dark = Srgb(0x0C1810);
    forest.Look.Lit = Srgb(0x3A5A30);
    forest.Look.LightX = -0.7f;
    PaintForest(c.Image, terrain, forest);

    // The lake mirrors everything above its far shore.
    TLakeStyle lake;
    lake.Seed = 4105;
    lake.TopY = land.WaterTop;
    lake.Deep = Srgb(0x0E2A30);
    lake.ReflectFar = 0.88f;
    lake.ReflectNear = 0.5f;
    lake.Darken = 0.82f;
    lake.Tint = {0.86f, 0.97f, 1.f};
    lake.Ripple = W * 0.0015f;
    lake.Smear = H * 0.005f;
    lake.Sparkle = 0.06f;
    lake.SparkleColor = Srgb(0xD8E8F8);
    const int w = int(W);
    PaintLake(c.Image, c.Regions, 1, lake, [&](int x, int y) { return land.Water[size_t(y) * size_t(w) + size_t(x)] != 0; });
    const TArtImage waterOnly = c.Image;  // what was painted over the water after this leaves it


    // Near shore: firs and grass on the bank, boulders in the shallows.
    TTreeLook fir;
    fir.Dark = Srgb(0x06100A);
    fir.Lit = Srgb(0x2C4826);
    fir.LightX = -0.7f;
    fir.Haze = haze;
    const float firs[][4] = {{11.f, 22.f, 19.f, 5.f}, {16.f, 48.f, 22.f, 6.f}, {9.5f, 13.f, 16.f, 4.5f}, {26.f, 80.f, 21.f, 6.f},
                             {40.f, 150.f, 24.f, 6.f}, {47.f, 175.f, 18.f, 5.f}, {70.f, 260.f, 25.f, 6.f}};
    int id = 0;
    for (const auto& f : firs) PaintTreeOnGround(c.Image, terrain, f[0], f[1], f[2], f[3], fir, ++id);
    TTuftStyle tufts;
    tufts.Seed = 4107;
    tufts.X0 = 2.f;
    tufts.X1 = 60.f;
    tufts.Z0 = 5.f;
    tufts.Z1 = 200.f;
    tufts.Count = 2500;
    tufts.Height = 0.45f;
    tufts.MinGround = 0.35f;
    tufts.Dark = Srgb(0x1E2A14);
    tufts.Lit = Srgb(0x8A9448);
    PaintTufts(c.Image, terrain, tufts);
    c.Image.SetDepthPlane({});

    TRockStyle rock;
    rock.Light = Srgb(0xA09A90);
    rock.Dark = Srgb(0x24262A);
    rock.Moss = Srgb(0x4A5A2A);
    rock.LightX = -0.7f;
    rock.Wet = Srgb(0x101418);
    const float boulders[][4] = {{0.07f, 0.975f, 0.11f, 0.07f}, {0.2f, 0.99f, 0.07f, 0.045f}, {0.0f, 0.9f, 0.07f, 0.1f},
                                 {0.29f, 0.995f, 0.045f, 0.028f}, {0.13f, 0.905f, 0.04f, 0.025f}};
    for (const auto& b : boulders) {
        ++id;
        PaintBoulder(c.Image, &c.Regions, W * b[0], H * b[1], H * b[2], H * b[3], rock, uint32_t(4200 + id));
    }
    ClearRegionWherePaintedOver(c.Regions, waterOnly, c.Image);
    ErodeRegion(c.Regions, 1, 1);

    c.Finish.Seed = 4108;
    c.Finish.Vignette = 0.14f;
}
