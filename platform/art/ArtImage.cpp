/*
 * Holds the painter's picture in linear light and turns it into the final bitmap. Painters change
 * pixels through Blend, which also keeps the optional depth plane up to date, or directly through
 * At. FinishPicture then works in two passes: the first applies exposure, vignette, tone curve and
 * contrast into a float buffer, the second blurs that buffer and adds grain and dither. The buffer
 * has to be complete first, since the blur reads the row below. Region maps take a separate, plain
 * path to a mask.
 */
#include "ArtImage.h"

#include "ArtNoise.h"

#include <algorithm>
#include <cmath>

namespace {

float SrgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float LinearToSrgb(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f; }

// Highlights above 0.75 roll off softly towards 1 instead of clipping.
float Shoulder(float c) {
    if (c <= 0.75f) return std::max(c, 0.f);
    // Value and slope both match the straight part at 0.75, so no edge shows there. An input of 1
    // comes out at about 0.91.
    return 0.75f + 0.25f * (1.f - std::exp(-(c - 0.75f) / 0.25f));
}

}  // namespace

// Decoding makes mid-tones much darker in number: 0x80 becomes about 0.216.
TRgb Srgb(uint32_t rgb) {
    return {SrgbToLinear(float((rgb >> 16) & 0xFF) / 255.f), SrgbToLinear(float((rgb >> 8) & 0xFF) / 255.f),
            SrgbToLinear(float(rgb & 0xFF) / 255.f)};
}

TRgb Saturate(TRgb c, float k) {
    const float l = Luma(c);
    const TRgb grey{l, l, l};
    TRgb r = Mix(grey, c, k);
    // With k above 1 a channel can drop below zero: pure red at k = 2 would give green -0.21.
    return {std::max(r.R, 0.f), std::max(r.G, 0.f), std::max(r.B, 0.f)};
}

// At least one pixel each way, which Sample's clamping relies on. The picture starts out black.
TArtImage::TArtImage(int width, int height)
    : FWidth(std::max(width, 1)), FHeight(std::max(height, 1)), FPixels(size_t(FWidth) * size_t(FHeight)) {}

TRgb TArtImage::Sample(float x, float y) const {
    x = std::clamp(x, 0.f, float(FWidth - 1));
    y = std::clamp(y, 0.f, float(FHeight - 1));
    const int x0 = int(x), y0 = int(y);
    // On the last column or row the neighbour is the pixel itself, so nothing is read outside.
    const int x1 = std::min(x0 + 1, FWidth - 1), y1 = std::min(y0 + 1, FHeight - 1);
    const float fx = x - float(x0), fy = y - float(y0);
    const TRgb a = Mix(At(x0, y0), At(x1, y0), fx);
    const TRgb b = Mix(At(x0, y1), At(x1, y1), fx);
    return Mix(a, b, fy);
}

void TArtImage::Blend(int x, int y, TRgb c, float alpha) {
    if (!Inside(x, y) || alpha <= 0.f) return;
    // The depth plane must hold one value per pixel in row order, as it is indexed like the
    // picture.
    if (!FDepth.empty() && FDrawDepth > 0.f) {
        float& d = FDepth[size_t(y) * size_t(FWidth) + size_t(x)];
        // Equal depths pass, so the many strokes of one tree can cover each other.
        if (d < FDrawDepth) return;
        // Faint edge pixels keep the old depth, so that things painted later between the two
        // depths can still show there.
        if (alpha > 0.5f) d = FDrawDepth;
    }
    TRgb& p = At(x, y);
    p = alpha >= 1.f ? c : Mix(p, c, alpha);
}

