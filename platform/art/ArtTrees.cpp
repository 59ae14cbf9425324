/*
 * Paints trees, shrubs and whole tree lines by blending soft-edged shapes straight into the
 * picture. No depth is stored: nearer parts cover farther ones because needle clumps, leaf
 * clusters, fronds and rows are drawn back to front, so the sorts and loop orders matter. Conifers
 * are drawn row by row as a jagged outline or, from 140 pixels up, as a sorted heap of clumps;
 * leafy trees and shrubs share one crown painter, and palms are made of strokes. The tree line
 * scatters conifers and shrubs through these same functions. Random choices are seeded from an id
 * or a seed, so a tree keeps its shape when painted again.
 */
#include "ArtTrees.h"

#include "ArtDraw.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Callers may pass lit outside 0..1, since it is clamped here; tex is not, and is meant to be
// 0..1, where 0.5 leaves the colour as it is and the ends give 0.8 and 1.2 times it.
TRgb Shade(const TTreeLook& look, float lit, float tex) {
    TRgb c = Mix(look.Dark, look.Lit, std::clamp(lit, 0.f, 1.f)) * (0.8f + 0.4f * tex);
    // Haze is mixed in last so that it also fades the contrast of the texture.
    return Mix(c, look.Haze, look.HazeAmount);
}

}  // namespace

