/*
 * Overwrites the whole image row by row with a gradient, adds the sun's glow and then mixes in
 * clouds. Rows are mapped to a distance on a flat cloud layer, which squeezes the noise together
 * near the horizon. The glow computed for a pixel also brightens its cloud, so it has to come
 * first. The sun's disc is drawn in a separate pass at the end and so lies over the clouds.
 */
#include "ArtSky.h"

#include "ArtNoise.h"

#include <algorithm>
#include <cmath>

void PaintSky(TArtImage& img, const TSkyStyle& s) {
    const int w = img.Width(), h = img.Height();
    const float H = float(h);
    TNoise noise(s.Seed);
    TNoise haze(s.Seed + 101);
    // Keeps the division by hy valid when the horizon is at or above the top row.
    const float hy = std::max(s.HorizonY, 1.f);
    // Direction from the picture's centre column towards the sun, for the
    // lighting of the clouds.
    for (int y = 0; y < h; ++y) {
        // Rows below the horizon stay at 1 and take its colour. With power 1.6 the middle row has
        // only about a third of it.
        const float t = std::clamp(float(y) / hy, 0.f, 1.f);
        const TRgb base = Mix(s.Zenith, s.Horizon, std::pow(t, s.GradientPower));
        // Cloud-plane depth of this row: rows near the horizon lie far away.
        const float dz = std::max((hy - float(y)) / H, 0.f) + 0.035f;
        // The added 0.035 keeps this finite: depth is about 6.3 at the horizon and 0.41 half a
        // picture height above it.
        const float depth = 0.22f / dz;
        for (int x = 0; x < w; ++x) {
            TRgb c = base;
            // Faint large-scale unevenness of the sky.
            c = c * (1.f + 0.03f * haze.Fbm(float(x) / H * 1.5f, float(y) / H * 3.f, 3));
            const float dx = float(x) - s.SunX, dy = float(y) - s.SunY;
            // Measured in picture heights, so the halo keeps its proportions at other image sizes.
            const float d = std::sqrt(dx * dx + dy * dy) / H;
            float glow = 0.f;
            // GlowSize is a divisor and is used only when Glow is on.
            if (s.Glow > 0.f)
                glow = s.Glow * (0.55f * std::exp(-d / (s.GlowSize * 0.18f)) + 0.3f * std::exp(-d / s.GlowSize) +
                                 0.15f * std::exp(-d / (s.GlowSize * 3.f)));
            if (s.HorizonGlow > 0.f) {
                const float band = std::exp(-std::fabs(float(y) - hy) / (0.09f * H)) * std::exp(-std::fabs(dx) / (0.7f * H));
                glow += s.HorizonGlow * band;
            }
            c = c + s.SunColor * glow;

            if (s.CloudCover > 0.f && float(y) < hy && float(y) >= s.CloudTop) {
                const float u = (float(x) - float(w) * 0.5f) / H * depth * s.CloudScale;
                // Depends on the row alone; the stretch makes the noise change faster with
                // distance, which flattens the clouds.
                const float v = depth * s.CloudScale * s.CloudStretch;
                const float n = noise.Fbm(u * 1.6f, v * 1.6f, 5, 0.52f) * 0.5f + 0.5f;
                const float thr = 1.f - s.CloudCover;
                // Cover 0.4 and softness 0.25 put the threshold at 0.6, so density rises from 0 at
                // n = 0.5 to 1 at 0.85.
                float dens = SmoothStep(thr - s.CloudSoftness * 0.4f, thr + s.CloudSoftness, n);
                if (dens > 0.001f) {
                    // Light: the cloud is brighter where its density falls
                    // off towards the sun.
                    const float sx = s.SunX - float(x), sy = s.SunY - float(y);
                    // The small addition avoids dividing by zero on the sun's own pixel.
                    const float sl = std::sqrt(sx * sx + sy * sy) + 1e-3f;
                    const float step = 0.06f;
                    const float n2 = noise.Fbm((u + sx / sl * step) * 1.6f, (v - sy / sl * step) * 1.6f, 5, 0.52f) * 0.5f + 0.5f;
                    // Steep on purpose of contrast: a difference of 0.05 between the samples
                    // already lifts the light from 0.55 to 0.85.
                    float lit = std::clamp(0.55f + (n - n2) * 6.f, 0.f, 1.f);
                    // Thin edges let the sunlight through (silver lining).
                    const float rim = (1.f - dens) * glow * 1.5f;
                    TRgb cc = Mix(s.CloudShade, s.CloudLit, lit) + s.SunColor * (rim + glow * 0.35f);
                    // Clouds near the horizon dissolve into its haze.
                    const float fade = SmoothStep(0.015f, 0.22f, (hy - float(y)) / H);
                    cc = Mix(base + s.SunColor * glow, cc, 0.35f + 0.65f * fade);
                    // At the horizon a quarter of the opacity remains, so the clouds thin out
                    // without a hard end.
                    const float a = dens * s.CloudOpacity * (0.25f + 0.75f * fade);
                    c = Mix(c, cc, a);
                }
            }
            img.At(x, y) = c;
        }
    }
    if (s.SunRadius > 0.f) {
        // The disc itself, overexposed, with a soft rim.
        const float r = s.SunRadius;
        for (int y = std::max(0, int(s.SunY - r - 3)); y <= std::min(h - 1, int(s.SunY + r + 3)); ++y)
            for (int x = std::max(0, int(s.SunX - r - 3)); x <= std::min(w - 1, int(s.SunX + r + 3)); ++x) {
                const float d = std::sqrt((float(x) - s.SunX) * (float(x) - s.SunX) + (float(y) - s.SunY) * (float(y) - s.SunY));
                // Full 0.75 pixels inside the radius, half on it and none 0.75 pixels outside,
                // well within the 3 pixel margin of the loops.
                const float a = std::clamp((r - d) / 1.5f + 0.5f, 0.f, 1.f);
                if (a > 0.f) img.At(x, y) = Mix(img.At(x, y), s.SunColor * 4.f, a);
            }
    }
}
