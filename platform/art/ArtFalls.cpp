/*
 * Paints falling water and mist pixel by pixel from seeded noise, so the same seed and style give
 * the same picture. For the fall, each row first gets its middle and half width from the style's
 * functions; each pixel then gets an opacity, from the ragged sides and the strands, and a colour
 * running from glassy water to foam. Both painters mix through Blend, and the fall also marks its
 * denser pixels in the region map.
 */
#include "ArtFalls.h"

#include "ArtNoise.h"

#include <algorithm>
#include <cmath>

void PaintFall(TArtImage& img, TRegionMap& regions, uint8_t region, const TFallStyle& s) {
    TNoise noise(s.Seed);
    const int y0 = std::max(0, int(std::floor(s.Top))), y1 = std::min(img.Height() - 1, int(std::ceil(s.Bottom)));
    const float len = std::max(s.Bottom - s.Top, 1.f);
    const float k = s.StreakSize;
    for (int y = y0; y <= y1; ++y) {
        const float fy = float(y);
        const float t = std::clamp((fy - s.Top) / len, 0.f, 1.f);
        // Centre and Half must both be set, since calling an empty std::function throws. The half
        // width is held at 1 or more because u divides by it.
        const float cx = s.Centre(fy), hw = std::max(s.Half(fy), 1.f);
        // The box is a quarter wider than the fall, as the noise on the sides can push strands
        // past the half width.
        const int xa = std::max(0, int(cx - hw * 1.25f - 2)), xb = std::min(img.Width() - 1, int(cx + hw * 1.25f + 2));
        for (int x = xa; x <= xb; ++x) {
            const float fx = float(x);
            const float u = (fx - cx) / hw;
            // The noise depends on the column alone, so the lip is one uneven line: each column
            // starts at its own row below Top.
            if (s.LipJitter > 0.f && fy < s.Top + s.LipJitter * (0.5f + 0.5f * noise.Fbm1(fx / (hw * 0.3f) + 3.f, 3))) continue;
            // Streaks run down the fall and get longer as it speeds up.
            const float streak = noise.Fbm(fx / k, fy / (k * (3.f + 10.f * t)), 5, 0.55f) * 0.5f + 0.5f;
            const float fine = noise.Fbm(fx / (k * 0.3f) + 11.f, fy / (k * 2.f), 3) * 0.5f + 0.5f;
            // Sides break into strands with gaps.
            const float edgeNoise = noise.Fbm(fx / (k * 0.8f) + 5.f, fy / (k * 4.f), 3) * 0.35f;
            // Pixels inside the ragged side, negative outside; the next line turns them into a
            // ramp 2.5 pixels wide.
            const float edge = (1.f - std::fabs(u) + edgeNoise) * hw;
            float a = std::clamp(edge / 2.5f + 0.5f, 0.f, 1.f);
            const float strands = SmoothStep(0.25f, 0.55f, streak + (1.f - std::fabs(u)) * 0.4f);
            // Gaps open only towards the sides: for |u| up to 0.4 the factor is 1 and the sheet
            // stays closed.
            a *= Lerp(strands, 1.f, SmoothStep(0.f, 0.6f, 1.f - std::fabs(u)));
            // The lip: smooth glassy water curving over, breaking up below.
            const float glassy = 1.f - SmoothStep(0.f, 0.12f, t);
            a *= Lerp(1.f, 0.95f, glassy);
            if (a <= 0.01f) continue;
            float white = SmoothStep(0.3f, 0.75f, streak * 0.8f + fine * 0.35f) * s.Whiteness + t * 0.15f;
            // At the lip glassy is 1 and no white is left; it comes in fully once t passes 0.12.
            white = std::clamp(white * (1.f - glassy), 0.f, 1.f);
            // Rounded sheet: the middle faces the light, the sides turn away.
            const float round = 1.f - 0.45f * u * u;
            // Over the lip the water is dark and glassy, with streaks of sky.
            const TRgb glass = Mix(s.Water, s.Shadow, SmoothStep(0.55f, 0.85f, fine) * 0.5f);
            TRgb c = Mix(Mix(s.Water, glass, glassy), Mix(s.Shadow, s.Foam, round), white);
            c = c * (s.Light * (0.85f + 0.25f * fine));
            img.Blend(x, y, c, a);
            // Thin strands and soft edges stay out of the region.
            if (a > 0.6f) regions.Set(x, y, region);
        }
    }
}

void PaintMist(TArtImage& img, float cx, float cy, float rx, float ry, TRgb color, float strength, uint64_t seed) {
    TNoise noise(seed);
    const int x0 = std::max(0, int(cx - rx * 1.5f)), x1 = std::min(img.Width() - 1, int(cx + rx * 1.5f));
    const int y0 = std::max(0, int(cy - ry * 1.5f)), y1 = std::min(img.Height() - 1, int(cy + ry * 1.5f));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float ux = (float(x) - cx) / rx, uy = (float(y) - cy) / ry;
            const float d = ux * ux + uy * uy;
            // d is a squared distance, so 2.25 is the 1.5 radii of the box, where exp(-3.6) leaves
            // under 3%.
            if (d > 2.25f) continue;
            const float n = noise.Fbm(float(x) / (rx * 0.35f), float(y) / (ry * 0.35f), 4) * 0.5f + 0.5f;
            const float a = std::exp(-d * 1.6f) * (0.4f + 0.9f * n) * strength;
            // The cap at 0.9 lets a little of the picture show through even the thickest mist.
            img.Blend(x, y, color, std::clamp(a, 0.f, 0.9f));
        }
}