// A conifer seen close enough to show its branches: drooping branches in
// whorls round a thin trunk, each a spray of needle clumps lit on top.
void PaintConiferClose(TArtImage& img, float x, float baseY, float height, float width, const TTreeLook& look,
                       int id) {
    // The draws below form one sequence: adding, dropping or reordering one reshapes the rest of
    // the tree for every id.
    TRandom rng(uint64_t(id) * 7907u + 101u);
    const float top = baseY - height;
    const float trunkW = std::max(0.8f, width * 0.02f);
    const TRgb bark = Mix(look.Dark * 0.8f, look.Haze, look.HazeAmount);
    StrokeSegment(img, x, baseY, x, top + height * 0.02f, trunkW, trunkW * 0.3f, bark, 1.f);
    // Branch length, clump spacing and whorl count all build on this size. The floor of 1.6 pixels
    // takes over below a height of about 123.
    const float clump = std::max(1.6f, height * 0.013f);
    // Lit is the brightness before the shading of single pixels, Depth is the sine of the branch's
    // angle (positive towards the viewer), and Snow is a random threshold compared with the look's
    // Snow.
    struct TClump {
        float X, Y, R, Lit, Depth, Snow;
    };
    std::vector<TClump> clumps;
    // Once clump grows with the height the count settles: height / (0.013 * height * 2.2) is just
    // under 35, so tall trees get 34 whorls and merely larger clumps.
    const int whorls = std::clamp(int(height / (clump * 2.2f)), 8, 90);
    for (int i = 0; i < whorls; ++i) {
        const float t = (float(i) + 0.5f) / float(whorls);
        const float y0 = top + height * std::pow(t, 1.05f);
        // Half the spread at this height: close to 4 % of the half width at the tip, growing to
        // nearly all of it at the foot.
        const float reach = width * 0.5f * (0.04f + 0.96f * std::pow(t, 0.85f));
        const int branches = 5 + rng.Random(4);
        for (int b = 0; b < branches; ++b) {
            // Round the trunk: the angle gives the side and the depth.
            const float ang = float(rng.RandomFloat()) * 6.2832f;
            const float side = std::cos(ang), depth = std::sin(ang);
            // Foreshortening: a branch pointing at the viewer or away (side 0) keeps 55 % of its
            // length, one straight to the side all of it.
            const float len = reach * (0.65f + 0.45f * float(rng.RandomFloat())) * (0.55f + 0.45f * std::fabs(side));
            const float droop = 0.15f + 0.25f * float(rng.RandomFloat());
            // Clumps sit about 0.65 of a clump apart so that they overlap into a closed spray;
            // short branches still get three.
            const int n = std::max(3, int(len / (clump * 0.65f)));
            for (int k = 0; k < n; ++k) {
                const float u = (float(k) + 1.f) / float(n);
                const float bx = x + side * len * u;
                // The sag grows with the square of the distance from the trunk, so branches leave
                // it nearly level and bend down towards their tips.
                const float by = y0 + len * (droop * u * u + 0.05f * u) + (float(rng.RandomFloat()) - 0.5f) * clump;
                const float r = clump * (1.3f - 0.5f * u) * (0.7f + 0.5f * float(rng.RandomFloat()));
                const float lit = 0.35f - side * look.LightX * 0.35f + depth * 0.2f + (float(rng.RandomFloat()) - 0.5f) * 0.3f;
                clumps.push_back({bx, by, r, lit, depth, float(rng.RandomFloat())});
                // Side shoots hanging from the branch.
                if (k % 2 == 1 && u > 0.3f)
                    clumps.push_back({bx + side * clump * 0.4f, by + clump * 1.1f, r * 0.7f, lit - 0.15f, depth - 0.1f, float(rng.RandomFloat())});
            }
        }
    }
    // Blending has no depth test, so the farthest clumps must come first.
    std::sort(clumps.begin(), clumps.end(), [](const TClump& a, const TClump& b) { return a.Depth < b.Depth; });
    for (const TClump& c : clumps) {
        // Clipping to the picture also handles clumps wholly outside it: the range comes out empty
        // and the loops do not run.
        const int x0 = std::max(0, int(c.X - c.R * 1.5f)), x1 = std::min(img.Width() - 1, int(c.X + c.R * 1.5f));
        const int y0 = std::max(0, int(c.Y - c.R)), y1 = std::min(img.Height() - 1, int(c.Y + c.R));
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px) {
                // The clump is a flat ellipse, 1.4 R to each side but only 0.75 R up and down; d
                // below is 1 on its rim.
                const float ux = (float(px) - c.X) / (c.R * 1.4f), uy = (float(py) - c.Y) / (c.R * 0.75f);
                const float d = std::sqrt(ux * ux + uy * uy);
                // Needles: a fine, even grain; a hash is plenty at this scale.
                const float needles = PixelHash(uint32_t(px), uint32_t(py), uint32_t(id));
                // Multiplying by the short half axis turns the relative distance to the rim into
                // roughly pixels, which the edge softening works in. The needle grain moves the
                // rim in or out by up to 0.3 of the radius, which frays it.
                const float a = EdgeCoverage((1.f - d + (needles - 0.5f) * 0.6f) * c.R * 0.75f);
                if (a <= 0.f) continue;
                // The top of the clump (uy -1) gains 0.35 and the bottom (uy 1) nothing.
                float lit = c.Lit + (0.5f - uy * 0.5f) * 0.35f + (needles - 0.5f) * 0.35f;
                // Clumps behind the trunk are dimmed: depth -1 keeps 0.55 of the light, depth 1
                // all of it.
                lit *= 0.55f + 0.45f * (c.Depth * 0.5f + 0.5f);
                TRgb col = Shade(look, lit, needles);
                // With evenly spread thresholds, a Snow of 0.3 puts snow on about three clumps in
                // ten. The cut at uy 0.1 is where the fade below starts from zero, so it leaves no
                // visible edge.
                if (look.Snow > 0.f && uy < 0.1f && c.Snow < look.Snow) {
                    const float amount = SmoothStep(0.1f, -0.5f, uy) * SmoothStep(0.3f, 0.6f, needles + 0.2f);
                    // The clump's colour is already hazed, so the snow must be hazed by itself
                    // before it is mixed over it.
                    col = Mix(col, Mix(look.SnowColor * (0.75f + 0.3f * std::clamp(lit + 0.4f, 0.f, 1.f)), look.Haze, look.HazeAmount), amount);
                }
                img.Blend(px, py, col, a);
            }
    }
}

