// A quiet garden seen from the lawn: a pond with a straight stone edge at
// the back, water lilies, a little cascade tumbling over stones into it,
// azaleas in bloom and a red maple beyond, and a wood closing the view.
#include "ArtDraw.h"
#include "ArtFalls.h"
#include "ArtForest.h"
#include "ArtNoise.h"
#include "ArtPlants.h"
#include "ArtRocks.h"
#include "ArtSky.h"
#include "ArtTerrain3D.h"
#include "ArtTrees.h"
#include "ArtWater.h"
#include "Random.h"
#include "SceneCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

// The pond test, the lawn height, the cascade and the edging stones all follow this value. The
// maple, azaleas, hedge and wood have fixed depths from 28.5 upwards, so they stay behind the pond
// only while it is smaller than that.
constexpr float kPondBack = 26.f;  // the straight back edge of the pond

// The near edge of the pond curves towards the viewer in the middle.
float PondFront(float x) { return 3.2f + 0.28f * x * x; }
// The front curve depends on x: at x = 5 it lies at z = 10.2, so z = 12 is water and z = 10 is
// lawn. It meets the back edge at about |x| = 9, which is as wide as the water gets.
bool InPond(float x, float z) { return z < kPondBack && z > PondFront(x) && std::fabs(x) < 24.f; }

}  // namespace

