/*
 * Paints strokes, ellipses and glows by visiting the pixels of a bounding box cut to the picture
 * and working out each one's weight from its distance to the shape. Strokes and ellipses go
 * through Blend and so obey the image's draw depth; the glow adds light to the pixels directly and
 * ignores depth.
 */
#include "ArtDraw.h"

void StrokeSegment(TArtImage& img, float xa, float ya, float xb, float yb, float ra, float rb, TRgb c, float alpha) {
    const float rmax = std::max(ra, rb) + 1.f;
    const int x0 = int(std::floor(std::min(xa, xb) - rmax)), x1 = int(std::ceil(std::max(xa, xb) + rmax));
    const int y0 = int(std::floor(std::min(ya, yb) - rmax)), y1 = int(std::ceil(std::max(ya, yb) + rmax));
    const float dx = xb - xa, dy = yb - ya;
    // The floor keeps a stroke of no length from dividing by zero; it comes out as a dot.
    const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
    for (int y = std::max(y0, 0); y <= std::min(y1, img.Height() - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, img.Width() - 1); ++x) {
            const float px = float(x) - xa, py = float(y) - ya;
            // The nearest point of the segment, 0 at the start and 1 at the end. Clamping it is
            // what makes the ends round.
            const float t = std::clamp((px * dx + py * dy) / len2, 0.f, 1.f);
            const float qx = px - t * dx, qy = py - t * dy;
            const float d = std::sqrt(qx * qx + qy * qy);
            const float r = ra + (rb - ra) * t;
            // Strokes thinner than a pixel fade instead of breaking up.
            const float k = r < 0.5f ? r * 2.f : 1.f;
            // The radius is held at half a pixel and k carries the rest: radius 0.2 is drawn as
            // 0.5 at 40% opacity.
            const float a = EdgeCoverage(std::max(r, 0.5f) - d) * k * alpha;
            if (a > 0.f) img.Blend(x, y, c, a);
        }
}

// rx, ry and soft must not be 0, as each is a divisor.
void FillEllipse(TArtImage& img, float cx, float cy, float rx, float ry, TRgb c, float alpha, float soft) {
    const int x0 = int(std::floor(cx - rx - soft - 1)), x1 = int(std::ceil(cx + rx + soft + 1));
    const int y0 = int(std::floor(cy - ry - soft - 1)), y1 = int(std::ceil(cy + ry + soft + 1));
    const float rm = std::min(rx, ry);
    for (int y = std::max(y0, 0); y <= std::min(y1, img.Height() - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, img.Width() - 1); ++x) {
            const float ux = (float(x) - cx) / rx, uy = (float(y) - cy) / ry;
            const float d = (1.f - std::sqrt(ux * ux + uy * uy)) * rm;  // approximately pixels inside
            // Half opacity falls on the outline itself, with the ramp running soft / 2 to either
            // side.
            const float a = std::clamp(d / soft + 0.5f, 0.f, 1.f) * alpha;
            if (a > 0.f) img.Blend(x, y, c, a);
        }
}

void AddGlow(TArtImage& img, float cx, float cy, float radius, TRgb c, float strength) {
    // At 5 radii the light is down to exp(-5), under 1% of strength, so the cut-off hardly shows.
    const float reach = radius * 5.f;
    const int x0 = std::max(0, int(cx - reach)), x1 = std::min(img.Width() - 1, int(cx + reach));
    const int y0 = std::max(0, int(cy - reach)), y1 = std::min(img.Height() - 1, int(cy + reach));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = float(x) - cx, dy = float(y) - cy;
            const float k = strength * std::exp(-std::sqrt(dx * dx + dy * dy) / radius);
            img.At(x, y) = img.At(x, y) + c * k;
        }
}
