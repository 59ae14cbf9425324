/*
 * Fills each pixel from the horizon row down with water or sand, depending on which side of the
 * shore curve it lies. The distance below the horizon sets a perspective scale that governs wave
 * size, water colour and the widths of surf and wet sand. Pixels are overwritten, not blended, so
 * anything standing in front must be painted afterwards. Rows above the horizon are left alone.
 */
#include "ArtSea.h"

#include "ArtNoise.h"

#include <algorithm>
#include <cmath>

void PaintSea(TArtImage& img, TRegionMap& regions, uint8_t seaRegion, uint8_t surfRegion, const TSeaStyle& s) {
    TNoise noise(s.Seed);
    TNoise sand(s.Seed + 7);
    const int w = img.Width(), h = img.Height();
    const float H = float(h);
    const int top = std::max(0, int(std::ceil(s.HorizonY)));
    for (int y = top; y < h; ++y) {
        // The half pixel keeps dy positive on the first row, even when the horizon falls exactly
        // on it.
        const float dy = float(y) - s.HorizonY + 0.5f;
        // Perspective: the row's distance, and how much a metre spans here.
        const float scale = dy / H;  // 0 at the horizon, about 0.5 at the bottom
        // The lower bound limits the distance to 1000, so rows at the horizon do not run off to
        // huge noise coordinates.
        const float zDist = 1.f / std::max(scale, 1e-3f);
        for (int x = 0; x < w; ++x) {
            const float fx = float(x);
            const float edge = s.Shore(fx);
            const float above = edge - float(y);  // pixels above the water's edge
            // Scales the style's pixel widths: 1 when the row lies half a picture height below the
            // horizon, and never under 0.02.
            const float persp = std::max(scale * 2.f, 0.02f);
            if (above > 0.f) {
                // Water.
                const float u = (fx - float(w) * 0.5f) / H * zDist * 0.6f * s.WaveScale;
                const float v = zDist * 2.2f * s.WaveScale;
                const float n = noise.Fbm(u * 0.8f, v, 5, 0.55f);
                // A second sample slightly farther away; the difference from n gives the wave's
                // slope along the line of sight.
                const float n2 = noise.Fbm(u * 0.8f, v + 0.08f, 5, 0.55f);
                const float slope = (n2 - n) * 6.f;  // faces tilted towards the horizon mirror the sky
                const float toEdge = above / (s.SurfWidth * persp * 6.f + 1.f);
                TRgb water = Mix(s.Deep, s.Mid, SmoothStep(0.f, 0.25f, scale));
                // The edges are given in falling order, so the shallow colour grows towards the
                // shore: none at toEdge 3.5, full at 1.2.
                water = Mix(water, s.Shallow, SmoothStep(3.5f, 1.2f, toEdge));
                water = Mix(water, s.OverSand, SmoothStep(1.1f, 0.25f, toEdge));
                // The sky's share is largest at the horizon, 0.67, and sinks to about 0.12 at the
                // bottom.
                const float fresnel = 0.12f + 0.55f * std::exp(-scale * 14.f);
                TRgb c = Mix(water, s.SkyGlint, std::clamp(fresnel + slope * 0.25f, 0.f, 0.9f));
                c = c * (0.92f + 0.16f * n);
                // Whitecaps far out, and lines of surf near the edge.
                const float cap = SmoothStep(0.55f, 0.75f, noise.Fbm(u * 3.f + 9.f, v * 2.f, 3) * 0.5f + 0.5f) * 0.25f;
                // Distance from the edge in surf units. With SurfWidth 40 and persp 1 a unit is
                // 80.5 pixels, putting the three lines near 40, 129 and 217 pixels.
                const float surfPos = above / (s.SurfWidth * persp * 2.f + 0.5f);
                float foam = 0.f;
                for (int k = 0; k < 3; ++k) {
                    const float line = surfPos - (0.5f + 1.1f * float(k)) - 0.25f * noise.Fbm1(fx / 90.f + float(k) * 5.f, 3);
                    const float lace = SmoothStep(0.35f, 0.7f, noise.Fbm(fx / 7.f + float(k) * 13.f, float(y) / (2.f + persp * 6.f), 3) * 0.5f + 0.5f);
                    // Taking the largest keeps overlapping lines from adding up; each line farther
                    // out is a quarter of full strength weaker.
                    foam = std::max(foam, std::exp(-line * line * 9.f) * (0.5f + 0.5f * lace) * (1.f - 0.25f * float(k)));
                }
                // The wash: lacy foam right at the edge.
                const float wash = std::exp(-surfPos * 2.f) * SmoothStep(0.3f, 0.6f, noise.Fbm(fx / 9.f, float(y) / (1.5f + persp * 4.f), 4) * 0.5f + 0.5f);
                foam = std::clamp(std::max(foam, wash) + cap, 0.f, 1.f);
                c = Mix(c, s.Foam * (0.85f + 0.2f * n), foam);
                img.At(x, y) = c;
                // The farthest line sits around 2.7, so the surf region reaches a little beyond
                // it. Sand sets no region and keeps what the map held.
                regions.Set(x, y, surfPos < 3.5f ? surfRegion : seaRegion);
            } else {
                // Sand: wet and glossy just below the edge, then dry.
                const float below = -above;
                // Falls from 1 at the water's edge to 0 at 51 pixels below it for WetWidth 25 and
                // persp 1.
                const float wet = SmoothStep(s.WetWidth * persp * 2.f + 1.f, 0.f, below);
                const float grain = sand.Fbm(fx / 1.5f, float(y) / 1.5f, 2) * 0.5f + 0.5f;
                const float ripple = std::sin((float(y) * 0.9f + 6.f * sand.Fbm(fx / 40.f, float(y) / 20.f, 3)) / (1.f + persp * 6.f)) * 0.5f + 0.5f;
                const float tone = sand.Fbm(fx / 120.f, float(y) / 60.f, 3) * 0.5f + 0.5f;
                TRgb c = s.DrySand * (0.86f + 0.1f * grain + 0.06f * ripple + 0.08f * tone);
                TRgb wc = Mix(s.WetSand * (0.9f + 0.15f * grain), s.SkyGlint * 0.7f, 0.25f * wet);
                c = Mix(c, wc, wet);
                img.At(x, y) = c;
            }
        }
    }
}