// Draws a small conifer as one outline, row by row: each row finds its whorl, takes a half width
// for either side, and then shades the pixels between. Heights under 1 draw nothing, and from 140
// up the close version takes over, which does not use the noise.
void PaintConifer(TArtImage& img, const TNoise& noise, float x, float baseY, float height, float width, const TTreeLook& look,
                  int id) {
    if (height < 1.f) return;
    if (height >= 140.f) {
        PaintConiferClose(img, x, baseY, height, width, look, id);
        return;
    }
    const float top = baseY - height;
    // The upper limit must not exceed the size of the two reach arrays below. A height of 70 gives
    // 10 + 4 = 14 whorls.
    const int tiers = std::clamp(int(height / 7.f) + 4, 4, 40);
    // Shifts the noise lookups so that trees with different ids do not share one pattern.
    const float salt = float(id) * 13.37f;
    // Each whorl of branches reaches out its own distance on either side.
    float reachL[40], reachR[40];
    for (int i = 0; i < tiers; ++i) {
        // The factor 41 exceeds the largest whorl count, so no two ids share a hash key; the
        // second argument separates left from right.
        reachL[i] = 0.4f + 0.75f * noise.Hash(id * 41 + i, 1);
        reachR[i] = 0.4f + 0.75f * noise.Hash(id * 41 + i, 2);
    }
    // The tip moves sideways by at most an eighth of the width; the shift fades to zero at the
    // foot, which stays at x.
    const float lean = (noise.Hash(id, 9) - 0.5f) * width * 0.25f;
    const int y0 = std::max(0, int(std::floor(top))), y1 = std::min(img.Height() - 1, int(std::ceil(baseY)));
    const float trunkW = std::max(0.6f, width * 0.05f);
    const float fine = std::max(0.8f, height * 0.012f);
    for (int y = y0; y <= y1; ++y) {
        const float t = std::clamp((float(y) - top) / height, 0.f, 1.f);
        const float cx = x + lean * (1.f - t);
        // Whorls: 0 at the top of a whorl, 1 at its drooping lower edge.
        const float tierPos = std::pow(t, 0.92f) * float(tiers);
        // On the last row t is 1 and tierPos equals tiers, one past the last whorl, so the index
        // has to be held back.
        const int tier = std::min(int(tierPos), tiers - 1);
        const float ph = tierPos - std::floor(tierPos);
        const float profile = width * 0.5f * (0.03f + 0.97f * std::pow(t, 0.85f));
        // Each whorl starts at half the profile, widens quickly to all of it at its lower edge,
        // and then the next one jumps back in. These steps make the saw-toothed outline; halfway
        // down a whorl the factor is about 0.83.
        const float shape = 0.5f + 0.5f * std::pow(ph, 0.6f);
        float hwl = profile * shape * reachL[tier], hwr = profile * shape * reachR[tier];
        // The foot shows a bare piece of trunk.
        const bool foot = t > 0.95f;
        if (foot) hwl = hwr = trunkW;
        // Roughens the outline by an amount that follows the profile, so the narrow tip is not
        // torn apart. The offset of 71 on the other side keeps the two edges from mirroring each
        // other.
        const float jl = noise.Fbm1(float(y) / (fine * 2.f) + salt, 3) * profile * 0.22f;
        const float jr = noise.Fbm1(float(y) / (fine * 2.f) + salt + 71.f, 3) * profile * 0.22f;
        const float maxW = std::max(hwl, hwr) * 1.3f + 2.f;
        const int xa = std::max(0, int(std::floor(cx - maxW))), xb = std::min(img.Width() - 1, int(std::ceil(cx + maxW)));
        for (int px = xa; px <= xb; ++px) {
            const float dx = float(px) - cx;
            const float hw = dx < 0 ? hwl + jl : hwr + jr;
            const float edge = hw - std::fabs(dx);
            float a = EdgeCoverage(edge);
            if (a <= 0.f) continue;
            // Position across the row, -1 at the left edge to 1 at the right. The floor of half a
            // pixel covers rows where the jitter shrinks the half width to zero or below.
            const float rel = std::clamp(dx / std::max(hw, 0.5f), -1.f, 1.f);
            // Needle clumps: short horizontal sprays along the branches.
            const float tex = noise.Fbm(float(px) / (fine * 2.2f) + salt, float(y) / (fine * 0.55f), 3) * 0.5f + 0.5f;
            // Sky shows through the ends of the branches.
            if (!foot) a *= 1.f - SmoothStep(0.45f, 0.9f, std::fabs(rel)) * SmoothStep(0.45f, 0.7f, tex) * 0.95f;
            if (a <= 0.f) continue;
            const float lit = 0.3f - rel * look.LightX * 0.4f + (ph - 0.5f) * -0.25f + (tex - 0.5f) * 0.9f;
            TRgb c = Shade(look, lit, tex);
            if (look.Snow > 0.f) {
                // Snow rests on the upper side of each whorl of branches.
                const float clump = noise.Fbm(float(px) / (fine * 4.f) + salt, float(y) / (fine * 3.f), 2) * 0.5f + 0.5f;
                // Snow is fullest at the top of a whorl and gone at its lower edge, and the
                // coarser clump noise breaks it into patches.
                const float rest = SmoothStep(1.f, 0.15f, ph) * SmoothStep(0.5f, 0.85f, tex * 0.5f + clump * 0.8f - rel * look.LightX * 0.15f);
                const float amount = std::clamp(rest * look.Snow * 1.3f, 0.f, 1.f);
                const TRgb sc = Mix(look.SnowColor * (0.7f + 0.35f * std::clamp(lit + 0.3f, 0.f, 1.f)), look.Haze, look.HazeAmount);
                c = Mix(c, sc, amount);
            }
            // An all-zero RimLight switches this off. The light is added rather than mixed, is
            // strongest on the outline and ends 1.5 pixels inside it. It also fades on narrow
            // trees: none up to a width of 6, half at 12, full from 18.
            if (look.RimLight.R + look.RimLight.G + look.RimLight.B > 0.f)
                c = c + look.RimLight * std::clamp(1.f - edge / 1.5f, 0.f, 1.f) * (1.f - look.HazeAmount) * std::clamp((width - 6.f) / 12.f, 0.f, 1.f);
            img.Blend(px, y, c, a);
        }
    }
}

