/*
 * Paints conifers, leafy trees and shrubs pixel by pixel, and lines up conifers and shrubs into
 * whole tree lines. Each plant painter works out a signed distance to a ragged outline, positive
 * inside, turns it into coverage and blends a shaded colour with it. The id salts the noise, so
 * plants of one shape differ while a repeated call gives the same plant. PaintTreeLine paints from
 * the back row to the front and gives each plant it paints a new id.
 */
#include "ArtTrees.h"

#include "ArtDraw.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

namespace {

// A tex of 0.5 keeps the brightness, 0 and 1 scale it by 0.8 and 1.2. Haze is mixed in last, so it
// also flattens the texture of distant trees.
TRgb Shade(const TTreeLook& look, float lit, float tex) {
    TRgb c = Mix(look.Dark, look.Lit, std::clamp(lit, 0.f, 1.f)) * (0.8f + 0.4f * tex);
    return Mix(c, look.Haze, look.HazeAmount);
}

}  // namespace

void PaintConifer(TArtImage& img, const TNoise& noise, float x, float baseY, float height, float width, const TTreeLook& look,
                  int id) {
    // Also keeps the divisions by height below away from zero.
    if (height < 1.f) return;
    const float top = baseY - height;
    // One whorl per 7 pixels plus 4, so a height of 70 gives 14. The upper limit of 40 is the size
    // of the reach arrays and must change with them.
    const int tiers = std::clamp(int(height / 7.f) + 4, 4, 40);
    const float salt = float(id) * 13.37f;
    // Each whorl of branches reaches out its own distance on either side.
    float reachL[40], reachR[40];
    for (int i = 0; i < tiers; ++i) {
        reachL[i] = 0.4f + 0.75f * noise.Hash(id * 41 + i, 1);
        reachR[i] = 0.4f + 0.75f * noise.Hash(id * 41 + i, 2);
    }
    // Moves the tip sideways by up to an eighth of the width; the shift fades to nothing at the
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
        // At the very foot t is 1 and tierPos equals tiers, one past the last whorl, hence the
        // limit.
        const int tier = std::min(int(tierPos), tiers - 1);
        const float ph = tierPos - std::floor(tierPos);
        const float profile = width * 0.5f * (0.03f + 0.97f * std::pow(t, 0.85f));
        // Grows from 0.5 to 1 down a whorl and drops back at the next one, which gives the outline
        // its sawtooth steps.
        const float shape = 0.5f + 0.5f * std::pow(ph, 0.6f);
        float hwl = profile * shape * reachL[tier], hwr = profile * shape * reachR[tier];
        // The foot shows a bare piece of trunk.
        const bool foot = t > 0.95f;
        if (foot) hwl = hwr = trunkW;
        // The jitter depends on the row alone, so a branch end moves as a whole; the offset of 71
        // keeps the two sides from mirroring each other.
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
            const float rel = std::clamp(dx / std::max(hw, 0.5f), -1.f, 1.f);
            // Needle clumps: short horizontal sprays along the branches.
            const float tex = noise.Fbm(float(px) / (fine * 2.2f) + salt, float(y) / (fine * 0.55f), 3) * 0.5f + 0.5f;
            // Sky shows through the ends of the branches.
            if (!foot) a *= 1.f - SmoothStep(0.45f, 0.9f, std::fabs(rel)) * SmoothStep(0.45f, 0.7f, tex) * 0.95f;
            if (a <= 0.f) continue;
            // A positive LightX brightens the left side: with LightX 1, rel -1 adds 0.4 and rel 1
            // takes 0.4 away. The drooping lower part of a whorl is darker than its top.
            const float lit = 0.3f - rel * look.LightX * 0.4f + (ph - 0.5f) * -0.25f + (tex - 0.5f) * 0.9f;
            TRgb c = Shade(look, lit, tex);
            // The rim is full at the outline, half at 0.75 pixels inside and gone at 1.5. It is
            // added after Shade has applied the haze, so it has to be weakened by the haze
            // separately.
            if (look.RimLight.R + look.RimLight.G + look.RimLight.B > 0.f)
                c = c + look.RimLight * std::clamp(1.f - edge / 1.5f, 0.f, 1.f) * (1.f - look.HazeAmount);
            img.Blend(px, y, c, a);
        }
    }
}

