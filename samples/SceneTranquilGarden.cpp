// A quiet garden: a pond in the middle mirroring a red maple and the green
// trees behind, clipped azaleas in bloom on the lawn, a little cascade
// trickling over stones into the pond, water lilies, and flowers along the
// near banks.
#include "ArtDraw.h"
#include "ArtFalls.h"
#include "ArtNoise.h"
#include "ArtPlants.h"
#include "ArtRocks.h"
#include "ArtSky.h"
#include "ArtTrees.h"
#include "ArtWater.h"
#include "Random.h"
#include "SceneCanvas.h"

#include <algorithm>
#include <cmath>
#include <functional>

// Builds the garden from back to front. The pond is painted once the wood, maple, lawn and azaleas
// are in the image for it to mirror, and the cascade, lilies and near banks go over it. The pond
// is region 1 and the cascade region 2.
void PaintTranquilGarden(TSceneCanvas& c) {
    const float W = c.W, H = c.H;
    // A whole row shared by the lawn, azaleas, pond, stones and cascade; 348 at H = 600.
    const float water = std::round(H * 0.58f);
    TNoise n(7101);
    const TRgb haze = Srgb(0xD0DCD8);

    TSkyStyle sky;
    sky.Seed = 7102;
    sky.HorizonY = H * 0.5f;
    sky.Zenith = Srgb(0x6E9CCC);
    sky.Horizon = Srgb(0xDCE8EC);
    sky.SunX = W * 0.3f;
    sky.SunY = -H * 0.2f;
    sky.SunColor = Srgb(0xFFF6E0);
    sky.Glow = 0.3f;
    sky.GlowSize = 0.5f;
    sky.CloudCover = 0.3f;
    sky.CloudLit = Srgb(0xFFFFFF);
    sky.CloudShade = Srgb(0xA8B4C4);
    PaintSky(c.Image, sky);

    // The wood behind the garden: a continuous wall of crowns at several
    // depths, hazier at the back; only the front trees show their trunks.
    TTreeLook green;
    green.Dark = Srgb(0x0E1C0C);
    green.Lit = Srgb(0x5E7E34);
    green.LightX = -0.5f;
    green.Haze = haze;
    const TRgb bark = Srgb(0x3A3028);
    // One sequence feeds both the trees and the low shrubs, so adding or removing a draw changes
    // everything placed after it.
    TRandom woods(7103);
    // From back to front the layers hold 14, 11 and 8 places, their haze drops from 0.42 through
    // 0.27 to 0.12, and their feet move down by 0.01 H each time.
    for (int layer = 0; layer < 3; ++layer) {
        const int count = 14 - layer * 3;
        for (int i = 0; i < count; ++i) {
            TTreeLook look = green;
            look.HazeAmount = 0.42f - 0.15f * float(layer);
            look.Lit = Mix(green.Lit, Srgb(0x7A8A3A), float(woods.RandomFloat()) * 0.5f);
            // Each tree gets a random spot within its own slot, and the row is stretched to run
            // from -0.05 W to 1.05 W so that the edges are filled. In the front layer, i = 5 with
            // a draw of 0.5 gives about 0.706 W, which falls in the maple's gap.
            const float x = W * (float(i) + float(woods.RandomFloat())) / float(count) * 1.1f - W * 0.05f;
            // Skipping here also skips the two size draws below, so changing the gap alters the
            // later trees and shrubs too.
            if (layer == 2 && x > W * 0.6f && x < W * 0.76f) continue;  // room for the maple
            const float crown = H * (0.11f + 0.05f * float(woods.RandomFloat()) - 0.01f * float(layer));
            const float tall = H * (0.3f + 0.12f * float(woods.RandomFloat()) - 0.04f * float(layer));
            PaintLeafTree(c.Image, n, x, H * (0.5f + 0.01f * float(layer)), tall, crown, look, bark, 100 + layer * 20 + i);
        }
    }
    // The red maple.
    TTreeLook maple;
    maple.Dark = Srgb(0x3A0C08);
    maple.Lit = Srgb(0xB8442A);
    maple.LightX = -0.5f;
    // Painted after all three layers, so it stands in front of the wood, inside the gap left for
    // it.
    PaintLeafTree(c.Image, n, W * 0.68f, H * 0.545f, H * 0.28f, H * 0.11f, maple, Srgb(0x2A1E18), 140);
    // Low shrubs hide the foot of the wood.
    for (int i = 0; i < 26; ++i) {
        TTreeLook look = green;
        look.HazeAmount = 0.08f;
        look.Lit = Mix(Srgb(0x4E6E2C), Srgb(0x6A7A34), float(woods.RandomFloat()));
        // The 26 slots divided by 25 spread the shrubs from -0.02 W to 1.02 W, past both edges.
        const float x = W * (float(i) + float(woods.RandomFloat())) / 25.f - W * 0.02f;
        PaintShrub(c.Image, n, x, H * 0.515f, W * (0.03f + 0.025f * float(woods.RandomFloat())), H * (0.03f + 0.03f * float(woods.RandomFloat())), look,
                   200 + i);
    }

    // Lawn between the trees and the pond.
    const TRgb lawnDark = Srgb(0x24381A), lawnLit = Srgb(0x627E34);
    // The fill runs 4 rows past the water line, so no gap can open between lawn and pond; the pond
    // is painted over the overlap.
    FillBelowCurve(c.Image, 0, int(W), int(water) + 4, [&](int x) { return H * 0.505f + H * 0.008f * n.Fbm1(float(x) / 80.f, 3); },
                   [&](int x, int y, float&) {
                       // Runs from 0 at 0.5 H to 1 at the water line, making the lawn lighter
                       // towards the viewer.
                       const float t = (float(y) - H * 0.5f) / (water - H * 0.5f);
                       const float mow = n.Fbm(float(x) / 3.f, float(y) / 1.2f, 3) * 0.5f + 0.5f;
                       const float patch = n.Fbm(float(x) / 60.f, float(y) / 14.f, 3) * 0.5f + 0.5f;
                       // The base and the three weights add up to 1, so the mix reaches the full
                       // lit colour only where everything is at its highest.
                       return Mix(lawnDark, lawnLit, 0.35f + 0.3f * patch + 0.15f * mow + 0.2f * t);
                   });
    // Clipped azaleas in bloom along the lawn.
    TTreeLook azalea;
    azalea.Dark = Srgb(0x0E1E0C);
    azalea.Lit = Srgb(0x4E7030);
    azalea.LightX = -0.5f;
    // Each row holds the centre and the half width as shares of W, then a height measure as a
    // share of H.
    const float shrubs[][3] = {{0.08f, 0.08f, 0.05f}, {0.2f, 0.06f, 0.04f}, {0.33f, 0.07f, 0.045f}, {0.47f, 0.05f, 0.035f},
                               {0.86f, 0.08f, 0.05f}, {0.97f, 0.06f, 0.045f}, {0.57f, 0.045f, 0.03f}};
    const TRgb bloom[] = {Srgb(0xC85A84), Srgb(0xD8788A), Srgb(0xB04060), Srgb(0xE8E4E0)};
    int id = 0;
    for (const auto& s : shrubs) {
        const float x = W * s[0], base = water - H * 0.012f;
        PaintShrub(c.Image, n, x, base, W * s[1], H * s[2], azalea, ++id);
        TFlowerStyle fl;
        fl.Seed = 7110 + uint64_t(id);
        fl.X0 = x - W * s[1];
        fl.X1 = x + W * s[1];
        fl.Y0 = base - H * s[2] * 1.7f;
        fl.Y1 = base;
        // The flowers keep to an ellipse inside the shrub. For the first one on an 800 by 600
        // canvas the centre is 25.5 above the base, with radii of 51.2 and 24.
        const float cx = x, cy = base - H * s[2] * 0.85f, rx = W * s[1] * 0.8f, ry = H * s[2] * 0.8f;
        // The centre and radii are captured by value, so the test does not depend on later changes
        // to them.
        fl.Where = [=](float fx, float fy) {
            const float ux = (fx - cx) / rx, uy = (fy - cy) / ry;
            return ux * ux + uy * uy < 0.9f;
        };
        // Shrubs 3 and 6 stay green. The others get flowers in proportion to their size: the
        // first, at 800 by 600, gets 64 * 30 / 14, cut to 137.
        fl.Count = id % 3 == 0 ? 0 : int(W * s[1] * H * s[2] / 14.f);
        fl.Size = std::max(1.f, H * 0.0035f);
        fl.SizeTop = fl.Size;
        // The id has already been raised, so the first shrub takes colour 1 and colour 0 first
        // appears on the fourth.
        fl.Colors[0] = bloom[id % 4];
        fl.ColorCount = 1;
        PaintFlowers(c.Image, fl);
    }

    // The pond: everything below the water line, mirrored.
    TLakeStyle pond;
    pond.Seed = 7120;
    pond.TopY = water;
    pond.Deep = Srgb(0x12241C);
    pond.ReflectFar = 0.85f;
    pond.ReflectNear = 0.5f;
    pond.Darken = 0.8f;
    pond.Tint = {0.9f, 1.f, 0.95f};
    pond.Ripple = W * 0.0025f;
    pond.Smear = H * 0.004f;
    pond.Sparkle = 0.05f;
    PaintLake(c.Image, c.Regions, 1, pond);

    // Stones along the far edge of the pond.
    TRockStyle stone;
    stone.Light = Srgb(0x9A968C);
    stone.Dark = Srgb(0x1E2020);
    stone.Moss = Srgb(0x4A6228);
    stone.MossAmount = 0.4f;
    stone.LightX = -0.5f;
    stone.Wet = Srgb(0x121412);
    for (int i = 0; i < 26; ++i) {
        const float x = W * (float(i) + 0.9f * n.Hash(i, 9)) / 25.f;
        const float big = n.Hash(i, 10);
        // Squaring favours small stones: a hash of 0.5 gives 0.0105 H, not the 0.015 H that lies
        // midway between the smallest and largest.
        const float r = H * (0.006f + 0.018f * big * big);
        PaintBoulder(c.Image, &c.Regions, x, water + r * 0.3f + H * 0.004f * n.Hash(i, 11), r * (1.2f + 0.6f * n.Hash(i, 12)), r, stone,
                     uint32_t(7130 + i));
    }

    // A little cascade over stones at the left, into the pond.
    const float fx = W * 0.17f;
    // The two boulders go in before the fall, so the water is painted over their inner sides.
    PaintBoulder(c.Image, &c.Regions, fx - W * 0.045f, water - H * 0.005f, H * 0.06f, H * 0.05f, stone, 7150);
    PaintBoulder(c.Image, &c.Regions, fx + W * 0.05f, water, H * 0.055f, H * 0.045f, stone, 7151);
    TFallStyle fall;
    fall.Seed = 7152;
    fall.Top = water - H * 0.07f;
    fall.Bottom = water + H * 0.02f;
    fall.Centre = [fx](float) { return fx; };
    // The half width grows from 0.018 W at the top to 0.024 W at the bottom. The 0.09 H is the
    // fall's height, 0.07 H above the water line plus 0.02 H below it, so it has to follow any
    // change to Top or Bottom.
    fall.Half = [&](float y) { return W * (0.018f + 0.006f * (y - (water - H * 0.07f)) / (H * 0.09f)); };
    fall.Water = Srgb(0x2A3A30);
    fall.Foam = Srgb(0xE8F0EC);
    fall.Shadow = Srgb(0x7A8A86);
    fall.StreakSize = std::max(1.f, W * 0.002f);
    fall.Whiteness = 0.7f;
    PaintFall(c.Image, c.Regions, 2, fall);
    PaintMist(c.Image, fx, water + H * 0.02f, W * 0.04f, H * 0.012f, Srgb(0xE4ECEA), 0.7f, 7153);
    // Taken after the fall and its mist, because anything painted later counts as covering the
    // water; an earlier copy would make the cascade itself look like a cover.
    const TArtImage waterOnly = c.Image;  // what was painted over the water after this leaves it


    // Water lilies: pads floating on the pond, a few flowers among them.
    TRandom rng(7160);
    for (int i = 0; i < 22; ++i) {
        // Pads lie between 0.05 H and 0.37 H below the water line. The share t therefore runs from
        // about 0.12 to 0.88, and nearer pads come out larger and rounder.
        const float y = water + H * 0.05f + float(rng.RandomFloat()) * H * 0.32f;
        const float t = (y - water) / (H - water);
        const float x = W * (0.45f + 0.45f * float(rng.RandomFloat()));
        const float r = H * (0.012f + 0.03f * t) * (0.8f + 0.4f * float(rng.RandomFloat()));
        const float ry = r * (0.3f + 0.25f * t);
        // The direction of the slit in the pad, as an angle over one full turn.
        const float notch = float(rng.RandomFloat()) * 6.28f;
        for (int py = int(y - ry - 2); py <= int(y + ry + 2); ++py)
            for (int px = int(x - r - 2); px <= int(x + r + 2); ++px) {
                // A pad near an edge may reach outside the picture; those pixels are skipped.
                if (px < 0 || py < 0 || px >= int(W) || py >= int(H)) continue;
                const float ux = (float(px) - x) / r, uy = (float(py) - y) / ry;
                const float d = std::sqrt(ux * ux + uy * uy);
                const float ang = std::atan2(uy, ux);
                // The remainder brings the difference into half a turn either way, so the slit
                // also works across the wrap: a notch at 6.2 and an angle of 0 differ by about
                // 0.08, not 6.2, and the pixel is cut out.
                const float cut = std::fabs(std::remainder(ang - notch, 6.2832f)) < 0.25f ? 0.f : 1.f;
                // Multiplying by ry turns the relative distance from the rim into roughly pixels,
                // which gives a soft edge of similar width on small and large pads.
                const float a = EdgeCoverage((1.f - d) * ry) * cut;
                if (a <= 0.f) continue;
                const float rim = SmoothStep(0.7f, 1.f, d);
                const TRgb col = Mix(Srgb(0x2E5A1E), Srgb(0x6A8A3A), 0.3f + 0.4f * (0.5f - uy * 0.5f) + 0.2f * rim) *
                                 (0.85f + 0.3f * n.Perlin(float(px) / 3.f, float(py) / 2.f));
                c.Image.Blend(px, py, col, a);
                // Pixels that the pad covers clearly leave the water region; its faintest edge
                // pixels are not cleared here.
                if (a > 0.3f) c.Regions.Set(px, py, 0);
            }
        // Every fourth pad, starting with the first, carries a flower of three ellipses, each
        // smaller one over the last. The box around the largest is taken out of the water as well.
        if (i % 4 == 0) {
            const float fr = r * 0.35f;
            FillEllipse(c.Image, x + r * 0.2f, y - ry * 0.4f, fr, fr * 0.7f, Srgb(0xF4D8E0), 1.f, 1.f);
            FillEllipse(c.Image, x + r * 0.2f, y - ry * 0.55f, fr * 0.5f, fr * 0.4f, Srgb(0xF8B0C8), 1.f, 1.f);
            FillEllipse(c.Image, x + r * 0.2f, y - ry * 0.45f, fr * 0.18f, fr * 0.15f, Srgb(0xE8C040), 1.f, 0.7f);
            for (int py = int(y - ry * 0.4f - fr); py <= int(y - ry * 0.4f + fr); ++py)
                for (int px = int(x + r * 0.2f - fr); px <= int(x + r * 0.2f + fr); ++px) c.Regions.Set(px, py, 0);
        }
    }

    // Near banks: flowers and grass in both lower corners.
    auto leftBank = [&](int x) {
        const float t = float(x) / (W * 0.3f);
        if (t > 1.f) return 1e9f;
        return H * 0.8f + H * 0.22f * t * t + H * 0.01f * n.Fbm1(float(x) / 30.f, 3);
    };
    auto rightBank = [&](int x) {
        const float t = (W - float(x)) / (W * 0.22f);
        if (t > 1.f) return 1e9f;
        return H * 0.86f + H * 0.16f * t * t + H * 0.01f * n.Fbm1(float(x) / 30.f + 5.f, 3);
    };
    uint64_t bankSeed = 7170;
    // The two lambdas have different types, so both are wrapped in std::function to share one list
    // and one loop body.
    for (auto bank : {std::function<float(int)>(leftBank), std::function<float(int)>(rightBank)}) {
        FillBelowCurve(c.Image, 0, int(W), int(H), bank, [&](int x, int y, float&) {
            const float g = n.Fbm(float(x) / 5.f, float(y) / 5.f, 3) * 0.5f + 0.5f;
            return Mix(Srgb(0x1A2A10), Srgb(0x4A6A28), g * 0.7f);
        });
        ClearRegionBelow(c.Regions, 0, int(W), bank, 2.f);
        TBladeStyle leaves;
        leaves.Seed = ++bankSeed;
        leaves.X0 = 0;
        leaves.X1 = int(W);
        // Captures the loop's own copy of the bank by reference, so the style is only usable
        // within this pass.
        leaves.Base = [&](float x) { return bank(int(x)) + H * 0.02f; };
        leaves.Count = 500;
        leaves.Height = H * 0.07f;
        leaves.Width = std::max(0.8f, H * 0.0025f);
        leaves.Lean = 0.35f;
        leaves.Dark = Srgb(0x14240C);
        leaves.Lit = Srgb(0x5E8A34);
        PaintBlades(c.Image, leaves);
    }
    TFlowerStyle irises;
    irises.Seed = 7180;
    irises.X0 = 0;
    irises.X1 = W;
    irises.Y0 = H * 0.76f;
    irises.Y1 = H;
    // Flowers may stand up to 0.05 H above either bank, 30 rows at H = 600. Where a bank is absent
    // its huge row makes the test fail, so the open water between them gets none.
    irises.Where = [&](float x, float y) { return y > leftBank(int(x)) - H * 0.05f || y > rightBank(int(x)) - H * 0.05f; };
    irises.Count = 380;
    irises.Size = H * 0.006f;
    irises.SizeTop = H * 0.004f;
    irises.Colors[0] = Srgb(0x5A3A94);
    irises.Colors[1] = Srgb(0xD8C050);
    irises.Colors[2] = Srgb(0xE8E6E0);
    irises.ColorCount = 3;
    PaintFlowers(c.Image, irises);
    // Runs after the last flowers, so leaves and blooms that hang over the pond or cascade are
    // cleared too; both regions are then shrunk from that final outline.
    ClearRegionWherePaintedOver(c.Regions, waterOnly, c.Image);
    ErodeRegion(c.Regions, 1, 1);
    ErodeRegion(c.Regions, 2, 1);

    c.Finish.Seed = 7190;
    c.Finish.Vignette = 0.16f;
}