// Places the garden in world units, x sideways and z away from the viewer, and turns them into
// pixels with the terrain's own focal length and horizon. The terrain pass supplies the depths
// used for the planting, the water mask and the top row of the pond. Wood, maple, azaleas and
// cascade are painted before the pond so that they can be mirrored; stones, lilies and flowers
// come after and cover it. Region 1 is the pond and region 2 the cascade, both trimmed at the end.
void PaintTranquilGarden(TSceneCanvas& c) {
    const float W = c.W, H = c.H;
    const TRgb haze = Srgb(0xCAD8D4);

    TSkyStyle sky;
    sky.Seed = 7102;
    sky.HorizonY = H * 0.42f;
    sky.Zenith = Srgb(0x5E90C8);
    sky.Horizon = Srgb(0xD6E4EA);
    sky.SunX = W * 0.25f;
    sky.SunY = -H * 0.25f;
    sky.SunColor = Srgb(0xFFF6E0);
    sky.Glow = 0.3f;
    sky.GlowSize = 0.5f;
    sky.CloudCover = 0.35f;
    sky.CloudLit = Srgb(0xFFFFFF);
    sky.CloudShade = Srgb(0xA8B4C4);
    PaintSky(c.Image, sky);

    TNoise n(7101);
    auto height = [&](float x, float z, float) {
        // The bed lies below level 0, the water level used for the cascade, stones and lilies.
        if (InPond(x, z)) return -0.4f;
        // Lawn a hand's breadth above the water, rising gently to the wood.
        const float edge = std::min({kPondBack - z < 0.f ? z - kPondBack : 1e9f, std::fabs(x) - 24.f > 0.f ? std::fabs(x) - 24.f : 1e9f,
                                     z < PondFront(x) ? PondFront(x) - z : 1e9f});
        // `edge` is the distance outside the pond, with 1e9 standing in for each side that is not
        // crossed. The lawn climbs from 0.18 at the water to 0.33 once 0.6 away: at x = 0, z = 2.9
        // the distance is 0.3, halfway, giving 0.255.
        const float rim = SmoothStep(0.f, 0.6f, edge) * 0.15f + 0.18f;
        // Flat up to z = 32, then 6 units of rise per 100 of distance, so ground at z = 82 is 3
        // higher.
        return rim + std::max(0.f, z - 32.f) * 0.06f + 0.06f * n.Fbm(x / 12.f, z / 12.f, 3);
    };
    TTerrainStyle terrain;
    terrain.Seed = 7103;
    terrain.HorizonY = H * 0.42f;
    terrain.CameraHeight = 1.7f;
    terrain.Focal = W * 0.9f;
    terrain.ZNear = 1.f;
    terrain.ZFar = 400.f;
    terrain.Height = height;
    terrain.Grass = Srgb(0x4A6A26);
    terrain.Forest = Srgb(0x2A4A1E);
    terrain.Shore = Srgb(0x5A5448);
    terrain.Rock = Srgb(0x6A665C);
    terrain.RockDark = Srgb(0x2A2A26);
    terrain.ShoreBand = 0.07f;
    // No ground reaches this height, and none lies as far off as the grass limit below, since ZFar
    // is 400.
    terrain.TreeLine = 1e9f;
    terrain.GrassNearZ = 1e9f;
    terrain.TextureScale = 0.1f;
    terrain.SunColor = Srgb(0xFFF4E0) * 0.9f;
    terrain.SkyLight = Srgb(0x9AB0C8) * 0.55f;
    terrain.SunDirX = -0.5f;
    terrain.SunDirY = 0.7f;
    terrain.SunDirZ = -0.3f;
    terrain.Shadows = false;
    terrain.Haze = haze;
    terrain.HazeDistance = 900.f;
    terrain.HazeMax = 0.7f;
    TTerrainResult land = PaintTerrain(c.Image, terrain);
    // The land's depths stay set while the wood and shrubs are painted. Hand-placed plants give
    // their own distance through SetDrawDepth and put it back to 0 afterwards.
    c.Image.SetDepthPlane(land.Depth);

    // The wood behind the garden, and clipped shrubs along its edge.
    TTreeLook green;
    green.Dark = Srgb(0x0E1C0C);
    green.Lit = Srgb(0x5E7E34);
    green.LightX = -0.5f;
    TForestStyle wood;
    wood.Seed = 7104;
    wood.X0 = -120.f;
    wood.X1 = 120.f;
    wood.Z0 = 42.f;
    wood.Z1 = 160.f;
    wood.Count = 700;
    wood.TreeHeight = 15.f;
    wood.HeightJitter = 0.6f;
    wood.MinGround = 0.f;
    wood.LeafyShare = 0.85f;
    wood.WidthRatio = 0.5f;
    wood.Look = green;
    PaintForest(c.Image, terrain, wood);
    // Copies the wood to keep its width, jitter and look, then moves it nearer and lower. It is
    // painted second because it stands in front.
    TForestStyle hedge = wood;
    hedge.Seed = 7105;
    hedge.Z0 = 34.f;
    hedge.Z1 = 44.f;
    hedge.Count = 260;
    hedge.TreeHeight = 2.4f;
    hedge.LeafyShare = 1.f;
    hedge.Look.Lit = Srgb(0x4E6E2C);
    PaintForest(c.Image, terrain, hedge);

    // Perspective projection of a ground point. With W = 1000 the focal length is 900, so x = 5 at
    // z = 31 lands at 500 + 145 = 645. It divides by z, so z must be above 0.
    auto project = [&](float x, float z, float hgt, float& sx, float& sy) {
        sx = W * 0.5f + x * terrain.Focal / z;
        sy = TerrainScreenY(terrain, hgt, z);
    };
    // The red maple, and azaleas in bloom between the wood and the pond.
    TTreeLook maple;
    maple.Dark = Srgb(0x3A0C08);
    maple.Lit = Srgb(0xB8442A);
    maple.LightX = -0.5f;
    {
        float sx, sy;
        project(5.f, 31.f, height(5.f, 31.f, 0.f), sx, sy);
        // Pixels per world unit at this depth, about 29 when W = 1000. Multiplying by it keeps
        // trunk and crown in scale with the ground they stand on.
        const float k = terrain.Focal / 31.f;
        c.Image.SetDrawDepth(31.f);
        StrokeSegment(c.Image, sx, sy, sx - 0.1f * k, sy - 1.6f * k, 0.12f * k, 0.08f * k, Srgb(0x2A1E18), 1.f);
        PaintShrub(c.Image, n, sx, sy - 1.4f * k, 3.2f * k, 1.6f * k, maple, 140);
        PaintShrub(c.Image, n, sx - 0.4f * k, sy - 2.6f * k, 2.4f * k, 1.2f * k, maple, 141);
        c.Image.SetDrawDepth(0.f);
    }
    TTreeLook azalea;
    azalea.Dark = Srgb(0x0E1E0C);
    azalea.Lit = Srgb(0x4E7030);
    azalea.LightX = -0.5f;
    const TRgb bloom[] = {Srgb(0xC85A84), Srgb(0xD8788A), Srgb(0xB04060), Srgb(0xE8E4E0)};
    const float shrubs[][3] = {{-17.f, 30.f, 1.2f}, {-10.f, 31.5f, 0.9f}, {-3.f, 29.5f, 1.f}, {12.f, 30.f, 1.1f}, {18.f, 32.f, 1.3f},
                               {0.f, 33.f, 0.8f},   {-23.f, 34.f, 1.4f}, {23.f, 28.5f, 1.f}};
    int id = 0;
    for (const auto& s : shrubs) {
        float sx, sy;
        project(s[0], s[1], height(s[0], s[1], 0.f), sx, sy);
        const float k = terrain.Focal / s[1];
        c.Image.SetDrawDepth(s[1]);
        // `id` goes up inside this call, so the bushes count from 1 and the tests below see the
        // new value.
        PaintShrub(c.Image, n, sx, sy, s[2] * 1.3f * k, s[2] * 0.8f * k, azalea, 150 + ++id);
        c.Image.SetDrawDepth(0.f);
        // Bushes 3 and 6 stay green; the other six flower, with colours 1, 2, 0, 1, 3, 0 picked by
        // id % 4.
        if (id % 3 == 0) continue;
        TFlowerStyle fl;
        fl.Seed = 7110 + uint64_t(id);
        const float rx = s[2] * 1.1f * k, ry = s[2] * 0.65f * k, cy = sy - s[2] * 0.68f * k;
        fl.X0 = sx - rx;
        fl.X1 = sx + rx;
        fl.Y0 = cy - ry;
        fl.Y1 = cy + ry;
        // Flowers are scattered over a box, and this keeps those within an ellipse a little
        // smaller than the bush. A corner of the box gives 1 + 1 = 2 and is refused.
        fl.Where = [=](float fx, float fy) {
            const float ux = (fx - sx) / rx, uy = (fy - cy) / ry;
            return ux * ux + uy * uy < 0.85f;
        };
        // Scales with the size on screen: the first bush at W = 1000 has k = 30, rx = 39.6 and ry
        // = 23.4, so 185 flowers.
        fl.Count = int(rx * ry / 5.f);
        fl.Size = std::max(0.9f, 0.05f * k);
        fl.SizeTop = fl.Size;
        fl.Colors[0] = bloom[id % 4];
        PaintFlowers(c.Image, fl);
    }

    // The cascade: a mound of stones at the back left, water tumbling down
    // it into the pond.
    TRockStyle stone;
    stone.Light = Srgb(0x9A968C);
    stone.Dark = Srgb(0x1E2020);
    stone.Moss = Srgb(0x4A6228);
    stone.MossAmount = 0.45f;
    stone.LightX = -0.5f;
    stone.Wet = Srgb(0x121412);
    float fx, fy;
    // The foot of the cascade: water level at the pond's back edge. The stones, fall and mist are
    // all measured from this point in multiples of kf.
    project(-9.f, kPondBack, 0.f, fx, fy);
    const float kf = terrain.Focal / kPondBack;
    c.Image.SetDepthPlane({});
    PaintBoulder(c.Image, &c.Regions, fx - 1.3f * kf, fy - 0.5f * kf, 1.4f * kf, 1.1f * kf, stone, 7150);
    PaintBoulder(c.Image, &c.Regions, fx + 1.4f * kf, fy - 0.4f * kf, 1.3f * kf, 0.95f * kf, stone, 7151);
    PaintBoulder(c.Image, &c.Regions, fx - 0.2f * kf, fy - 1.5f * kf, 1.1f * kf, 0.8f * kf, stone, 7152);
    TFallStyle fall;
    fall.Seed = 7153;
    fall.Top = fy - 1.55f * kf;
    fall.Bottom = fy + 0.1f * kf;
    fall.Centre = [fx, kf](float) { return fx + 0.1f * kf; };
    // Widens from 0.45 kf at the lip to 0.7 kf at the foot. Top is copied when the lambda is made,
    // so it must be set first, and 1.65 is the drop from 1.55 above the foot to 0.1 below it;
    // change either end and this length has to match.
    fall.Half = [kf, top = fall.Top, len = 1.65f * kf](float y) { return kf * (0.45f + 0.25f * (y - top) / len); };
    fall.Water = Srgb(0x2A3A30);
    fall.Foam = Srgb(0xE8F0EC);
    fall.Shadow = Srgb(0x7A8A86);
    fall.StreakSize = std::max(1.f, kf * 0.08f);
    fall.Whiteness = 0.7f;
    fall.LipJitter = kf * 0.05f;
    PaintFall(c.Image, c.Regions, 2, fall);

    // The pond mirrors the garden.
    TLakeStyle pond;
    pond.Seed = 7120;
    pond.TopY = land.WaterTop;
    pond.Deep = Srgb(0x12241C);
    pond.ReflectFar = 0.85f;
    pond.ReflectNear = 0.55f;
    pond.Darken = 0.8f;
    pond.Tint = {0.9f, 1.f, 0.95f};
    pond.Ripple = W * 0.002f;
    pond.Smear = H * 0.004f;
    pond.Sparkle = 0.05f;
    const int w = int(W);
    // The mask is stored row by row, so w must be the image width the terrain was painted at. It
    // limits the pond to pixels the terrain marked as water.
    PaintLake(c.Image, c.Regions, 1, pond, [&](int x, int y) { return land.Water[size_t(y) * size_t(w) + size_t(x)] != 0; });
    // Painted before the copy below, so the spray does not count as something covering the pond.
    PaintMist(c.Image, fx, fy, 0.9f * kf, 0.25f * kf, Srgb(0xE4ECEA), 0.7f, 7154);
    const TArtImage waterOnly = c.Image;  // what was painted over the water after this leaves it

    // Stones along the back edge and round the sides of the pond.
    TRandom rng(7160);
    struct TStone {
        float X, Z, R;
    };
    std::vector<TStone> edge;
    for (float x = -23.f; x < 23.f; x += 0.9f + 0.9f * float(rng.RandomFloat())) edge.push_back({x, kPondBack + 0.15f, 0.3f + 0.35f * float(rng.RandomFloat())});
    for (float z = 5.f; z < kPondBack; z += 0.5f + 0.6f * float(rng.RandomFloat())) {
        // PondFront solved for x: z = 10.2 gives x = 5. Each step lays one stone on either side,
        // 0.3 outside the waterline.
        const float x = std::sqrt(std::max(0.f, (z - 3.2f) / 0.28f));
        if (x < 24.f) {
            edge.push_back({-x - 0.3f, z, 0.25f + 0.3f * float(rng.RandomFloat())});
            edge.push_back({x + 0.3f, z, 0.25f + 0.3f * float(rng.RandomFloat())});
        }
    }
    // Farthest first, so nearer stones overlap those behind them.
    std::sort(edge.begin(), edge.end(), [](const TStone& a, const TStone& b) { return a.Z > b.Z; });
    int sid = 0;
    for (const TStone& s : edge) {
        if (std::fabs(s.X + 9.f) < 2.5f && s.Z > kPondBack - 1.f) continue;  // the cascade
        float sx, sy;
        project(s.X, s.Z, 0.f, sx, sy);
        const float k = terrain.Focal / s.Z;
        PaintBoulder(c.Image, &c.Regions, sx, sy - s.R * 0.2f * k, s.R * 1.3f * k, s.R * 0.8f * k, stone, uint32_t(7200 + ++sid));
    }

    // Water lilies floating on the pond, a few in flower.
    for (int i = 0; i < 26; ++i) {
        const float z = 6.f + float(rng.RandomFloat()) * 18.f;
        const float x = 1.f + float(rng.RandomFloat()) * 12.f;
        // The spot one unit to the right must be water too, since the shore closes in that way. At
        // z = 11, x = 5 is in the pond, but the front at x = 6 is 13.28, so the pad is dropped.
        // Fewer than 26 may therefore appear.
        if (!InPond(x, z) || !InPond(x + 1.f, z)) continue;
        float sx, sy;
        project(x, z, 0.f, sx, sy);
        const float k = terrain.Focal / z;
        const float r = (0.3f + 0.2f * float(rng.RandomFloat())) * k;
        // Flattens the pad by the low angle of view. At z = 10 with r = 27 it is 27 * 0.17 * 1.2 +
        // 0.5, about 6 pixels; the half pixel keeps distant pads visible and the division by ry
        // valid.
        const float ry = r * terrain.CameraHeight / z * 1.2f + 0.5f;
        const float notch = float(rng.RandomFloat()) * 6.28f;
        for (int py = int(sy - ry - 2); py <= int(sy + ry + 2); ++py)
            for (int px = int(sx - r - 2); px <= int(sx + r + 2); ++px) {
                if (px < 0 || py < 0 || px >= w || py >= int(H)) continue;
                const float ux = (float(px) - sx) / r, uy = (float(py) - sy) / ry;
                const float d = std::sqrt(ux * ux + uy * uy);
                // Cuts a wedge of 0.25 radians either side of the notch. The remainder wraps the
                // difference past a full turn: an angle of -3.1 against a notch of 3.1 differs by
                // -6.2, which becomes 0.08 and is cut.
                const float cut = std::fabs(std::remainder(std::atan2(uy, ux) - notch, 6.2832f)) < 0.25f ? 0.f : 1.f;
                // Scaled by ry so that the edge softens over pixels and not over a share of the
                // pad's size.
                const float a = EdgeCoverage((1.f - d) * ry) * cut;
                if (a <= 0.f) continue;
                // Lighter towards the far side, from 0.35 at the near edge to 0.65 at the far one,
                // with up to 0.2 more around the rim.
                const TRgb col = Mix(Srgb(0x2E5A1E), Srgb(0x6A8A3A), 0.35f + 0.3f * (0.5f - uy * 0.5f) + 0.2f * SmoothStep(0.7f, 1.f, d)) *
                                 (0.85f + 0.3f * n.Perlin(float(px) / 3.f, float(py) / 2.f));
                c.Image.Blend(px, py, col, a);
            }
        if (i % 4 == 0) {
            const float fr = r * 0.3f;
            FillEllipse(c.Image, sx, sy - ry * 0.6f, fr, fr * 0.7f, Srgb(0xF4D8E0), 1.f, 1.f);
            FillEllipse(c.Image, sx, sy - ry * 0.6f - fr * 0.3f, fr * 0.5f, fr * 0.4f, Srgb(0xF8B0C8), 1.f, 1.f);
            FillEllipse(c.Image, sx, sy - ry * 0.6f - fr * 0.1f, fr * 0.18f, fr * 0.15f, Srgb(0xE8C040), 1.f, 0.7f);
        }
    }

    // Irises and grass along the near banks.
    c.Image.SetDepthPlane(land.Depth);
    TTuftStyle tufts;
    tufts.Seed = 7170;
    tufts.X0 = -30.f;
    tufts.X1 = 30.f;
    tufts.Z0 = 1.5f;
    tufts.Z1 = 32.f;
    tufts.Count = 5000;
    tufts.Height = 0.12f;
    tufts.MinGround = 0.1f;
    tufts.Dark = Srgb(0x1E3412);
    tufts.Lit = Srgb(0x6A8A3A);
    PaintTufts(c.Image, terrain, tufts);
    c.Image.SetDepthPlane({});
    TFlowerStyle flowers;
    flowers.Seed = 7180;
    flowers.X0 = 0;
    flowers.X1 = W;
    flowers.Y0 = H * 0.62f;
    flowers.Y1 = H;
    flowers.Where = [&](float x, float y) {
        // X1 and Y1 equal the image size, so a point on the far border would index one past the
        // last column or row without the clamp.
        const int xi = std::clamp(int(x), 0, w - 1), yi = std::clamp(int(y), 0, int(H) - 1);
        return !land.Water[size_t(yi) * size_t(w) + size_t(xi)] && (x < W * 0.22f || x > W * 0.8f);
    };
    flowers.Count = 420;
    flowers.Size = H * 0.006f;
    flowers.SizeTop = H * 0.003f;
    flowers.Colors[0] = Srgb(0x5A3A94);
    flowers.Colors[1] = Srgb(0xD8C050);
    flowers.Colors[2] = Srgb(0xE8E6E0);
    flowers.ColorCount = 3;
    PaintFlowers(c.Image, flowers);

    // The copy already holds the pond, cascade and mist, so what differs now is the stones,
    // lilies, grass and flowers painted since. The regions are shrunk only after this cut, so the
    // trim follows the new outlines too.
    ClearRegionWherePaintedOver(c.Regions, waterOnly, c.Image);
    ErodeRegion(c.Regions, 1, 1);
    ErodeRegion(c.Regions, 2, 1);

    c.Finish.Seed = 7190;
    c.Finish.Vignette = 0.16f;
}