void PaintLeafTree(TArtImage& img, const TNoise& noise, float x, float baseY, float height, float crownR, const TTreeLook& look,
                   TRgb trunk, int id) {
    const float salt = float(id) * 7.77f;
    // Ends the trunk 0.2 crown radii below the crown's centre, so no gap shows: with baseY 200,
    // height 100 and crownR 30 the centre is at 130 and the trunk top at 136. The crown is painted
    // over it afterwards.
    const float trunkTop = baseY - height + crownR * 1.2f;
    const float tw = std::max(1.f, crownR * 0.09f);
    StrokeSegment(img, x, baseY, x + crownR * 0.05f, trunkTop, tw, tw * 0.6f, Mix(trunk, look.Haze, look.HazeAmount), 1.f);
    // The crown: a union of lobes with ragged leafy outlines.
    const float cy = baseY - height + crownR;
    const int lobes = 6;
    float lx[lobes], ly[lobes], lr[lobes];
    for (int i = 0; i < lobes; ++i) {
        const float a = float(i) / float(lobes) * 6.2832f + noise.Hash(id, i) * 1.5f;
        const float d = crownR * (0.35f + 0.25f * noise.Hash(id + 99, i));
        lx[i] = x + std::cos(a) * d * 1.1f;
        ly[i] = cy + std::sin(a) * d * 0.8f;
        lr[i] = crownR * (0.5f + 0.25f * noise.Hash(id - 5, i));
    }
    // Lobe centres lie up to 0.66 radii out sideways and lobes reach up to 0.75 further, about
    // 1.41 in all; the rest of the 1.6 is room for the ragged outline.
    const float R = crownR * 1.6f;
    const int xa = std::max(0, int(x - R)), xb = std::min(img.Width() - 1, int(x + R));
    const int ya = std::max(0, int(cy - R)), yb = std::min(img.Height() - 1, int(cy + R));
    const float leaf = std::max(1.5f, crownR * 0.12f);
    for (int py = ya; py <= yb; ++py)
        for (int px = xa; px <= xb; ++px) {
            float best = -1e9f;
            for (int i = 0; i < lobes; ++i) {
                const float dx = float(px) - lx[i], dy = float(py) - ly[i];
                // The largest distance over the lobes makes their union, without seams where they
                // overlap.
                best = std::max(best, lr[i] - std::sqrt(dx * dx + dy * dy));
            }
            const float n = noise.Fbm(float(px) / leaf + salt, float(py) / leaf, 3);
            const float edge = best + n * leaf * 1.6f;
            const float a = EdgeCoverage(edge);
            if (a <= 0.f) continue;
            // Light from above and from the lit side, leaf clumps on top.
            const float nx = (float(px) - x) / crownR, ny = (float(py) - cy) / crownR;
            float f1, f2;
            noise.Cellular(float(px) / (leaf * 2.2f) + salt, float(py) / (leaf * 2.2f), f1, f2);
            const float clump = std::clamp(1.f - f1, 0.f, 1.f);
            float lit = 0.45f - nx * look.LightX * 0.5f - ny * 0.35f + (clump - 0.5f) * 0.6f;
            lit -= std::clamp(-edge / (crownR * 0.9f), 0.f, 1.f) * 0.0f;
            const TRgb c = Shade(look, lit, n * 0.5f + 0.5f);
            img.Blend(px, py, c, a);
        }
}

