// Small drawing helpers of the scene painter: soft-edged fills bounded by a
// curve, tapered strokes and ellipses, all with anti-aliased edges.
#pragma once

#include "ArtImage.h"

#include <algorithm>
#include <cmath>

// Coverage of a pixel whose centre lies d pixels inside an edge (negative
// outside): a one-pixel soft ramp.
inline float EdgeCoverage(float d) { return d <= -0.5f ? 0.f : (d >= 0.5f ? 1.f : d + 0.5f); }

// Fills, for every column x in [x0, x1), the rows from the curve top(x)
// down to bottom (exclusive) with shade(x, y, coverage); the pixel row that
// the curve crosses gets a partial coverage. shade returns the colour and
// may lower the coverage through its third argument.
template <class TopFn, class ShadeFn>
void FillBelowCurve(TArtImage& img, int x0, int x1, int bottom, TopFn top, ShadeFn shade) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, img.Width());
    bottom = std::min(bottom, img.Height());
    for (int x = x0; x < x1; ++x) {
        const float t = top(x);
        const int yStart = std::max(0, int(std::floor(t)));
        for (int y = yStart; y < bottom; ++y) {
            float a = EdgeCoverage(float(y) - t);
            if (a <= 0.f) continue;
            const TRgb c = shade(x, y, a);
            img.Blend(x, y, c, a);
        }
    }
}

// A stroke from (xa, ya) to (xb, yb) whose radius goes from ra to rb,
// with round ends, coloured c at opacity alpha.
void StrokeSegment(TArtImage& img, float xa, float ya, float xb, float yb, float ra, float rb, TRgb c, float alpha);

// A filled ellipse with a soft edge of soft pixels.
void FillEllipse(TArtImage& img, float cx, float cy, float rx, float ry, TRgb c, float alpha, float soft = 1.f);

// Adds a soft glow (light) of colour c around (cx, cy): c * strength *
// exp(-d / radius) added to the pixels within 5 radii.
void AddGlow(TArtImage& img, float cx, float cy, float radius, TRgb c, float strength);
