/*
 * Shades rocks pixel by pixel from noise seeded by the caller and blends them into the image by
 * coverage. A boulder gets a rounded surface normal that is tilted per facet and lit; a rock face
 * has no normal and derives its light from layered noise. In both, moss goes over the stone and
 * haze comes last, so it veils everything beneath. Radii and scale are divisors and must be above
 * zero.
 */
#include "ArtRocks.h"

#include "ArtDraw.h"
#include "ArtNoise.h"

#include <algorithm>
#include <cmath>

void PaintBoulder(TArtImage& img, TRegionMap* regions, float cx, float cy, float rx, float ry, const TRockStyle& s,
                  uint32_t seed) {
    TNoise noise(seed);
    // The outline noise reaches at most about 1.14 radii, so this box holds the whole rock with
    // room for its soft edge.
    const float R = std::max(rx, ry) * 1.35f;
    const int x0 = std::max(0, int(cx - R)), x1 = std::min(img.Width() - 1, int(cx + R));
    const int y0 = std::max(0, int(cy - R)), y1 = std::min(img.Height() - 1, int(cy + R));
    const float rm = std::min(rx, ry);
    const float facet = std::max(rm * 0.85f, 2.f);  // size of the broken faces
    const float grain = std::max(0.8f, rm * 0.03f);
    // Light direction: from the chosen side, from above, towards the viewer.
    float lx = s.LightX, ly = -0.8f, lz = 0.5f;
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    lx /= ll;
    ly /= ll;
    lz /= ll;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float ux = (float(x) - cx) / rx, uy = (float(y) - cy) / ry;
            const float ang = std::atan2(uy, ux);
            // An angular outline: the rock's faces meet in corners.
            const float r = 1.f + 0.14f * noise.Fbm1(ang * 1.1f + 10.f, 5, 0.6f);
            const float d = std::sqrt(ux * ux + uy * uy);
            // Turns the relative distance into approximate pixels, positive inside: with rm = 40,
            // r = 1.05 and d = 1.0 the pixel lies 2 pixels inside.
            const float edge = (r - d) * rm;
            const float a = EdgeCoverage(edge);
            if (a <= 0.f) continue;
            // The cap keeps nz at about 0.2 or more, so the normal never lies flat at the rim.
            const float k = std::clamp(d / r, 0.f, 0.98f);
            // The lower bound on d avoids dividing by zero at the centre, where the normal points
            // straight at the viewer.
            float nx = ux / std::max(d, 1e-4f) * k, ny = uy / std::max(d, 1e-4f) * k;
            float nz = std::sqrt(std::max(0.f, 1.f - nx * nx - ny * ny));
            // Facets: each cell of the surface is a flat face of its own tilt.
            float f1, f2, cell;
            noise.Cellular(float(x) / facet, float(y) / facet, f1, f2, cell);
            const float tilt = 0.6f;
            // Every pixel of a cell shares one value and so one offset of up to 0.3 each way. The
            // second argument (1 to 4) separates the x and y offsets of facets and chips.
            nx += (noise.Hash(int(cell * 9973.f), 1) - 0.5f) * tilt;
            ny += (noise.Hash(int(cell * 9973.f), 2) - 0.5f) * tilt;
            // Smaller chips on the faces.
            float g1, g2, chip;
            noise.Cellular(float(x) / (facet * 0.3f) + 50.f, float(y) / (facet * 0.3f), g1, g2, chip);
            nx += (noise.Hash(int(chip * 9973.f), 3) - 0.5f) * 0.2f;
            ny += (noise.Hash(int(chip * 9973.f), 4) - 0.5f) * 0.2f;
            // The tilts changed the normal's length, so it is brought back to 1 before the light
            // is measured.
            const float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= nl;
            ny /= nl;
            nz /= nl;
            const float diffuse = std::max(0.f, nx * lx + ny * ly + nz * lz);
            const float tex = noise.Fbm(float(x) / grain, float(y) / grain, 3) * 0.5f + 0.5f;
            const float mottle = noise.Fbm(float(x) / (rm * 0.3f) + 4.f, float(y) / (rm * 0.3f), 3) * 0.5f + 0.5f;
            // Rows grow downwards, so a face looking up has negative ny: the dark part is weighted
            // 1.0 at ny = -1 and 0.6 at ny = 1.
            TRgb c = s.Dark * (0.6f + 0.4f * (1.f - ny) * 0.5f) + s.Light * (diffuse * 0.95f);
            c = c * (0.7f + 0.45f * tex) * (0.8f + 0.4f * mottle * (0.8f + 0.4f * cell));
            // Cracks where faces meet, lichen and moss on the top.
            const float crackLine = 1.f - SmoothStep(0.f, 0.05f, f2 - f1);
            c = c * (1.f - 0.45f * crackLine * SmoothStep(0.4f, 0.7f, mottle));
            // The factors multiply, so moss needs an upward face, a suitable patch of mottling and
            // a nonzero amount together.
            const float moss = SmoothStep(0.2f, 0.7f, -ny) * SmoothStep(0.5f, 0.75f, mottle + 0.25f * tex) * s.MossAmount;
            c = Mix(c, s.Moss * (0.4f + 0.9f * diffuse), std::clamp(moss, 0.f, 1.f));
            // Dark and wet towards the bottom.
            c = Mix(c, s.Wet, SmoothStep(0.45f, 0.98f, uy) * 0.8f);
            c = Mix(c, s.Haze, s.HazeAmount);
            img.Blend(x, y, c, a);
            // Only pixels covered by more than a quarter are cleared; the faint rim keeps its
            // region.
            if (regions && a > 0.25f) regions->Set(x, y, 0);
        }
}

