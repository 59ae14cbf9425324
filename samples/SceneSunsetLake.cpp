// A lake at sunset: the sun low over hazy mountains, clouds lit from
// below, a dark tree line on the far shore, pines on the left bank, and the
// calm water mirroring it all with the sun's glitter path.
#include "ArtDraw.h"
#include "ArtNoise.h"
#include "ArtPlants.h"
#include "ArtSky.h"
#include "ArtTerrain.h"
#include "ArtTrees.h"
#include "ArtWater.h"
#include "SceneCanvas.h"

#include <cmath>

// Paints from back to front: sky, mountains, hills, far trees, lake, then the banks and plants
// that stand in front of the water. Sizes are shares of W and H, so the layout scales with the
// canvas. Seeds are constants, which keeps the random detail repeatable.
void PaintSunsetLake(TSceneCanvas& c) {
    const float W = c.W, H = c.H;
    // Rounded to a whole row because the sky, both ranges, the far trees and the lake all meet
    // here; at H = 600 it is row 360.
    const float shore = std::round(H * 0.60f);
    const TRgb horizon = Srgb(0xF2A25E);

    TSkyStyle sky;
    sky.Seed = 1101;
    sky.HorizonY = shore;
    sky.Zenith = Srgb(0x2E3B6E);
    sky.Horizon = horizon;
    sky.GradientPower = 2.2f;
    sky.SunX = W * 0.63f;
    // The sun's disc stays clear of the shore: at H = 600 its centre is at 321 and its radius
    // 13.2, against a shore at 360.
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

    TRangeStyle far;
    far.Seed = 1102;
    far.BaseY = shore;
    far.Peaks = {{W * 0.12f, H * 0.17f, W * 0.22f}, {W * 0.34f, H * 0.22f, W * 0.2f}, {W * 0.5f, H * 0.14f, W * 0.16f},
                 {W * 0.86f, H * 0.19f, W * 0.25f}};
    far.Height = H * 0.06f;
    far.FeatureSize = W * 0.05f;
    far.Detail = 0.32f;
    far.Rock = Srgb(0x8A6A7E);
    far.RockShadow = Srgb(0x4A3E5E);
    // The haze is mixed from the sky's own horizon colour, so distant layers fade towards the sky
    // behind them. The nearer hills below use less of it, 0.35 against 0.55.
    far.Haze = Mix(horizon, Srgb(0x8C6C8C), 0.5f);
    far.HazeAmount = 0.55f;
    far.FootFog = 0.6f;
    far.LightX = 0.7f;
    PaintRange(c.Image, far, nullptr);

    TRangeStyle hills;
    hills.Seed = 1103;
    hills.BaseY = shore;
    hills.Peaks = {{W * 0.05f, H * 0.11f, W * 0.3f}, {W * 0.95f, H * 0.09f, W * 0.25f}};
    hills.Height = H * 0.035f;
    hills.FeatureSize = W * 0.05f;
    hills.Rock = Srgb(0x3A3444);
    hills.RockShadow = Srgb(0x241F2E);
    hills.Forest = Srgb(0x1E2230);
    hills.ForestHeight = H * 0.2f;
    hills.CanopySize = H * 0.006f;
    hills.Haze = Mix(horizon, Srgb(0x6A4C6A), 0.6f);
    hills.HazeAmount = 0.35f;
    hills.FootFog = 0.45f;
    hills.LightX = 0.7f;
    PaintRange(c.Image, hills, nullptr);

    // Far shore: a thin line of small conifers, back-lit.
    TTreeLineStyle farTrees;
    farTrees.Seed = 1104;
    farTrees.X0 = 0;
    farTrees.X1 = int(W);
    farTrees.Base = [&](float) { return shore; };
    farTrees.Height = H * 0.028f;
    farTrees.Rows = 2;
    farTrees.Density = 0.85f;
    farTrees.Look.Dark = Srgb(0x15131E);
    farTrees.Look.Lit = Srgb(0x2A2430);
    farTrees.Look.LightX = 0.7f;
    farTrees.Look.Haze = Mix(horizon, Srgb(0x6A4C6A), 0.6f);
    farTrees.Look.HazeAmount = 0.3f;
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
    // Taken from the sky so that the glitter stays under the sun if the sun is moved.
    lake.GlitterX = sky.SunX;
    lake.GlitterWidth = W * 0.02f;
    lake.Glitter = 0.7f;
    lake.GlitterColor = Srgb(0xFFC080);
    PaintLake(c.Image, c.Regions, 1, lake);
    // This copy has to be taken after the lake is painted and before the bank is, as it is
    // compared with the final image to find water that has been covered.
    const TArtImage waterOnly = c.Image;  // what was painted over the water after this leaves it


    // Left bank: a wooded rise whose waterline curves towards the viewer.
    TNoise bankNoise(1106);
    // Gives the row where the left bank starts in column x. With H = 600 and no wobble it runs
    // from 320.4 at the left edge to 362.4 at 0.27 W, then bends down to 607.2 at 0.42 W, just
    // past the bottom of the picture.
    auto bankTop = [&](int x) {
        const float fx = float(x) / W;
        const float wobble = H * 0.008f * bankNoise.Fbm1(float(x) / (W * 0.025f), 4);
        if (fx < 0.27f) return shore - H * 0.07f * (1.f - fx / 0.27f) + H * 0.004f + wobble;
        // A row far below any picture means that this column has no bank.
        if (fx > 0.42f) return 1e9f;
        // Here fx is at least 0.27, so t is not negative and the fractional power below is
        // defined.
        const float t = (fx - 0.27f) / 0.15f;
        return shore + H * 0.004f + (H - shore) * std::pow(t, 1.7f) * 1.02f + wobble;
    };
    const TRgb bankDark = Srgb(0x0E0C11), bankLit = Srgb(0x2E2228);
    FillBelowCurve(c.Image, 0, int(W * 0.43f), int(H), bankTop, [&](int x, int y, float&) {
        const float n = bankNoise.Fbm(float(x) / (H * 0.012f), float(y) / (H * 0.008f), 5) * 0.5f + 0.5f;
        // The water's edge catches a little of the sky's light.
        const float edge = std::exp(-(float(y) - bankTop(x)) / (H * 0.01f));
        return Mix(bankDark, bankLit, n * 0.55f) + Srgb(0x4A2A18) * (edge * 0.5f);
    });
    // Uses the same curve and columns as the fill above, so the region map follows the painted
    // bank; change them together.
    ClearRegionBelow(c.Regions, 0, int(W * 0.43f), bankTop, 2.f);

    TTreeLook pine;
    pine.Dark = Srgb(0x0A090E);
    pine.Lit = Srgb(0x221C22);
    pine.LightX = 0.7f;
    pine.RimLight = Srgb(0x9A5424);
    // Each row holds the position as a share of W, then two sizes as shares of H, the second of
    // which is enlarged by 1.5 when painted.
    const float pines[][3] = {{0.015f, 0.64f, 0.1f}, {0.075f, 0.52f, 0.085f}, {0.125f, 0.58f, 0.09f}, {0.175f, 0.36f, 0.065f},
                              {0.215f, 0.25f, 0.05f}, {0.25f, 0.17f, 0.04f}};
    int id = 0;
    for (const auto& p : pines) {
        const float x = W * p[0];
        // The foot is set 0.015 H below the bank's top, so that no gap shows where the ground
        // wobbles.
        const float base = bankTop(int(x)) + H * 0.015f;
        PaintConifer(c.Image, bankNoise, x, base, H * p[1], H * p[2] * 1.5f, pine, ++id);
    }
    // Bushes along the bank, back-lit.
    TTreeLook bush = pine;
    bush.Lit = Srgb(0x2A2024);
    for (int i = 0; i < 14; ++i) {
        // The second argument of Hash separates the uses: 21 shifts the bush, 22 and 23 vary its
        // two sizes, all repeatable for the same i.
        const float x = W * (0.01f + 0.028f * float(i)) + W * 0.01f * bankNoise.Hash(i, 21);
        if (x > W * 0.4f) break;
        PaintShrub(c.Image, bankNoise, x, bankTop(int(x)) + H * 0.012f, W * (0.018f + 0.02f * bankNoise.Hash(i, 22)),
                   H * (0.02f + 0.025f * bankNoise.Hash(i, 23)), bush, 300 + i);
    }
    TBladeStyle reeds;
    reeds.Seed = 1108;
    reeds.X0 = int(W * 0.18f);
    // Stops short of 0.42 W, where bankTop starts to return its no-bank value.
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
        // Truncating the fill's first column can put it slightly left of 0.74 W; this test keeps a
        // negative t away from the power.
        if (fx < 0.74f) return 1e9f;
        const float t = (fx - 0.74f) / 0.26f;
        return H - (H * 0.17f) * std::pow(t, 0.6f) + H * 0.006f * bankNoise.Fbm1(float(x) / (W * 0.02f) + 9.f, 4);
    };
    FillBelowCurve(c.Image, int(W * 0.74f), int(W), int(H), cornerTop, [&](int x, int y, float&) {
        const float n = bankNoise.Fbm(float(x) / (H * 0.01f), float(y) / (H * 0.007f), 4) * 0.5f + 0.5f;
        const float edge = std::exp(-(float(y) - cornerTop(x)) / (H * 0.008f));
        return Mix(bankDark, bankLit, n * 0.5f) + Srgb(0x4A2A18) * (edge * 0.45f);
    });
    ClearRegionBelow(c.Regions, int(W * 0.74f), int(W), cornerTop, 2.f);
    // The style is reused, so the width and both colours of the left bank's reeds carry over; only
    // the fields set here differ.
    reeds.Seed = 1109;
    reeds.X0 = int(W * 0.8f);
    reeds.X1 = int(W);
    reeds.Base = [&](float x) { return cornerTop(int(x)) + H * 0.01f; };
    reeds.Count = 220;
    reeds.Height = H * 0.07f;
    PaintBlades(c.Image, reeds);
    // Catches what the two curves miss, such as pines, bushes and reeds that reach over the water.
    // It needs the finished image, so it follows the last plant.
    ClearRegionWherePaintedOver(c.Regions, waterOnly, c.Image);
    // Comes last so that the region is shrunk from its final outline.
    ErodeRegion(c.Regions, 1, 1);

    // Only settings are stored here; PaintScene applies them once this function has returned.
    c.Finish.Seed = 1107;
    c.Finish.Vignette = 0.22f;
}