// A crown of leaves centred at (x, cy), radii rx and ry: leaf clusters
// scattered through a few overlapping lobes, drawn from the back of the
// crown to the front. Each cluster is lit on its own upper side and darker
// the deeper it sits in the crown.
void PaintCrown(TArtImage& img, const TNoise& noise, TRandom& rng, float x, float cy, float rx, float ry, const TTreeLook& look,
                int id) {
    // The crown is built as if round with radius rx, and squash then presses it to ry. The floor
    // of 1 protects the divisions by crownR.
    const float crownR = std::max(rx, 1.f);
    const float squash = ry / crownR;
    // Positions are relative to the crown's centre; Z grows towards the viewer.
    struct TCluster {
        float X, Y, Z, R;
    };
    std::vector<TCluster> clusters;
    // The lobe count must stay within the arrays of 8 below.
    const int lobes = 4 + rng.Random(3);
    float lx[8], ly[8], lr[8];
    for (int i = 0; i < lobes; ++i) {
        const float a = float(rng.RandomFloat()) * 6.2832f;
        const float d = crownR * 0.45f * float(rng.RandomFloat());
        lx[i] = std::cos(a) * d * 1.2f;
        ly[i] = std::sin(a) * d * 0.75f - crownR * 0.05f;
        lr[i] = crownR * (0.45f + 0.3f * float(rng.RandomFloat()));
    }
    const float clusterR = std::max(1.2f, crownR * 0.13f);
    // Enough clusters to cover the crown's area about twice. From a radius of about 9.2 the ratio
    // is constant and gives 130; a radius of 4 gives 24, and tiny crowns still get 12.
    const int count = std::clamp(int(crownR * crownR / (clusterR * clusterR) * 2.2f), 12, 900);
    for (int i = 0; i < count; ++i) {
        const int l = rng.Random(lobes);
        // A point inside the lobe's sphere, pushed towards its surface.
        float px, py, pz, d2;
        // Draws points in a cube until one falls inside the unit sphere, which spreads them
        // evenly; about half the tries succeed.
        do {
            px = float(rng.RandomFloat()) * 2.f - 1.f;
            py = float(rng.RandomFloat()) * 2.f - 1.f;
            pz = float(rng.RandomFloat()) * 2.f - 1.f;
            d2 = px * px + py * py + pz * pz;
        } while (d2 > 1.f);
        // Moves a point at distance d to about d to the power 0.64, for instance from 0.5 to 0.64,
        // because leaves gather on the outside. The floor keeps a point at the very centre from
        // giving an infinite factor.
        const float push = std::pow(std::max(d2, 1e-4f), -0.18f);
        clusters.push_back({lx[l] + px * lr[l] * push, (ly[l] + py * lr[l] * push * 0.85f) * squash, pz * lr[l] * push,
                            clusterR * (0.7f + 0.6f * float(rng.RandomFloat()))});
    }
    std::sort(clusters.begin(), clusters.end(), [](const TCluster& a, const TCluster& b) { return a.Z < b.Z; });
    float lxv = look.LightX, lyv = -0.8f, lzv = 0.45f;
    // The fixed upward and forward parts keep this length above zero even when LightX is 0.
    const float ll = std::sqrt(lxv * lxv + lyv * lyv + lzv * lzv);
    lxv /= ll;
    lyv /= ll;
    lzv /= ll;
    const float salt = float(id) * 7.77f;
    for (const TCluster& k : clusters) {
        // Where the cluster faces: outward from the crown's middle.
        const float ox = k.X / crownR, oy = k.Y / crownR, oz = k.Z / crownR;
        // Light on the crown as a whole, from the direction of the cluster's place in it; the
        // shading within the cluster is added per pixel below.
        const float outer = std::clamp((ox * lxv + oy * lyv + oz * lzv) * 0.8f + 0.35f, 0.f, 1.f);
        const float depth = std::clamp(0.55f + oz * 0.5f, 0.f, 1.f);  // clusters at the back sit in shade
        const float cxp = x + k.X, cyp = cy + k.Y;
        const int x0 = std::max(0, int(cxp - k.R * 1.4f)), x1 = std::min(img.Width() - 1, int(cxp + k.R * 1.4f));
        const int y0 = std::max(0, int(cyp - k.R * 1.4f)), y1 = std::min(img.Height() - 1, int(cyp + k.R * 1.4f));
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px) {
                const float ux = (float(px) - cxp) / k.R, uy = (float(py) - cyp) / k.R;
                const float d = std::sqrt(ux * ux + uy * uy);
                // Ragged, leafy outline.
                const float rag = noise.Fbm(float(px) / (k.R * 0.35f) + salt, float(py) / (k.R * 0.35f), 2) * 0.45f;
                const float edge = (1.f - d + rag) * k.R;
                const float a = EdgeCoverage(edge);
                if (a <= 0.f) continue;
                const float local = std::clamp(0.5f - ux * lxv * 0.6f - uy * 0.5f, 0.f, 1.f);
                const float leafTex = noise.Perlin(float(px) * 0.9f + salt, float(py) * 0.9f) * 0.5f + 0.5f;
                // The crown's broad light counts 60 % and the cluster's own 40 %; depth then
                // scales both, down to about 0.38 at the back, and leaf grain goes on top so that
                // it stays visible in the shade.
                const float lit = (outer * 0.6f + local * 0.4f) * (0.35f + 0.65f * depth) + (leafTex - 0.5f) * 0.25f;
                img.Blend(px, py, Shade(look, lit, leafTex), a);
            }
    }
}

