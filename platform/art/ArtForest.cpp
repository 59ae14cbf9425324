/*
 * Scatters trees and grass tufts over a box of terrain and projects them into the picture, scaling
 * sizes and sideways offsets by Focal / z. Both scatterers draw their places from a seeded
 * generator, sort them far to near and drop those on unsuitable ground, too small or off the
 * screen. Before painting they set the image's draw depth, which lets Blend hide what lies behind
 * nearer ground, and they put it back to 0 at the end. The depth plane must be set beforehand for
 * that hiding to work.
 */
#include "ArtForest.h"

#include "ArtDraw.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <vector>

void PaintForest(TArtImage& img, const TTerrainStyle& t, const TForestStyle& s) {
    struct TTree {
        float X, Z, Height, Width;
        bool Leafy;
    };
    TRandom rng(s.Seed);
    TNoise noise(s.Seed + 1);
    std::vector<TTree> trees;
    trees.reserve(size_t(s.Count));
    for (int i = 0; i < s.Count; ++i) {
        const float x = s.X0 + float(rng.RandomFloat()) * (s.X1 - s.X0);
        // Uniform over the ground's area as seen: more candidates far away.
        const float z = s.Z0 * std::pow(s.Z1 / s.Z0, float(rng.RandomFloat()));
        const float hgt = s.TreeHeight * (1.f - s.HeightJitter * 0.5f + s.HeightJitter * float(rng.RandomFloat()));
        const float wd = hgt * s.WidthRatio * (0.8f + 0.4f * float(rng.RandomFloat()));
        const bool leafy = rng.RandomFloat() < s.LeafyShare;
        // Drawn before the density test, so each candidate takes the same six numbers and a change
        // of Density leaves the places and sizes of the others alone.
        const float keep = float(rng.RandomFloat());
        if (s.Density && keep > s.Density(x, z)) continue;
        trees.push_back({x, z, hgt, wd, leafy});
    }
    // Far to near, so that the soft edges of a nearer tree mix with what stands behind it.
    std::sort(trees.begin(), trees.end(), [](const TTree& a, const TTree& b) { return a.Z > b.Z; });
    const float w = float(img.Width());
    int id = 0;
    for (const TTree& tr : trees) {
        // Counted before the tests below, so a tree keeps its id when the ground, slope or size
        // limits change.
        ++id;
        // The world size of one pixel at this distance: 0.5 units at z = 400 with a focal length
        // of 800. A tree 20 units high is then 40 pixels.
        const float foot = tr.Z / t.Focal;
        const float ground = t.Height(tr.X, tr.Z, foot);
        if (ground < s.MinGround || ground > s.MaxGround) continue;
        // The slope is measured over two pixels to each side, and at least half a unit, so that
        // detail too fine to see does not rule out a tree.
        const float e = std::max(foot * 2.f, 0.5f);
        const float gx = (t.Height(tr.X + e, tr.Z, foot) - t.Height(tr.X - e, tr.Z, foot)) / (2.f * e);
        const float gz = (t.Height(tr.X, tr.Z + e, foot) - t.Height(tr.X, tr.Z - e, foot)) / (2.f * e);
        if (std::sqrt(gx * gx + gz * gz) > s.MaxSlope) continue;
        const float hpx = tr.Height * t.Focal / tr.Z;
        if (hpx < s.MinPixels) continue;
        const float sx = w * 0.5f + tr.X * t.Focal / tr.Z;
        const float wpx = tr.Width * t.Focal / tr.Z;
        // A tree is dropped only when its foot is more than a full width outside, so crowns cut by
        // the border are still painted.
        if (sx < -wpx || sx > w + wpx) continue;
        const float base = TerrainScreenY(t, ground, tr.Z);
        TTreeLook look = s.Look;
        look.Haze = t.Haze;
        // At z = HazeDistance the terrain's part has reached 63% of HazeMax; the look's own haze
        // comes on top.
        look.HazeAmount = std::clamp(t.HazeMax * (1.f - std::exp(-tr.Z / t.HazeDistance)) + s.Look.HazeAmount, 0.f, 1.f);
        img.SetDrawDepth(tr.Z);
        if (tr.Leafy)
            PaintShrub(img, noise, sx, base + 1.f, wpx * 0.5f, hpx * 0.5f, look, id);
        else
            PaintConifer(img, noise, sx, base + std::max(1.f, hpx * 0.04f), hpx, wpx, look, id);
    }
    // Without this, later painting would still be tested against the nearest tree's depth.
    img.SetDrawDepth(0.f);
}

