// A lake at sunset: the sun low over hazy mountains, clouds lit from
// below, a dark tree line on the far shore, pines on the left bank, and the
// calm water mirroring it all with the sun's glitter path.
#include "ArtDraw.h"
#include "ArtNoise.h"
#include "ArtPlants.h"
#include "ArtSky.h"
#include "ArtGrid.h"
#include "ArtTerrain3D.h"
#include "ArtTrees.h"
#include "ArtWater.h"
#include "SceneCanvas.h"

#include <algorithm>
#include <cmath>

// Paints back to front, and the order of calls matters. Sky, mountains and the far tree line go
// down first because the lake is painted from the image as it stands then, so the banks, pines and
// reeds that follow are not mirrored. The terrain horizon, the tree line and the lake's top edge
// all hang on the one `shore` row. Region 1 marks the water: it is filled with the lake, cut along
// the two bank curves, then cut again wherever the finished image differs from a copy taken just
// after the lake.
void PaintSunsetLake(TSceneCanvas& c) {
    const float W = c.W, H = c.H;
    // Rounded to a whole pixel row because sky, tree line and lake all meet here: at H = 768,
    // 460.8 becomes 461.
    const float shore = std::round(H * 0.60f);
    const TRgb horizon = Srgb(0xF2A25E);

    TSkyStyle sky;
    sky.Seed = 1101;
    sky.HorizonY = shore;
    sky.Zenith = Srgb(0x2E3B6E);
    sky.Horizon = horizon;
    sky.GradientPower = 2.2f;
    sky.SunX = W * 0.63f;
    sky.SunY = H * 0.535f;
    sky.SunRadius = H * 0.022f;
    sky.SunColor = Srgb(0xFFD9A0);
    sky.Glow = 0.9f;
    sky.GlowSize = 0.16f;
    sky.HorizonGlow = 0.35f;
    sky.CloudCover = 0.5f;
    sky.CloudScale = 1.1f;
    sky.CloudLit = Srgb(0xFFB07A);
    sky.CloudShade = Srgb(0x5B4566);
    sky.CloudOpacity = 0.92f;
    PaintSky(c.Image, sky);

    // Mountains against the sun: their faces towards us in shade, their
    // ridges lit from behind, all veiled in warm haze.
    TNoise hn(1102);
    const float farShore = 1800.f;
    const float peaks[][4] = {{-3200.f, 8000.f, 700.f, 1400.f}, {-1300.f, 7600.f, 820.f, 1000.f}, {-300.f, 8600.f, 520.f, 900.f},
                              {2700.f, 7800.f, 760.f, 1300.f}, {4300.f, 7000.f, 520.f, 1100.f}};
    // The grid starts at z = 1700, a little before the 1780 where the height function first reads
    // it, and ends at ZFar. Change farShore or ZFar and these bounds have to follow.
    const TFieldGrid massif(
        [&](float x, float z) {
            float m = 40.f + 40.f * hn.Fbm(x / 400.f, z / 400.f, 4);
            for (const auto& p : peaks) {
                const float dx = (x - p[0]) / p[3], dz = (z - p[1]) / (p[3] * 1.3f);
                // Each peak is a Gaussian bump: full height at its centre, about 0.37 of it one
                // radius away. The 820 peak still adds about 302 at 1000 units to the side, and
                // overlapping bumps sum into one range.
                m += p[2] * std::exp(-(dx * dx + dz * dz));
            }
            return m;
        },
        -9000.f, 9000.f, 1700.f, 12000.f, 25.f);
    TTerrainStyle terrain;
    terrain.Seed = 1103;
    terrain.CameraHeight = 5.f;
    terrain.Focal = W * 0.95f;
    // Level ground at distance z lies CameraHeight * Focal / z pixels below the horizon, so the
    // horizon is raised by that amount for farShore and the waterline falls on `shore`. With W =
    // 1920 that is 5 * 1824 / 1800, about 5 pixels. CameraHeight and Focal must be set before this
    // line.
    terrain.HorizonY = shore - terrain.CameraHeight * terrain.Focal / farShore;
    terrain.ZNear = 4.f;
    terrain.ZFar = 12000.f;
    terrain.Height = [&](float x, float z, float foot) {
        if (z < farShore - 20.f) return -1.f;
        // Blends from the lake bed at -1 up to the full mountain height between z = 1780 and 2100,
        // so the land leaves the water as a slope and not as a wall.
        const float rise = SmoothStep(farShore - 20.f, farShore + 300.f, z);
        // Drops noise octaves too fine for the pixel footprint. A foot of 10 gives 800 / 30 =
        // 26.7, log2 about 4.7, so 5 octaves; a foot of 0 is held off by the 1e-3 floor and ends
        // at the cap of 8.
        const int oct = std::clamp(int(std::log2(std::max(800.f / std::max(foot * 3.f, 1e-3f), 1.f))) + 1, 1, 8);
        const float ridge = hn.Ridged(x / 800.f, z / 800.f, oct, 0.5f);
        return rise * (massif(x, z) * (0.6f + 0.55f * ridge) + ridge * 40.f) - (1.f - rise);
    };
    terrain.Rock = Srgb(0x6A5060);
    terrain.RockDark = Srgb(0x2A2030);
    terrain.Forest = Srgb(0x1A1822);
    terrain.Grass = Srgb(0x2A2A2A);
    terrain.TreeLine = 450.f;
    terrain.SnowLine = 1e9f;
    terrain.SunColor = Srgb(0xFFB070) * 0.9f;
    terrain.SkyLight = Srgb(0x8A6A8A) * 0.5f;
    terrain.SunDirX = 0.1f;
    terrain.SunDirY = 0.12f;
    // Positive z points away from the viewer, so with the low Y the light comes from behind the
    // mountains, in keeping with the sun disc painted above them.
    terrain.SunDirZ = 1.f;
    terrain.ShadowSteps = 8;
    terrain.Haze = Mix(horizon, Srgb(0x9A7090), 0.45f);
    terrain.HazeDistance = 9000.f;
    terrain.HazeMax = 0.75f;
    PaintTerrain(c.Image, terrain);

    // Far shore: a thin line of small conifers, back-lit.
    TTreeLineStyle farTrees;
    farTrees.Seed = 1104;
    farTrees.X0 = 0;
    farTrees.X1 = int(W);
    farTrees.Base = [&](float) { return shore; };
    farTrees.Height = H * 0.028f;
    farTrees.Rows = 2;
    farTrees.Density = 0.85f;
    farTrees.Look.Dark = Srgb(0x120F18);
    farTrees.Look.Lit = Srgb(0x221C26);
    farTrees.Look.LightX = 0.7f;
    farTrees.Look.Haze = Mix(horizon, Srgb(0x6A4C6A), 0.6f);
    farTrees.Look.HazeAmount = 0.02f;
    farTrees.Look.RimLight = Srgb(0x6A3A18);
    farTrees.FillBelow = 2.f;
    farTrees.LeafyShare = 0.35f;
    farTrees.Clumping = 0.7f;
    PaintTreeLine(c.Image, farTrees);

    TLakeStyle lake;
    lake.Seed = 1105;
    lake.TopY = shore;
    lake.Deep = Srgb(0x1A1A2A);
    lake.ReflectFar = 0.92f;
    lake.ReflectNear = 0.62f;
    lake.Darken = 0.8f;
    lake.Tint = {0.95f, 0.93f, 1.f};
    lake.Ripple = W * 0.004f;
    lake.RippleScale = 1.f;
    lake.Smear = H * 0.006f;
    lake.GlitterX = sky.SunX;
    lake.GlitterWidth = W * 0.02f;
    lake.Glitter = 0.7f;
    lake.GlitterColor = Srgb(0xFFC080);
    PaintLake(c.Image, c.Regions, 1, lake);
    const TArtImage waterOnly = c.Image;  // what was painted over the water after this leaves it


    // Left bank: a wooded rise whose waterline curves towards the viewer.
    TNoise bankNoise(1106);
    // Gives the pixel row of the bank's upper edge; smaller is higher. With H = 1000 and shore =
    // 600, before the wobble, it runs from 534 at the left edge to 604 at 0.27 W, where both
    // formulas agree, then through about 730 at 0.345 W to 1012, just off the bottom, at 0.42 W.
    auto bankTop = [&](int x) {
        const float fx = float(x) / W;
        const float wobble = H * 0.008f * bankNoise.Fbm1(float(x) / (W * 0.025f), 4);
        if (fx < 0.27f) return shore - H * 0.07f * (1.f - fx / 0.27f) + H * 0.004f + wobble;
        // A row far below the picture means there is no bank in this column.
        if (fx > 0.42f) return 1e9f;
        const float t = (fx - 0.27f) / 0.15f;
        return shore + H * 0.004f + (H - shore) * std::pow(t, 1.7f) * 1.02f + wobble;
    };
    const TRgb bankDark = Srgb(0x0E0C11), bankLit = Srgb(0x2E2228);
    FillBelowCurve(c.Image, 0, int(W * 0.43f), int(H), bankTop, [&](int x, int y, float&) {
        const float n = bankNoise.Fbm(float(x) / (H * 0.012f), float(y) / (H * 0.008f), 5) * 0.5f + 0.5f;
        // The water's edge catches a little of the sky's light.
        const float edge = std::exp(-(float(y) - bankTop(x)) / (H * 0.01f));
        // The glow is strongest on the edge itself and fades to 0.37 of that within 0.01 H, ten
        // pixels in a picture 1000 high.
        return Mix(bankDark, bankLit, n * 0.55f) + Srgb(0x4A2A18) * (edge * 0.5f);
    });
    // Uses the same curve and columns as the fill, so the water region ends where the bank begins.
    ClearRegionBelow(c.Regions, 0, int(W * 0.43f), bankTop, 2.f);

    TTreeLook pine;
    pine.Dark = Srgb(0x0A090E);
    pine.Lit = Srgb(0x221C22);
    pine.LightX = 0.7f;
    pine.RimLight = Srgb(0x9A5424);
    const float pines[][3] = {{0.015f, 0.64f, 0.1f}, {0.075f, 0.52f, 0.085f}, {0.125f, 0.58f, 0.09f}, {0.175f, 0.36f, 0.065f},
                              {0.215f, 0.25f, 0.05f}, {0.25f, 0.17f, 0.04f}};
    int id = 0;
    for (const auto& p : pines) {
        const float x = W * p[0];
        // The foot is sunk 0.015 H below the bank's edge so that no trunk hangs in the air where
        // the edge wobbles.
        const float base = bankTop(int(x)) + H * 0.015f;
        PaintConifer(c.Image, bankNoise, x, base, H * p[1], H * p[2] * 1.5f, pine, ++id);
    }
    // Bushes along the bank, back-lit.
    TTreeLook bush = pine;
    bush.Lit = Srgb(0x2A2024);
    for (int i = 0; i < 14; ++i) {
        // The second Hash argument differs for offset, width and height, so the three vary
        // independently for each bush.
        const float x = W * (0.01f + 0.028f * float(i)) + W * 0.01f * bankNoise.Hash(i, 21);
        if (x > W * 0.4f) break;
        PaintShrub(c.Image, bankNoise, x, bankTop(int(x)) + H * 0.012f, W * (0.018f + 0.02f * bankNoise.Hash(i, 22)),
                   H * (0.02f + 0.025f * bankNoise.Hash(i, 23)), bush, 300 + i);
    }
    TBladeStyle reeds;
    reeds.Seed = 1108;
    reeds.X0 = int(W * 0.18f);
    reeds.X1 = int(W * 0.41f);
    reeds.Base = [&](float x) { return bankTop(int(x)) + H * 0.012f; };
    reeds.Count = 260;
    reeds.Height = H * 0.045f;
    reeds.Width = std::max(0.8f, H * 0.0018f);
    reeds.Dark = Srgb(0x0C0B0E);
    reeds.Lit = Srgb(0x5A3420);
    PaintBlades(c.Image, reeds);

    // A low bank in the right-hand corner with a stand of reeds.
    auto cornerTop = [&](int x) {
        const float fx = float(x) / W;
        if (fx < 0.74f) return 1e9f;
        // The early return keeps t from going negative, which std::pow with a fractional exponent
        // would turn into NaN. At H = 1000, t = 0.5 puts the edge near row 888 and t = 1 near 830,
        // before the wobble.
        const float t = (fx - 0.74f) / 0.26f;
        return H - (H * 0.17f) * std::pow(t, 0.6f) + H * 0.006f * bankNoise.Fbm1(float(x) / (W * 0.02f) + 9.f, 4);
    };
    FillBelowCurve(c.Image, int(W * 0.74f), int(W), int(H), cornerTop, [&](int x, int y, float&) {
        const float n = bankNoise.Fbm(float(x) / (H * 0.01f), float(y) / (H * 0.007f), 4) * 0.5f + 0.5f;
        const float edge = std::exp(-(float(y) - cornerTop(x)) / (H * 0.008f));
        return Mix(bankDark, bankLit, n * 0.5f) + Srgb(0x4A2A18) * (edge * 0.45f);
    });
    ClearRegionBelow(c.Regions, int(W * 0.74f), int(W), cornerTop, 2.f);
    // The style is reused: width and colours carry over from the left bank, while seed, span,
    // base, count and height are replaced.
    reeds.Seed = 1109;
    reeds.X0 = int(W * 0.8f);
    reeds.X1 = int(W);
    reeds.Base = [&](float x) { return cornerTop(int(x)) + H * 0.01f; };
    reeds.Count = 220;
    reeds.Height = H * 0.07f;
    PaintBlades(c.Image, reeds);
    // The curves only cut out the banks themselves; this catches the pines, bushes and reeds that
    // stick out over the water.
    ClearRegionWherePaintedOver(c.Regions, waterOnly, c.Image);
    ErodeRegion(c.Regions, 1, 1);

    c.Finish.Seed = 1107;
    c.Finish.Vignette = 0.22f;
}
