/*
 * Builds a mountain skyline as one row per column and paints the slopes below it. RangeCrest uses
 * only the style and the width, so a caller can ask for the same crest that PaintRange will draw.
 * PaintRange derives the slopes of the faces from smoothed copies of that crest, then colours each
 * pixel in layers: rock, snow, forest and finally haze. FeatureSize sets the scale of nearly all
 * the detail and must be above zero for RangeCrest.
 */
#include "ArtTerrain.h"

#include "ArtDraw.h"
#include "ArtNoise.h"

#include <algorithm>
#include <cmath>

namespace {

// Moving average from running sums, so the cost does not grow with the radius. The window shrinks
// at the ends: with radius 2 the first entry averages three values.
std::vector<float> Smooth(const std::vector<float>& v, int radius) {
    const int n = int(v.size());
    std::vector<float> prefix(static_cast<size_t>(n) + 1, 0.f), out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) prefix[size_t(i) + 1] = prefix[size_t(i)] + v[size_t(i)];
    for (int i = 0; i < n; ++i) {
        const int a = std::max(0, i - radius), b = std::min(n, i + radius + 1);
        out[size_t(i)] = (prefix[size_t(b)] - prefix[size_t(a)]) / float(b - a);
    }
    return out;
}

// Rows per column, positive where the crest sinks to the right. At either end the missing
// neighbour is replaced by the end value itself.
std::vector<float> Slope(const std::vector<float>& v) {
    const int n = int(v.size());
    std::vector<float> s(static_cast<size_t>(n), 0.f);
    for (int i = 0; i < n; ++i) s[size_t(i)] = (v[size_t(std::min(n - 1, i + 1))] - v[size_t(std::max(0, i - 1))]) * 0.5f;
    return s;
}

}  // namespace

std::vector<float> RangeCrest(const TRangeStyle& s, int width) {
    TNoise noise(s.Seed);
    // Holds at least one entry, even for a width of zero or less.
    std::vector<float> crest(size_t(std::max(width, 1)));
    for (int x = 0; x < width; ++x) {
        const float fx = float(x);
        // Low hills between about 0.1 and 1 times Height, which the peaks then rise out of.
        float h = s.Height * (0.55f + 0.45f * noise.Fbm1(fx / (s.FeatureSize * 4.f) + 3.1f, 3));
        // The flanks wander sideways so that no two are straight or alike.
        const float wx = fx + noise.Fbm1(fx / (s.FeatureSize * 2.5f) + 41.f, 4) * s.FeatureSize * 1.2f;
        for (const TPeak& p : s.Peaks) {
            const float t = std::fabs(wx - p.X) / std::max(p.Width, 1.f);
            if (t >= 1.f) continue;
            // Concave flanks: steep near the summit, spreading at the base.
            const float shape = std::pow(1.f - t, 1.45f);
            // The higher outline wins, so overlapping peaks do not pile up. Halfway down its flank
            // a peak of 200 contributes about 73.
            h = std::max(h, p.Height * shape);
        }
        const float jag = noise.Ridged1(fx / s.FeatureSize + 7.3f, 6, 0.55f) - 0.5f;
        const float fine = noise.Fbm1(fx / (s.FeatureSize * 0.12f) + 1.7f, 3);
        // The roughness is a share of the height, so high crests become jagged while low ground
        // stays smooth.
        h *= 1.f + s.Detail * jag + s.Detail * 0.12f * fine;
        // Rows grow downwards, so height is subtracted; the bound keeps the crest from dipping
        // below BaseY.
        crest[size_t(x)] = s.BaseY - std::max(h, 0.f);
    }
    return crest;
}

