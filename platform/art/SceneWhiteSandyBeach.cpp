// A tropical beach at midday: a deep blue sky with fair-weather clouds, a
// turquoise sea shading to navy at the horizon, lines of gentle surf, white
// sand, a wooded headland in the distance and palms leaning in from the
// left.
#include "ArtDraw.h"
#include "ArtNoise.h"
#include "ArtSea.h"
#include "ArtSky.h"
#include "ArtTerrain.h"
#include "ArtTrees.h"
#include "ArtWater.h"
#include "SceneCanvas.h"

#include <algorithm>
#include <cmath>

void PaintWhiteSandyBeach(TSceneCanvas& c) {
    const float W = c.W, H = c.H;
    const float horizon = std::round(H * 0.43f);

    TSkyStyle sky;
    sky.Seed = 3101;
    sky.HorizonY = horizon;
    sky.Zenith = Srgb(0x1E5AAE);
    sky.Horizon = Srgb(0xB8DAF0);
    sky.GradientPower = 1.1f;
    sky.SunX = W * 0.85f;
    sky.SunY = -H * 0.35f;
    sky.SunColor = Srgb(0xFFF6E6);
    sky.Glow = 0.2f;
    sky.GlowSize = 0.6f;
    sky.CloudCover = 0.42f;
    sky.CloudScale = 0.9f;
    sky.CloudStretch = 1.3f;
    sky.CloudSoftness = 0.15f;
    sky.CloudLit = Srgb(0xFFFFFF) * 1.15f;
    sky.CloudShade = Srgb(0x9AAAC4);
    sky.CloudOpacity = 0.97f;
    PaintSky(c.Image, sky);

    // A distant wooded headland on the horizon.
    TRangeStyle head;
    head.Seed = 3102;
    head.BaseY = horizon + 1.f;
    head.Peaks = {{W * 0.86f, H * 0.05f, W * 0.2f}, {W * 1.02f, H * 0.07f, W * 0.15f}};
    head.Height = 0.f;
    head.FeatureSize = W * 0.08f;
    head.Detail = 0.08f;
    head.Rock = Srgb(0x5A6A50);
    head.RockShadow = Srgb(0x2E3E30);
    head.Forest = Srgb(0x2E4A2A);
    head.ForestHeight = H * 0.1f;
    head.CanopySize = H * 0.004f;
    head.Haze = Srgb(0xA8C8DC);
    head.HazeAmount = 0.55f;
    head.LightX = -0.6f;
    std::vector<float> headCrest;
    PaintRange(c.Image, head, &headCrest);
    // Only where the headland rises above the sea line.
    for (int x = 0; x < int(W); ++x)
        if (headCrest[size_t(x)] > horizon - 0.5f)
            for (int y = int(horizon) - 2; y <= int(horizon) + 1; ++y) c.Image.At(x, y) = Srgb(0xB8DAF0) * 1.f;

    TNoise n(3103);
    auto shore = [&](float x) {
        const float t = x / W;
        return H * (1.02f - 0.36f * std::pow(t, 0.8f)) + H * 0.012f * n.Fbm1(x / (W * 0.08f), 3);
    };
    TSeaStyle sea;
    sea.Seed = 3104;
    sea.HorizonY = horizon;
    sea.Shore = shore;
    sea.Deep = Srgb(0x0E3E78);
    sea.Mid = Srgb(0x0E6A96);
    sea.Shallow = Srgb(0x22A6B4);
    sea.OverSand = Srgb(0x8ADCD2);
    sea.SkyGlint = Srgb(0xA8CCE8);
    sea.WaveScale = 1.f;
    sea.SurfWidth = H * 0.03f;
    sea.Foam = Srgb(0xF4F8F8);
    sea.WetSand = Srgb(0xB8A888);
    sea.DrySand = Srgb(0xF2EAD8);
    sea.WetWidth = H * 0.03f;
    PaintSea(c.Image, c.Regions, 1, 2, sea);
    // Keep the headland out of the sea region: the horizon line itself.
    for (int x = 0; x < int(W); ++x) c.Regions.Set(x, int(horizon), 0);
    const TArtImage waterOnly = c.Image;  // what was painted over the water after this leaves it


    // Palms leaning in from the left, casting soft shade on the sand.
    for (int y = int(H * 0.72f); y < int(H); ++y)
        for (int x = 0; x < int(W * 0.55f); ++x) {
            if (float(y) < shore(float(x))) continue;
            const float s = SmoothStep(0.45f, 0.7f, n.Fbm(float(x) / 30.f, float(y) / 12.f, 4) * 0.5f + 0.5f) *
                            SmoothStep(W * 0.5f, W * 0.1f, float(x));
            c.Image.At(x, y) = c.Image.At(x, y) * (1.f - 0.45f * s);
        }
    TTreeLook palm;
    palm.Dark = Srgb(0x14240C);
    palm.Lit = Srgb(0x6A8A34);
    palm.LightX = 0.6f;
    PaintPalm(c.Image, W * 0.02f, H * 1.05f, W * 0.27f, H * 0.12f, -W * 0.04f, H * 0.36f, palm, Srgb(0x6A5A48), 1);
    PaintPalm(c.Image, -W * 0.05f, H * 0.95f, W * 0.08f, H * 0.3f, W * 0.05f, H * 0.3f, palm, Srgb(0x5A4C3C), 2);
    ClearRegionWherePaintedOver(c.Regions, waterOnly, c.Image);
    ErodeRegion(c.Regions, 2, 1);

    c.Finish.Seed = 3110;
    c.Finish.Vignette = 0.12f;
}