void FinishPicture(const TArtImage& image, const TFinish& finish, TBitmap32& out) {
    const int w = image.Width(), h = image.Height();
    // Tone curve and sRGB encoding as a table over 0..1 (the shoulder keeps
    // every value below 1), read with linear interpolation.
    constexpr int kSteps = 4096;
    // Two entries more than the steps: an input of 4 lands on index 4096, and the interpolation
    // also reads 4097.
    std::vector<float> curve(kSteps + 2);
    // The table spans light from 0 to 4, where the shoulder is already practically at 1. Values
    // are stored as distance from mid-grey, ready to be scaled by the contrast.
    for (int i = 0; i <= kSteps + 1; ++i) curve[size_t(i)] = LinearToSrgb(Shoulder(float(i) / float(kSteps) * 4.f)) - 0.5f;
    auto encode = [&](float c) {
        const float p = std::clamp(c, 0.f, 4.f) * (float(kSteps) / 4.f);
        const int i = int(p);
        return curve[size_t(i)] + (curve[size_t(i) + 1] - curve[size_t(i)]) * (p - float(i));
    };
    // Tone curve and sRGB encoding, into a float buffer for the softening.
    std::vector<float> buf(size_t(w) * size_t(h) * 3);
    const float cx = float(w) * 0.5f, cy = float(h) * 0.5f;
    const float invR2 = 1.f / (cx * cx + cy * cy);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = float(x) - cx, dy = float(y) - cy;
            // 1 at the centre and 1 - Vignette at the corners, 0.84 by default.
            const float v = 1.f - finish.Vignette * (dx * dx + dy * dy) * invR2;
            const TRgb c = image.At(x, y) * (finish.Exposure * v);
            float* o = &buf[(size_t(y) * size_t(w) + size_t(x)) * 3];
            const float ch[3] = {c.R, c.G, c.B};
            for (int k = 0; k < 3; ++k) {
                // An encoded 0.9 at contrast 1.04 becomes 0.5 + 0.4 * 1.04 = 0.916. Results may
                // leave 0..1 here; the clamp comes at the very end.
                const float s = 0.5f + encode(ch[k]) * finish.Contrast;
                o[k] = s;
            }
        }
    out.SetSize(w, h);
    // The nine weights add up to 1, so flat areas keep their brightness: softness 0.3 gives 0.7 to
    // the pixel and 0.0375 to each neighbour.
    const float wn = finish.Softness / 8.f, wc = 1.f - finish.Softness;
    for (int y = 0; y < h; ++y) {
        TColor32* row = out.ScanLine(y);
        const int ya = std::max(y - 1, 0), yb = std::min(y + 1, h - 1);
        for (int x = 0; x < w; ++x) {
            const int xa = std::max(x - 1, 0), xb = std::min(x + 1, w - 1);
            // Grain: the same luminance noise on all three channels, a
            // little colour noise on top, then a random dither.
            const float g = (PixelHash(uint32_t(x), uint32_t(y), finish.Seed) + PixelHash(uint32_t(x), uint32_t(y), finish.Seed + 1) - 1.f) *
                            finish.Grain * 1.7f;
            uint8_t v8[3];
            for (int k = 0; k < 3; ++k) {
                auto at = [&](int xx, int yy) { return buf[(size_t(yy) * size_t(w) + size_t(xx)) * 3 + size_t(k)]; };
                float s = wc * at(x, y) + wn * (at(xa, ya) + at(x, ya) + at(xb, ya) + at(xa, y) + at(xb, y) + at(xa, yb) +
                                                at(x, yb) + at(xb, yb));
                const float cn = (PixelHash(uint32_t(x), uint32_t(y), finish.Seed + 2 + uint32_t(k)) - 0.5f) * finish.Grain * 0.6f;
                // The dither takes the place of rounding: 100.3 becomes 101 when d is 0.7 or more,
                // so smooth gradients do not show bands. Each channel has its own seed, apart from
                // those of the grain.
                const float d = PixelHash(uint32_t(x), uint32_t(y), finish.Seed + 9 + uint32_t(k));
                s = (s + g + cn) * 255.f + d;
                v8[k] = uint8_t(std::clamp(int(s), 0, 255));
            }
            row[x] = Color32(v8[0], v8[1], v8[2], 0xFF);
        }
    }
}

void RegionMapToMask(const TRegionMap& regions, const TRegionPalette& colors, TBitmap32& mask) {
    mask.SetSize(regions.Width(), regions.Height());
    for (int y = 0; y < regions.Height(); ++y) {
        TColor32* row = mask.ScanLine(y);
        for (int x = 0; x < regions.Width(); ++x) {
            const uint8_t r = regions.Get(x, y);
            // Region 1 takes the first palette entry; numbers above 4 are treated as no water,
            // which keeps the index inside the palette.
            row[x] = (r >= 1 && r <= 4) ? colors[size_t(r - 1)] : 0u;
        }
    }
}