// Uses the look as given, without adding the terrain's haze, and makes none of the forest's checks
// of ground, slope or size. z must be above 0. The noise is seeded from id alone, so the same id
// gives the same noise again.
void PaintTreeOnGround(TArtImage& img, const TTerrainStyle& t, float x, float z, float height, float width, const TTreeLook& look,
                       int id, bool leafy) {
    TNoise noise(uint64_t(id) * 7919u + 17u);
    const float ground = t.Height(x, z, z / t.Focal);
    const float sx = float(img.Width()) * 0.5f + x * t.Focal / z;
    const float base = TerrainScreenY(t, ground, z);
    const float hpx = height * t.Focal / z, wpx = width * t.Focal / z;
    img.SetDrawDepth(z);
    if (leafy)
        PaintShrub(img, noise, sx, base + 1.f, wpx * 0.5f, hpx * 0.5f, look, id);
    else
        PaintConifer(img, noise, sx, base + hpx * 0.03f, hpx, wpx, look, id);
    img.SetDrawDepth(0.f);
}

void PaintTufts(TArtImage& img, const TTerrainStyle& t, const TTuftStyle& s) {
    struct TTuft {
        float X, Z;
    };
    TRandom rng(s.Seed);
    std::vector<TTuft> tufts;
    for (int i = 0; i < s.Count; ++i) {
        const float x = s.X0 + float(rng.RandomFloat()) * (s.X1 - s.X0);
        // Gives each doubling of the distance an equal share: from 2 to 200, a draw of 0.5 lands
        // at 20. Z0 must be above 0.
        const float z = s.Z0 * std::pow(s.Z1 / s.Z0, float(rng.RandomFloat()));
        tufts.push_back({x, z});
    }
    std::sort(tufts.begin(), tufts.end(), [](const TTuft& a, const TTuft& b) { return a.Z > b.Z; });
    const float w = float(img.Width());
    for (const TTuft& tf : tufts) {
        const float ground = t.Height(tf.X, tf.Z, tf.Z / t.Focal);
        if (ground < s.MinGround || ground > s.MaxGround) continue;
        const float sx = w * 0.5f + tf.X * t.Focal / tf.Z;
        const float base = TerrainScreenY(t, ground, tf.Z);
        const float hpx = s.Height * t.Focal / tf.Z;
        // With a height of 0.4 and a focal length of 800, tufts beyond about 213 units fall under
        // 1.5 pixels and are left out.
        if (hpx < 1.5f || sx < -hpx || sx > w + hpx) continue;
        const float haze = t.HazeMax * (1.f - std::exp(-tf.Z / t.HazeDistance));
        img.SetDrawDepth(tf.Z);
        // The blades draw from the same generator as the places, in sorted order, and skipped
        // tufts draw nothing. Changing a ground limit therefore also changes the blades of the
        // tufts that follow.
        const int blades = 4 + rng.Random(5);
        for (int b = 0; b < blades; ++b) {
            const float h = hpx * (0.5f + 0.6f * float(rng.RandomFloat()));
            const float lean = (float(rng.RandomFloat()) - 0.5f) * h * 0.7f;
            const float bx = sx + (float(rng.RandomFloat()) - 0.5f) * hpx * 0.4f;
            const float width = std::max(0.5f, hpx * 0.035f);
            const float shade = float(rng.RandomFloat());
            // Squaring favours the dark colour: a draw of 0.5 takes only a quarter of Lit.
            const TRgb c = Mix(Mix(s.Dark, s.Lit, shade * shade), t.Haze, haze);
            // The blade has 40% of its lean at 55% of its height, so it curves over towards the
            // tip.
            const float mx = bx + lean * 0.4f, my = base - h * 0.55f;
            StrokeSegment(img, bx, base + 1.f, mx, my, width, width * 0.6f, c, 1.f);
            StrokeSegment(img, mx, my, bx + lean, base - h, width * 0.6f, 0.2f, c, 1.f);
        }
    }
    img.SetDrawDepth(0.f);
}