void PaintRockFace(TArtImage& img, int x0, int y0, int x1, int y1, const std::function<float(int, int)>& inside,
                   const TRockStyle& s, uint32_t seed, float scale) {
    TNoise noise(seed);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, img.Width() - 1);
    y1 = std::min(y1, img.Height() - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Asked once for each pixel of the clipped box, before any noise is computed.
            const float a = inside(x, y);
            if (a <= 0.f) continue;
            const float fx = float(x) / scale, fy = float(y) / scale;
            // Blocks: strata that wander, split by vertical cracks.
            const float warp = noise.Fbm(fx * 0.3f, fy * 0.3f, 3) * 1.5f;
            // Much finer in y than in x, so the layers come out about six times as wide as they
            // are tall.
            const float strata = noise.Fbm(fx * 0.25f + 3.f, (fy + warp) * 1.6f, 4);
            // Runs from 0 on a ledge to 1 between ledges, repeating about every 2.4 units of fy,
            // or 48 pixels at scale 20 where the warp is even.
            const float ledge = std::fabs(std::sin((fy + warp * 1.8f) * 1.3f));
            // Stretched the other way, finer in x than in y, so its crests run down the face.
            const float crack = noise.Ridged(fx * 0.9f + warp, fy * 0.25f, 4);
            const float grain = noise.Fbm(fx * 3.f, fy * 3.f, 3);
            // Block faces lit from the side, ledge tops from above.
            const float side = noise.Fbm(fx * 0.5f + 11.f, fy * 0.5f, 3);
            float lit = 0.45f + side * -s.LightX * 0.6f + (1.f - ledge) * 0.2f + strata * 0.25f;
            lit -= SmoothStep(0.75f, 0.95f, crack) * 0.5f;
            lit = std::clamp(lit, 0.f, 1.f);
            TRgb c = Mix(s.Dark, s.Light, lit) * (0.8f + 0.3f * grain);
            // Only where ledge is below 0.25 does any moss grow; the doubled amount may pass 1,
            // hence the clamp in the mix.
            const float moss = SmoothStep(0.75f, 0.95f, 1.f - ledge) * SmoothStep(-0.1f, 0.3f, strata + grain * 0.3f) * s.MossAmount * 2.f;
            c = Mix(c, s.Moss * (0.6f + 0.6f * lit), std::clamp(moss, 0.f, 1.f));
            c = Mix(c, s.Haze, s.HazeAmount);
            img.Blend(x, y, c, a);
        }
}
