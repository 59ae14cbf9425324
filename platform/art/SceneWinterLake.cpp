// A lake in winter: snow on the hills and on the firs, a low sun glowing
// through a grey-rose sky, the dark open water mirroring the far shore, and
// a snowy bank with firs and rocks in front.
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

// Paints back to front into one canvas: sky, terrain, far forest, lake, then ice, firs and
// boulders on the near side. One height function shapes the far hills and the near bank, and the
// terrain style carrying it is handed on to both tree painters, so trees stand on the ground that
// was drawn. The terrain's water mask decides where the lake and the ice go. Region 1 marks the
// lake and is cut back at the end wherever something was painted over it.
void PaintWinterLake(TSceneCanvas& c) {
    const float W = c.W, H = c.H;
    const TRgb haze = Srgb(0xC8C4CC);

    TSkyStyle sky;
    sky.Seed = 6101;
    sky.HorizonY = H * 0.5f;
    sky.Zenith = Srgb(0x707A90);
    sky.Horizon = Srgb(0xE0CCC8);
    sky.GradientPower = 1.3f;
    sky.SunX = W * 0.68f;
    sky.SunY = H * 0.36f;
    sky.SunColor = Srgb(0xFFE0C8);
    sky.Glow = 0.45f;
    sky.GlowSize = 0.22f;
    sky.HorizonGlow = 0.12f;
    sky.CloudCover = 0.6f;
    sky.CloudScale = 1.2f;
    sky.CloudSoftness = 0.45f;
    sky.CloudLit = Srgb(0xE8D8D8);
    sky.CloudShade = Srgb(0x7C7C8C);
    sky.CloudOpacity = 0.75f;
    PaintSky(c.Image, sky);

    TNoise hn(6102);
    // Both grids start at z = 600, ahead of the 620 where height first reads them, and end at
    // 9000, the terrain's ZFar; moving farShore or ZFar means moving these bounds too.
    const float farShore = 650.f;
    // The broad shapes, sampled once: rolling hills and the far mountains.
    const TFieldGrid hills([&](float x, float z) { return 70.f + 60.f * hn.Fbm(x / 500.f, z / 500.f, 5); }, -7000.f, 7000.f, 600.f, 9000.f,
                           10.f);
    const TFieldGrid far(
        [&](float x, float z) { return SmoothStep(1800.f, 3200.f, z) * (380.f + 280.f * hn.Ridged(x / 1400.f, z / 1400.f, 5, 0.5f)); },
        -7000.f, 7000.f, 600.f, 9000.f, 20.f);
    auto height = [&](float x, float z, float foot) {
        // A larger footprint gets fewer noise octaves: foot 10 gives 400 / 20 = 20, log2 is 4.3,
        // so 5 octaves; from 200 up just 1. The inner max avoids a division by zero.
        const int oct = std::clamp(int(std::log2(std::max(400.f / std::max(foot * 2.f, 1e-3f), 1.f))) + 1, 1, 8);
        float h = -1.f;
        if (z > farShore - 30.f) {
            const float rise = SmoothStep(farShore - 30.f, farShore + 500.f, z);
            // Blends from the -1 bed at z = 620 to the full hills at 1150, so the shore has no
            // step.
            h = rise * (hills(x, z) + far(x, z) + 6.f * hn.Fbm(x / 60.f, z / 60.f, std::min(oct, 4))) - (1.f - rise);
        }
        // The near bank on the left.
        const float shoreX = -3.f - z * 0.14f - z * 0.05f * hn.Fbm(z / 40.f, 2.f, 3);
        // At 4 units past the shore the slope term is already -1.6, under the bed, so the bank
        // ends there without a visible edge.
        if (x < shoreX + 4.f && z < farShore) {
            const float bank = (shoreX - x) * 0.4f + 0.8f * hn.Fbm(x / 6.f, z / 6.f, std::min(oct, 6));
            // The cap flattens the bank's top. Without noise at z = 100 the shore is at x = -17;
            // at x = -37 the slope gives 8, the cap 4.7.
            h = std::max(h, std::min(bank, 3.5f + (shoreX - x) * 0.06f));
        }
        return h;
    };

    TTerrainStyle terrain;
    terrain.Seed = 6103;
    terrain.HorizonY = H * 0.5f;
    terrain.CameraHeight = 4.f;
    terrain.Focal = W * 0.95f;
    terrain.ZNear = 3.f;
    terrain.ZFar = 9000.f;
    // The lambda holds references to hn, hills and far, so they must outlive every use of terrain,
    // down to the firs.
    terrain.Height = height;
    terrain.Rock = Srgb(0x5A5654);
    terrain.RockDark = Srgb(0x262428);
    terrain.Snow = Srgb(0xECEEF4);
    terrain.Forest = Srgb(0x283430);
    terrain.Grass = Srgb(0x3A4234);
    terrain.Shore = Srgb(0x9A9CA4);
    terrain.SnowLine = -200.f;
    terrain.SnowFade = 40.f;
    terrain.TreeLine = 300.f;
    terrain.ShoreBand = 0.3f;
    terrain.GrassNearZ = 0.f;
    terrain.SunColor = Srgb(0xFFE4D0) * 0.7f;
    terrain.SkyLight = Srgb(0x9AA4C0) * 0.65f;
    terrain.SunDirX = 0.5f;
    terrain.SunDirY = 0.3f;
    terrain.SunDirZ = 0.6f;
    terrain.Shadows = false;
    terrain.Haze = haze;
    terrain.HazeDistance = 2500.f;
    terrain.HazeMax = 0.9f;
    TTerrainResult land = PaintTerrain(c.Image, terrain);
    c.Image.SetDepthPlane(land.Depth);

    TTreeLook fir;
    fir.Dark = Srgb(0x0C1412);
    fir.Lit = Srgb(0x2C3A30);
    fir.LightX = 0.5f;
    fir.Snow = 0.8f;
    fir.SnowColor = Srgb(0xE8EAF2);
    TForestStyle forest;
    forest.Seed = 6104;
    forest.X0 = -900.f;
    forest.X1 = 900.f;
    forest.Z0 = farShore;
    forest.Z1 = farShore + 700.f;
    forest.Count = 9000;
    forest.TreeHeight = 20.f;
    forest.MinGround = 1.f;
    forest.MaxGround = 300.f;
    forest.MinPixels = 2.5f;
    forest.MaxSlope = 1.2f;
    forest.Density = [&](float x, float z) { return 0.35f + 0.5f * (hn.Fbm(x / 120.f, z / 120.f, 2) * 0.5f + 0.5f); };
    forest.Look = fir;
    // Changes the forest's own copy; the near firs keep the heavier 0.8.
    forest.Look.Snow = 0.45f;
    forest.HeightJitter = 0.8f;
    PaintForest(c.Image, terrain, forest);

    TLakeStyle lake;
    lake.Seed = 6105;
    lake.TopY = land.WaterTop;
    lake.Deep = Srgb(0x141A22);
    lake.ReflectFar = 0.9f;
    lake.ReflectNear = 0.55f;
    lake.Darken = 0.72f;
    lake.Tint = {0.9f, 0.94f, 1.f};
    lake.Ripple = W * 0.0018f;
    lake.Smear = H * 0.004f;
    lake.GlitterX = sky.SunX;
    lake.GlitterWidth = W * 0.03f;
    lake.Glitter = 0.12f;
    lake.GlitterColor = Srgb(0xFFE0C8);
    const int w = int(W);
    PaintLake(c.Image, c.Regions, 1, lake, [&](int x, int y) { return land.Water[size_t(y) * size_t(w) + size_t(x)] != 0; });
    const TArtImage waterOnly = c.Image;  // what was painted over the water after this leaves it


    // Thin ice along the near bank.
    TNoise iceNoise(6106);
    for (int y = int(land.WaterTop); y < int(H); ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (!land.Water[i]) continue;
            // Counts the water pixels directly to the left, stopping at land, the image edge or
            // 40.
            int gap = 0;
            while (gap < 40 && x - gap - 1 >= 0 && land.Water[i - size_t(gap) - 1]) ++gap;
            // Ice widens towards the viewer: with noise 0, halfway down the water, 6 + 26 * 0.5 *
            // 0.5 = 12.5 pixels.
            const float reach = 6.f + 26.f * (iceNoise.Fbm(float(y) / 14.f, 0.3f, 3) * 0.5f + 0.5f) * float(y - land.WaterTop) / (H - land.WaterTop);
            // When x - gap is 0 the run met the image edge, not a bank, so no ice forms.
            if (float(gap) < reach && x - gap > 0) {
                // The reversed edges make the ice fade outwards: for reach 12.5 it is full up to
                // 7.5 and half at 10, where the pixel stops leaving region 1.
                const float a = SmoothStep(reach, reach * 0.6f, float(gap));
                c.Image.Blend(x, y, Srgb(0xB4BCC8) * (0.85f + 0.25f * iceNoise.Fbm(float(x) / 4.f, float(y) / 2.f, 3)), a * 0.9f);
                if (a > 0.5f) c.Regions.Set(x, y, 0);
            }
        }

    // Firs and rocks on the near bank.
    const float firs[][4] = {{-9.f, 22.f, 16.f, 5.f}, {-7.5f, 13.f, 11.f, 3.5f}, {-14.f, 46.f, 19.f, 5.5f}, {-20.f, 80.f, 21.f, 6.f},
                             {-30.f, 140.f, 20.f, 6.f}, {-17.f, 60.f, 11.f, 3.5f}, {-40.f, 200.f, 22.f, 6.f}};
    int id = 0;
    for (const auto& f : firs) PaintTreeOnGround(c.Image, terrain, f[0], f[1], f[2], f[3], fir, ++id);
    c.Image.SetDepthPlane({});
    TRockStyle rock;
    rock.Light = Srgb(0x8A8890);
    rock.Dark = Srgb(0x1C1C22);
    // The moss colour is near white here, so it reads as snow on the stones.
    rock.Moss = Srgb(0xE8EAF0);
    rock.MossAmount = 0.9f;
    rock.LightX = 0.5f;
    rock.Wet = Srgb(0x121418);
    const float stones[][4] = {{0.3f, 0.975f, 0.07f, 0.045f}, {0.39f, 0.995f, 0.045f, 0.028f}};
    // id runs on from the seven firs, giving seeds 6118 and 6119.
    for (const auto& s : stones) PaintBoulder(c.Image, &c.Regions, W * s[0], H * s[1], H * s[2], H * s[3], rock, uint32_t(6110 + ++id));
    // Must follow the last painting, since it compares the finished image with the copy taken
    // after the lake.
    ClearRegionWherePaintedOver(c.Regions, waterOnly, c.Image);
    ErodeRegion(c.Regions, 1, 1);

    c.Finish.Seed = 6120;
    c.Finish.Vignette = 0.15f;
}