void PaintRange(TArtImage& img, const TRangeStyle& s, std::vector<float>* crestOut) {
    const int w = img.Width(), h = img.Height();
    const std::vector<float> crest = RangeCrest(s, w);
    if (crestOut) *crestOut = crest;
    TNoise noise(s.Seed + 17);
    TNoise tex(s.Seed + 29);
    TNoise snowNoise(s.Seed + 43);
    const float F = std::max(s.FeatureSize, 4.f);
    // Face orientation from the crest's slope at two scales: near the crest
    // the small-scale slope counts, deeper down the larger one.
    const std::vector<float> slopeNear = Slope(Smooth(crest, std::max(2, int(F * 0.15f))));
    // The wider window removes small notches, which would otherwise mark the slope all the way
    // down.
    const std::vector<float> slopeFar = Slope(Smooth(crest, std::max(4, int(F * 0.8f))));
    float maxHeight = 1.f;
    for (float c : crest) maxHeight = std::max(maxHeight, s.BaseY - c);

    FillBelowCurve(img, 0, w, h, [&](int x) { return crest[size_t(x)]; }, [&](int x, int y, float&) {
        const float fx = float(x), fy = float(y);
        const float depth = fy - crest[size_t(x)];                    // pixels below the crest
        const float localH = std::max(s.BaseY - crest[size_t(x)], 1.f);
        // Reaches 1 halfway down: under a crest 200 pixels above the base, the large-scale slope
        // alone counts from 100 pixels on.
        const float k = std::clamp(depth / (localH * 0.5f), 0.f, 1.f);
        const float slope = Lerp(slopeNear[size_t(x)], slopeFar[size_t(x)], k);
        // Gullies and spurs running down the slope: ridged noise stretched
        // along the fall line, which leans with the face.
        const float gx = (fx + slope * depth * 0.6f) / F * 2.2f, gy = depth / F * 0.55f;
        const float e = 0.6f / F;
        const float g = noise.Ridged(gx, gy, 5, 0.5f);
        // The same ridges sampled 0.6 pixels to the left; the difference is positive where they
        // rise to the right.
        const float gl = noise.Ridged(gx - e * 2.2f, gy, 5, 0.5f);
        const float bump = (g - gl) * 4.5f;
        float facing = -slope * s.LightX * 1.6f + bump * -s.LightX;
        facing *= s.Contrast;
        // Zero facing gives an even 0.5. Snow and forest reuse facing with strengths of their own.
        const float lit = std::clamp(0.5f + facing, 0.f, 1.f);
        // Rock with strata and a fine grain.
        const float strata = tex.Fbm(fx / F * 0.6f, fy / F * 3.5f, 4);
        const float grain = tex.Fbm(fx / F * 6.f, fy / F * 6.f, 3);
        TRgb c = Mix(s.RockShadow, s.Rock, lit) * (0.85f + 0.18f * strata + 0.1f * grain + 0.25f * (g - 0.4f));

        if (s.SnowDepth > 0.f) {
            // The second coordinate is fixed, so the snow line varies by column and not by row.
            const float line = s.SnowDepth * (0.65f + 0.7f * snowNoise.Fbm(fx / F * 0.7f, 0.3f, 4) * s.SnowBreakup);
            // Snow lies deeper in the gullies (low g) and is blown off the spurs.
            const float depthN = depth / std::max(line, 1.f) - (0.55f - g) * 0.9f * s.SnowBreakup;
            // Full cover up to 0.75 of the adjusted depth and none beyond 1.05; the grain frays
            // the edge between.
            const float snow = 1.f - SmoothStep(0.75f, 1.05f, depthN + 0.15f * grain);
            if (snow > 0.f) {
                const float slit = std::clamp(0.5f + facing * 1.2f, 0.f, 1.f);
                const TRgb sc = Mix(s.SnowShadow, s.Snow, slit) * (0.96f + 0.06f * grain);
                c = Mix(c, sc, snow);
            }
        }
        if (s.ForestHeight > 0.f) {
            // For ForestHeight 100 the treeline wanders between about 40 and 120 pixels above the
            // base.
            const float top = s.BaseY - s.ForestHeight * (0.8f + 0.4f * tex.Fbm1(fx / F * 0.8f + 5.f, 3));
            const float f = SmoothStep(top - 3.f, top + 6.f, fy);
            if (f > 0.f) {
                float f1, f2;
                tex.Cellular(fx / s.CanopySize, fy / (s.CanopySize * 0.8f), f1, f2);
                // Each cell is one tree crown, brightest at its point and dark from a distance of
                // about 0.9, which leaves gaps between crowns.
                const float crown = std::clamp(1.f - f1 * 1.1f, 0.f, 1.f);
                const float flit = std::clamp(0.45f + facing * 0.8f, 0.f, 1.f);
                TRgb fc = s.Forest * (0.55f + 0.9f * crown * (0.5f + flit)) * (0.9f + 0.2f * grain);
                c = Mix(c, fc, f);
            }
        }
        // Distance haze, and fog gathering at the foot.
        float haze = s.HazeAmount;
        // Fog takes a share of what the haze leaves clear, so the sum cannot pass 1 when both lie
        // in 0..1: haze 0.3 with full fog of 0.5 gives 0.65. It starts 45% of the tallest height
        // above the base.
        if (s.FootFog > 0.f) haze += (1.f - haze) * s.FootFog * SmoothStep(s.BaseY - maxHeight * 0.45f, s.BaseY + 2.f, fy);
        return Mix(c, s.Haze, std::clamp(haze, 0.f, 1.f));
    });
}