void PaintLeafTree(TArtImage& img, const TNoise& noise, float x, float baseY, float height, float crownR, const TTreeLook& look,
                   TRgb trunk, int id) {
    TRandom rng(uint64_t(id) * 2654435761u + 11u);
    const TRgb bark = Mix(trunk, look.Haze, look.HazeAmount);
    // Puts the crown's top at the full height: with baseY 200, height 100 and crownR 30 the centre
    // is at row 130, and the fork below it at 143.5.
    const float cy = baseY - height + crownR;  // crown centre
    const float tw = std::max(1.f, crownR * 0.08f);
    // Trunk, and limbs reaching up into the crown (seen through its gaps).
    const float forkY = cy + crownR * 0.45f;
    StrokeSegment(img, x, baseY + tw, x + crownR * 0.04f, forkY, tw * 1.3f, tw, bark, 1.f);
    // Limbs fan out around straight up (y grows downwards), up to 1.1 radians to either side. They
    // come before the crown so that leaves cover them.
    for (int i = 0; i < 5; ++i) {
        const float a = -1.5708f + (float(rng.RandomFloat()) - 0.5f) * 2.2f;
        const float len = crownR * (0.5f + 0.4f * float(rng.RandomFloat()));
        StrokeSegment(img, x, forkY, x + std::cos(a) * len, forkY + std::sin(a) * len * 0.9f, tw * 0.8f, tw * 0.25f, bark * 0.8f, 1.f);
    }
    // The crown goes on with the same generator, so a change to the number of limb draws changes
    // the leaves too.
    PaintCrown(img, noise, rng, x, cy, crownR, crownR, look, id);
}

