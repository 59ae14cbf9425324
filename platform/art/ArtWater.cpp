/*
 * Paints still water as a rippled mirror of the picture above it and keeps the region map in step
 * with what is painted on top later. PaintLake writes a pixel's colour and region number together,
 * so the two agree at that moment. What then covers the water is cleared from the map by a curve
 * or by comparison with a copy of the picture. Eroding belongs after that, so that its margin also
 * surrounds the covered spots.
 */
#include "ArtWater.h"

#include "ArtNoise.h"

#include <algorithm>
#include <cmath>

void PaintLake(TArtImage& img, TRegionMap& regions, uint8_t region, const TLakeStyle& s,
               const std::function<bool(int, int)>& inside) {
    const int w = img.Width(), h = img.Height();
    const int top = std::max(0, int(std::ceil(s.TopY)));
    const float span = std::max(float(h) - s.TopY, 1.f);
    TNoise noise(s.Seed);
    // The mirror source must be read before any water row overwrites it.
    const TArtImage source = img;
    for (int y = top; y < h; ++y) {
        const float dy = float(y) - s.TopY + 0.5f;
        const float t = std::clamp(dy / span, 0.f, 1.f);
        // Ripples in perspective: squeezed vertically and finer far away.
        const float v = std::log(dy + 3.f) * 22.f * s.RippleScale;
        // The noise coordinates advance more slowly towards the viewer: at RippleScale 1, u moves
        // about 0.18 per column at dy 0.5 but 0.01 at dy 200, so near ripples come out larger.
        const float uScale = 2.2f * s.RippleScale / (dy + 12.f);
        const float near = SmoothStep(0.f, 0.5f, t) * 0.6f + 0.4f * t;
        const float rippleAmp = s.Ripple * (0.15f + near);
        const float smear = 0.6f + s.Smear * t;
        const float reflect = Lerp(s.ReflectFar, s.ReflectNear, std::pow(t, 0.7f));
        for (int x = 0; x < w; ++x) {
            if (inside && !inside(x, y)) continue;
            const float u = (float(x) - float(w) * 0.5f) * uScale;
            const float n = noise.Fbm(u, v, 4, 0.55f);
            const float n2 = noise.Fbm(u + 0.37f, v + 0.21f, 3, 0.5f);
            // Mirror row as the animation engine mirrors: 2 * top - y - 1,
            // pushed about by the ripples.
            const float sx = float(x) + n * rippleAmp;
            // With TopY 100, row 100 mirrors row 99 and row 110 mirrors row 89, before the ripple
            // is added.
            const float syBase = 2.f * s.TopY - float(y) - 1.f + n2 * rippleAmp * 0.5f;
            TRgb refl{};
            constexpr int kTaps = 5;
            for (int k = 0; k < kTaps; ++k) {
                const float o = (float(k) - 2.f) * smear * 0.5f;
                // The taps spread from -smear to +smear rows. The limit of TopY - 1 keeps them off
                // whatever lay below the shoreline before the water.
                refl = refl + source.Sample(sx, std::min(syBase + o, s.TopY - 1.f));
            }
            refl = refl * (1.f / float(kTaps)) * s.Darken * s.Tint;
            TRgb c = Mix(s.Deep, refl, reflect);
            // Ripple faces tilted towards the sky catch a little more light.
            const float tilt = (n - n2);
            c = c * (1.f + 0.22f * tilt * (0.3f + t));
            if (s.Sparkle > 0.f) c = c + s.SparkleColor * (s.Sparkle * std::pow(std::clamp(tilt * 1.6f, 0.f, 1.f), 3.f));
            if (s.Glitter > 0.f && s.GlitterX >= 0.f) {
                // The path widens towards the viewer: GlitterWidth 40 gives about 12 pixels at the
                // far shore and 80 at the bottom.
                const float pw = s.GlitterWidth * (0.3f + 1.7f * t);
                const float path = std::exp(-std::fabs(float(x) - s.GlitterX) / pw);
                const float spark = std::pow(std::clamp(0.5f + n * 1.4f, 0.f, 1.f), 6.f);
                c = c + s.GlitterColor * (s.Glitter * path * (0.15f + spark));
            }
            img.At(x, y) = c;
            regions.Set(x, y, region);
        }
    }
}

void ErodeRegion(TRegionMap& regions, uint8_t region, int margin) {
    const int w = regions.Width(), h = regions.Height();
    for (int pass = 0; pass < margin; ++pass) {
        // Each pass peels one pixel by testing an unchanged copy. On the live map a cleared pixel
        // would turn its neighbour into an edge, and a whole row could vanish in one pass.
        TRegionMap before = regions;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (before.Get(x, y) != region) continue;
                // The row above is not looked at: a region's top row is the
                // mirror axis of its reflection and must stay where it is.
                const bool edge = (x > 0 && before.Get(x - 1, y) != region) || (x + 1 < w && before.Get(x + 1, y) != region) ||
                                  (y + 1 < h && before.Get(x, y + 1) != region);
                if (edge) regions.Set(x, y, 0);
            }
    }
}

void ClearRegionBelow(TRegionMap& regions, int x0, int x1, const std::function<float(int)>& top, float margin) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, regions.Width());
    for (int x = x0; x < x1; ++x) {
        // A top of 50.6 with margin 2 clears from row 48 down, whatever the region number.
        const int y0 = std::max(0, int(std::floor(top(x) - margin)));
        for (int y = y0; y < regions.Height(); ++y) regions.Set(x, y, 0);
    }
}

void ClearRegionWherePaintedOver(TRegionMap& regions, const TArtImage& water, const TArtImage& now) {
    for (int y = 0; y < regions.Height(); ++y)
        for (int x = 0; x < regions.Width(); ++x) {
            if (regions.Get(x, y) == 0) continue;
            const TRgb a = water.At(x, y), b = now.At(x, y);
            const float d = std::fabs(a.R - b.R) + std::fabs(a.G - b.G) + std::fabs(a.B - b.B);
            // A change of 0.001 in each channel sums to 0.003 and keeps the pixel; 0.002 in each
            // sums to 0.006 and clears it.
            if (d > 0.004f) regions.Set(x, y, 0);
        }
}
