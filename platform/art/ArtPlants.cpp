/*
 * Scatters blades and blossoms over an image by drawing position, size and colour from a generator
 * seeded by the style. Items are painted in the order they are drawn, later ones over earlier
 * ones. The draws follow a fixed sequence, so adding or removing one changes everything after it.
 */
#include "ArtPlants.h"

#include "ArtDraw.h"
#include "ArtNoise.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

void PaintBlades(TArtImage& img, const TBladeStyle& s) {
    TRandom rng(s.Seed);
    for (int i = 0; i < s.Count; ++i) {
        const float x = float(s.X0) + float(rng.RandomFloat()) * float(s.X1 - s.X0);
        const float base = s.Base(x) + float(rng.RandomFloat()) * 2.f;
        // Heights run from 0.45 to 1.25 times the style's value for draws from 0 to 1.
        const float h = s.Height * (0.45f + 0.8f * float(rng.RandomFloat()));
        const float lean = (float(rng.RandomFloat()) - 0.5f) * 2.f * s.Lean * h;
        const float wdt = s.Width * (0.6f + 0.6f * float(rng.RandomFloat()));
        const float shade = float(rng.RandomFloat());
        // Squaring favours the dark colour: a draw of 0.5 mixes in only a quarter of Lit.
        const TRgb c = Mix(s.Dark, s.Lit, shade * shade);
        // Two segments: the blade bends further over towards its tip.
        const float mx = x + lean * 0.35f, my = base - h * 0.55f;
        const float tx = x + lean, ty = base - h;
        StrokeSegment(img, x, base, mx, my, wdt, wdt * 0.6f, c, s.Opacity);
        StrokeSegment(img, mx, my, tx, ty, wdt * 0.6f, 0.15f, c, s.Opacity);
    }
}

void PaintFlowers(TArtImage& img, const TFlowerStyle& s) {
    TRandom rng(s.Seed);
    TNoise noise(s.Seed + 3);
    for (int i = 0; i < s.Count; ++i) {
        const float x = s.X0 + float(rng.RandomFloat()) * (s.X1 - s.X0);
        const float y = s.Y0 + float(rng.RandomFloat()) * (s.Y1 - s.Y0);
        // A rejected spot still uses up one of the Count tries, so fewer flowers may appear. With
        // no Where set, the whole box is open.
        if (s.Where && !s.Where(x, y)) continue;
        const float t = std::clamp((y - s.Y0) / std::max(s.Y1 - s.Y0, 1.f), 0.f, 1.f);
        const float r = Lerp(s.SizeTop, s.Size, t) * (0.7f + 0.6f * float(rng.RandomFloat()));
        // Drifts: the colour follows a slow noise field, with strays.
        int k = 0;
        if (s.ColorCount > 1) {
            const float n = noise.Fbm(x / 60.f, y / 30.f, 2) * 0.5f + 0.5f;
            // With three colours, n = 0.7 gives int(2.1) = 2; the clamp catches n = 1, which would
            // give 3. ColorCount must not exceed the four entries of Colors.
            k = std::clamp(int(n * float(s.ColorCount)), 0, s.ColorCount - 1);
            if (rng.RandomFloat() > s.Clumping) k = rng.Random(s.ColorCount);
        }
        const TRgb base = s.Colors[k] * (0.75f + 0.5f * float(rng.RandomFloat()));
        FillEllipse(img, x, y + r * 0.3f, r * 1.05f, r * 0.8f, base * 0.35f, 0.6f, 1.f);  // shadow under the blossom
        FillEllipse(img, x, y, r, r * 0.8f, base, 1.f, 0.8f);
        FillEllipse(img, x - r * 0.2f, y - r * 0.25f, r * 0.55f, r * 0.4f, base * 1.45f, 0.6f, 1.f);  // lit upper petals
        // Smaller blossoms get no centre.
        if (r > 2.f) FillEllipse(img, x, y, r * 0.25f, r * 0.22f, Srgb(0xC9A227) * 0.6f, 0.8f, 0.7f);
    }
}