// The trunk runs from its foot at (x0, y0) to the crown at (x1, y1), and frond sets the scale of
// everything but the trunk's length. As bend moves only the curve's control point, the middle of
// the trunk shifts by half of it: 20 pixels for a bend of 40.
void PaintPalm(TArtImage& img, float x0, float y0, float x1, float y1, float bend, float frond,
               const TTreeLook& look, TRgb trunk, int id) {
    TRandom rng(uint64_t(id) * 9176u + 3u);
    // Trunk: a quadratic curve, thicker at the foot, with growth rings.
    const float mx = (x0 + x1) * 0.5f + bend, my = (y0 + y1) * 0.5f;
    const int segments = 60;
    const float r0 = frond * 0.055f, r1 = frond * 0.035f;
    for (int i = 0; i < segments; ++i) {
        const float t0 = float(i) / float(segments), t1 = float(i + 1) / float(segments);
        auto at = [&](float t, float& px, float& py) {
            const float a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
            px = a * x0 + b * mx + c * x1;
            py = a * y0 + b * my + c * y1;
        };
        float ax, ay, bx, by;
        at(t0, ax, ay);
        at(t1, bx, by);
        // About 22 rings along the trunk; with 60 segments each ring gets between two and three
        // shades.
        const float ring = 0.75f + 0.25f * std::fabs(std::sin(t0 * 70.f));
        const TRgb c = Mix(trunk * ring, look.Haze, look.HazeAmount);
        StrokeSegment(img, ax, ay, bx, by, Lerp(r0, r1, t0), Lerp(r0, r1, t1), c, 1.f);
        // The lit side of the trunk.
        StrokeSegment(img, ax - Lerp(r0, r1, t0) * 0.35f * look.LightX, ay, bx - Lerp(r0, r1, t1) * 0.35f * look.LightX, by,
                      Lerp(r0, r1, t0) * 0.45f, Lerp(r0, r1, t1) * 0.45f, Mix(trunk * 1.6f * ring, look.Haze, look.HazeAmount), 0.7f);
    }
    // Fronds: arching spines with leaflets hanging from both sides, the
    // back ones first and darker, the front ones lit.
    const int fronds = 18;
    struct TFrond {
        float Angle, Length, Droop, Depth, Lift;
    };
    std::vector<TFrond> list;
    for (int f = 0; f < fronds; ++f) {
        // Fronds are spaced about 0.35 radians apart and the jitter stays below 0.3, so neighbours
        // cannot swap places and the circle stays filled.
        const float ang = float(f) / float(fronds) * 6.2832f + float(rng.RandomFloat()) * 0.3f;
        list.push_back({ang, frond * (0.7f + 0.4f * float(rng.RandomFloat())), 0.3f + 0.6f * float(rng.RandomFloat()), std::sin(ang),
                        0.2f + 1.2f * float(rng.RandomFloat())});
    }
    std::sort(list.begin(), list.end(), [](const TFrond& a, const TFrond& b) { return a.Depth < b.Depth; });
    for (const TFrond& fr : list) {
        // Seen from the side: x from the cosine; fronds pointing at the
        // viewer or away look shorter.
        const float dx = std::cos(fr.Angle), depth = fr.Depth;
        const float shadeK = 0.55f + 0.45f * (depth * 0.5f + 0.5f);
        float px = x1, py = y1;
        const int steps = 30;
        for (int i = 1; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            const float nx = x1 + dx * fr.Length * t;
            // The lift term peaks halfway and is zero at both ends, while the droop grows to the
            // tip. With length 100, lift 1, droop 0.5 and depth 0, the spine is 7.5 pixels above
            // the crown point halfway and 30 below it at the tip.
            const float ny = y1 - fr.Length * 0.3f * fr.Lift * t * (1.f - t) * 2.f + fr.Droop * fr.Length * t * t * (0.6f + 0.4f * std::fabs(depth));
            const float width = frond * 0.01f * (1.f - t * 0.7f);
            StrokeSegment(img, px, py, nx, ny, width, width, Mix(look.Dark * shadeK, look.Haze, look.HazeAmount), 1.f);
            // Leaflets are longest a little before the middle of the frond. The sine reaches zero
            // at t of about 0.91, so the last three steps show bare spine.
            const float leaf = frond * 0.26f * std::sin(3.1416f * std::min(1.f, t * 1.1f)) * (0.85f + 0.3f * float(rng.RandomFloat()));
            const float dirx = nx - px, diry = ny - py;
            // The small term avoids a division by zero when a step has no length.
            const float dl = std::sqrt(dirx * dirx + diry * diry) + 1e-4f;
            for (int side = -1; side <= 1; side += 2) {
                // Leaflets hang down and back along the frond, bending.
                const float ox = (-diry / dl) * float(side) * 0.45f + dirx / dl * 0.35f;
                const float oy = (dirx / dl) * float(side) * 0.2f + 0.8f;
                // The midpoint is reached by less of the drop than of the sideways way, so the two
                // strokes form a bent leaflet.
                const float mx2 = nx + ox * leaf * 0.5f, my2 = ny + oy * leaf * 0.45f;
                const float lx = nx + ox * leaf * 0.9f + dirx / dl * leaf * 0.15f, ly = ny + oy * leaf;
                const float lit = (0.25f + 0.55f * float(rng.RandomFloat())) * shadeK + (side * dx * look.LightX > 0.f ? 0.12f : -0.05f);
                const TRgb cl = Mix(Mix(look.Dark, look.Lit, std::clamp(lit, 0.f, 1.f)), look.Haze, look.HazeAmount);
                const float lw = std::max(0.5f, frond * 0.0045f);
                StrokeSegment(img, nx, ny, mx2, my2, lw, lw * 0.8f, cl, 0.9f);
                StrokeSegment(img, mx2, my2, lx, ly, lw * 0.8f, 0.2f, cl, 0.9f);
            }
            px = nx;
            py = ny;
        }
    }
    // Coconuts under the crown.
    for (int k = 0; k < 4; ++k)
        FillEllipse(img, x1 + (float(k) - 1.5f) * frond * 0.03f, y1 + frond * 0.04f + float(k % 2) * frond * 0.02f, frond * 0.028f,
                    frond * 0.03f, Mix(Srgb(0x4A3A1A), look.Haze, look.HazeAmount), 1.f, 1.f);
}