// The ellipse sits with its centre 0.8 ry above the ground, so its lowest part would reach below
// baseY and is cut off flat there.
void PaintShrub(TArtImage& img, const TNoise& noise, float x, float baseY, float rx, float ry, const TTreeLook& look, int id) {
    const float salt = float(id) * 3.1f;
    const float cy = baseY - ry * 0.8f;
    const float leaf = std::max(1.2f, std::min(rx, ry) * 0.15f);
    const int xa = std::max(0, int(x - rx * 1.3f)), xb = std::min(img.Width() - 1, int(x + rx * 1.3f));
    const int ya = std::max(0, int(cy - ry * 1.3f)), yb = std::min(img.Height() - 1, int(baseY + 1));
    for (int py = ya; py <= yb; ++py)
        for (int px = xa; px <= xb; ++px) {
            const float ux = (float(px) - x) / rx, uy = (float(py) - cy) / ry;
            const float d = 1.f - std::sqrt(ux * ux + uy * uy);
            const float n = noise.Fbm(float(px) / leaf + salt, float(py) / leaf, 3);
            // Scales the relative distance to rough pixels by the smaller radius: halfway out with
            // radii 20 and 10, d is 0.5 and the edge 5 pixels away.
            const float edge = (d + n * 0.18f) * std::min(rx, ry);
            float a = EdgeCoverage(edge);
            if (float(py) > baseY) a *= 0.f;
            if (a <= 0.f) continue;
            float f1, f2;
            noise.Cellular(float(px) / (leaf * 2.f) + salt, float(py) / (leaf * 2.f), f1, f2);
            const float lit = 0.45f - ux * look.LightX * 0.45f - uy * 0.4f + (0.5f - f1) * 0.6f;
            img.Blend(px, py, Shade(look, lit, n * 0.5f + 0.5f), a);
        }
}

void PaintTreeLine(TArtImage& img, const TTreeLineStyle& s) {
    TNoise noise(s.Seed);
    TRandom rng(s.Seed + 5);
    if (s.FillBelow > 0.f) {
        TTreeLook ground = s.Look;
        // The ground starts a quarter tree height above the base line, behind the feet of the
        // trees, and ends FillBelow pixels under it.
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
        // With three rows depth runs 2/3, 1/3, 0: the back row gets 0.12 more haze, 0.83 of the
        // size and a base raised by 0.13 of Height, while the front row keeps the style as given.
        TTreeLook look = s.Look;
        look.HazeAmount = std::clamp(s.Look.HazeAmount + depth * 0.18f, 0.f, 1.f);
        const float scale = 1.f - depth * 0.25f;
        // Starts up to one tree width left of X0, and the loop runs one width past X1, so trees
        // cut by the ends leave no bare margin.
        float x = float(s.X0) - s.Height * s.WidthRatio + float(rng.RandomFloat()) * s.Height * s.WidthRatio;
        while (x < float(s.X1) + s.Height * s.WidthRatio) {
            // Slow noise along the row makes taller and lower groves. With Clumping 0.5, a grove
            // of 0.25 scales the height by 0.7 and a grove of 1 by 1.3.
            const float grove = noise.Fbm1(x / (s.Height * 4.f) + float(row) * 3.3f, 3) * 0.5f + 0.5f;
            const float hgt = s.Height * scale * (1.f - s.HeightJitter * 0.5f + s.HeightJitter * float(rng.RandomFloat())) *
                              (1.f - s.Clumping + s.Clumping * 1.6f * grove);
            const bool leafy = rng.RandomFloat() < s.LeafyShare;
            const float wd = hgt * (leafy ? 0.75f : s.WidthRatio) * (0.8f + 0.4f * float(rng.RandomFloat()));
            // The random number is drawn even for a tree too low to paint, and a skipped tree
            // still advances x. Density therefore opens gaps without moving or resizing the other
            // trees.
            if (rng.RandomFloat() < s.Density && hgt > 1.f) {
                // x may lie outside the picture here, so Base is asked only for columns within it.
                const float base = s.Base(std::clamp(x, 0.f, float(img.Width() - 1))) - depth * s.Height * 0.2f;
                if (leafy)
                    PaintShrub(img, noise, x, base + 1.f, wd * 0.5f, hgt * 0.5f, look, ++id);
                else
                    PaintConifer(img, noise, x, base + 1.f, hgt, wd, look, ++id);
            }
            // Spacing and the tree width must be positive, or x would not advance and the row
            // would not end.
            x += wd * s.Spacing * (0.7f + 0.6f * float(rng.RandomFloat()));
        }
    }
}