// A crown without a trunk. Centre height and radii shrink by the same 0.85, so the nominal crown
// still rests on baseY and the ragged clusters have room to spread beyond it.
void PaintShrub(TArtImage& img, const TNoise& noise, float x, float baseY, float rx, float ry, const TTreeLook& look, int id) {
    TRandom rng(uint64_t(id) * 40503u + 7u);
    PaintCrown(img, noise, rng, x, baseY - ry * 0.85f, rx * 0.85f, ry * 0.85f, look, id);
}

// Goes through the rows from back to front and walks each from left to right, so later rows cover
// earlier ones. Height and Spacing must be positive, since x has to advance for a row to end.
void PaintTreeLine(TArtImage& img, const TTreeLineStyle& s) {
    TNoise noise(s.Seed);
    TRandom rng(s.Seed + 5);
    if (s.FillBelow > 0.f) {
        TTreeLook ground = s.Look;
        // The ground strip starts a quarter of the tree height above the base line, behind the
        // trees, to close the gaps between their feet, and stops FillBelow pixels under it.
        FillBelowCurve(img, s.X0, s.X1, img.Height(), [&](int x) { return s.Base(float(x)) - s.Height * 0.25f; },
                       [&](int x, int y, float& a) {
                           const float b = s.Base(float(x));
                           if (float(y) > b + s.FillBelow) a = 0.f;
                           const float tex = noise.Fbm(float(x) * 0.3f, float(y) * 0.5f, 3) * 0.5f + 0.5f;
                           return Shade(ground, 0.3f * tex, tex);
                       });
    }
    int id = 0;
    for (int row = 0; row < s.Rows; ++row) {
        // Back rows stand a little higher, are smaller and hazier.
        const float depth = float(s.Rows - 1 - row) / float(std::max(s.Rows, 1));
        // Each row works on its own copy, so haze does not build up from row to row. With three
        // rows the added haze is 0.12, 0.06 and 0, and the scale 0.83, 0.92 and 1.
        TTreeLook look = s.Look;
        look.HazeAmount = std::clamp(s.Look.HazeAmount + depth * 0.18f, 0.f, 1.f);
        const float scale = 1.f - depth * 0.25f;
        // Rows begin up to one tree width before X0 and run as far past X1, so that the ends are
        // not left bare.
        float x = float(s.X0) - s.Height * s.WidthRatio + float(rng.RandomFloat()) * s.Height * s.WidthRatio;
        while (x < float(s.X1) + s.Height * s.WidthRatio) {
            // Slow noise, about four tree heights wide, makes groups of taller and shorter trees;
            // the row offset keeps the groups from lining up.
            const float grove = noise.Fbm1(x / (s.Height * 4.f) + float(row) * 3.3f, 3) * 0.5f + 0.5f;
            const float hgt = s.Height * scale * (1.f - s.HeightJitter * 0.5f + s.HeightJitter * float(rng.RandomFloat())) *
                              (1.f - s.Clumping + s.Clumping * 1.6f * grove);
            const bool leafy = rng.RandomFloat() < s.LeafyShare;
            const float wd = hgt * (leafy ? 0.75f : s.WidthRatio) * (0.8f + 0.4f * float(rng.RandomFloat()));
            // The random draw comes first in the test so that it happens for small trees too.
            // Changing Density therefore leaves positions and sizes alone, though it renumbers the
            // ids and so alters the shapes.
            if (rng.RandomFloat() < s.Density && hgt > 1.f) {
                // x can lie outside the picture here, so the base line is asked only for columns
                // within it.
                const float base = s.Base(std::clamp(x, 0.f, float(img.Width() - 1))) - depth * s.Height * 0.2f;
                // The shrub takes radii, hence the halves, while the conifer takes its full height
                // and width.
                if (leafy)
                    PaintShrub(img, noise, x, base + 1.f, wd * 0.5f, hgt * 0.5f, look, ++id);
                else
                    PaintConifer(img, noise, x, base + 1.f, hgt, wd, look, ++id);
            }
            x += wd * s.Spacing * (0.7f + 0.6f * float(rng.RandomFloat()));
        }
    }
}
