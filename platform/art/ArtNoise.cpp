/*
 * Produces repeatable noise from a seed and the small shaping helpers the painters use with it.
 * The constructor fills a shuffled table and a salt, and both stay fixed afterwards, so equal
 * arguments give equal results. Perlin and Perlin1 read the table; the fractal and ridged sums
 * call them once per octave at shifted, finer coordinates and divide by the total weight. Cellular
 * takes its points from Hash, which feeds the salt to PixelHash.
 */
#include "ArtNoise.h"

#include "Random.h"

#include <algorithm>
#include <cmath>

namespace {

// Gradient directions of the 2D noise: eight unit vectors.
constexpr float kGrad[8][2] = {{1.f, 0.f},        {-1.f, 0.f},       {0.f, 1.f},        {0.f, -1.f},
                               {0.7071f, 0.7071f}, {-0.7071f, 0.7071f}, {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};

// The first and second derivatives are zero at t = 0 and t = 1, so neighbouring lattice cells join
// without visible creases.
inline float Fade(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }

// The cast truncates towards zero, so negative fractions need one step down: -0.5 casts to 0 and
// becomes -1, while -2.0 stays -2.
inline int FastFloor(float x) {
    const int i = int(x);
    return x < float(i) ? i - 1 : i;
}

// Rotation applied between octaves (about 37 degrees) with the doubling.
constexpr float kRotC = 0.7986f * 2.0f, kRotS = 0.6018f * 2.0f;

}  // namespace

TNoise::TNoise(uint64_t seed) {
    TRandom rng(seed);
    std::array<uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[size_t(i)] = uint8_t(i);
    for (int i = 255; i > 0; --i) std::swap(p[size_t(i)], p[size_t(rng.Random(i + 1))]);
    // The second copy of the permutation lets Perlin add two offsets without wrapping: the largest
    // index is 255 + 255 + 1 = 511.
    for (int i = 0; i < 512; ++i) FPerm[size_t(i)] = p[size_t(i & 255)];
    // Drawn after the shuffle from the same generator, so changing the number of draws above would
    // change every hash as well.
    FSalt = uint32_t(rng.Random(0x7FFFFFFF));
}

// Blends the ramps of the four surrounding lattice points, first along x, then along y. Each ramp
// is zero at its own point, so the result is 0 wherever both coordinates are whole.
float TNoise::Perlin(float x, float y) const {
    const int xi = FastFloor(x), yi = FastFloor(y);
    const float xf = x - float(xi), yf = y - float(yi);
    const int X = xi & 255, Y = yi & 255;
    const int a = FPerm[size_t(X)] + Y, b = FPerm[size_t(X + 1)] + Y;
    const float* g00 = kGrad[FPerm[size_t(a)] & 7];
    const float* g01 = kGrad[FPerm[size_t(a + 1)] & 7];
    const float* g10 = kGrad[FPerm[size_t(b)] & 7];
    const float* g11 = kGrad[FPerm[size_t(b + 1)] & 7];
    const float n00 = g00[0] * xf + g00[1] * yf;
    const float n10 = g10[0] * (xf - 1.f) + g10[1] * yf;
    const float n01 = g01[0] * xf + g01[1] * (yf - 1.f);
    const float n11 = g11[0] * (xf - 1.f) + g11[1] * (yf - 1.f);
    const float u = Fade(xf), v = Fade(yf);
    const float nx0 = n00 + u * (n10 - n00), nx1 = n01 + u * (n11 - n01);
    // Four diagonal gradients aimed at the cell's centre give 0.7071 there; the factor brings that
    // to about 1.
    return (nx0 + v * (nx1 - nx0)) * 1.41f;
}

float TNoise::Perlin1(float x) const {
    const int xi = FastFloor(x);
    const float xf = x - float(xi);
    const int X = xi & 255;
    // In one dimension the gradient is a slope: table values 0..255 map to -1..1.
    const float g0 = float(FPerm[size_t(X)]) / 127.5f - 1.f;
    const float g1 = float(FPerm[size_t(X + 1)]) / 127.5f - 1.f;
    const float n0 = g0 * xf, n1 = g1 * (xf - 1.f);
    return (n0 + Fade(xf) * (n1 - n0)) * 2.0f;
}

// Needs at least one octave, since norm would otherwise stay 0 and the division would fail.
float TNoise::Fbm(float x, float y, int octaves, float gain) const {
    float sum = 0.f, amp = 1.f, norm = 0.f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Perlin(x, y);
        norm += amp;
        amp *= gain;
        // Both new coordinates come from the old pair, hence the temporaries. The shift moves the
        // origin, where every octave would otherwise be 0.
        const float nx = kRotC * x - kRotS * y + 17.3f, ny = kRotS * x + kRotC * y + 5.9f;
        x = nx;
        y = ny;
    }
    return sum / norm;
}

float TNoise::Fbm1(float x, int octaves, float gain) const {
    float sum = 0.f, amp = 1.f, norm = 0.f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Perlin1(x);
        norm += amp;
        amp *= gain;
        // A factor slightly off 2 plus a shift keeps the zeros at whole numbers from lining up
        // between octaves.
        x = x * 2.03f + 11.7f;
    }
    return sum / norm;
}

float TNoise::Ridged(float x, float y, int octaves, float gain) const {
    float sum = 0.f, amp = 1.f, norm = 0.f, weight = 1.f;
    for (int i = 0; i < octaves; ++i) {
        float n = 1.f - std::fabs(Perlin(x, y));
        n *= n;
        n *= weight;
        // The previous octave's strength limits the next, so detail gathers on the crests. A
        // Perlin value of 0.5 gives n = 0.25 and weight 0.375; a value of 0 gives full weight.
        weight = std::clamp(n * 1.5f, 0.f, 1.f);
        sum += amp * n;
        norm += amp;
        amp *= gain;
        const float nx = kRotC * x - kRotS * y + 31.1f, ny = kRotS * x + kRotC * y + 7.7f;
        x = nx;
        y = ny;
    }
    return sum / norm;
}

float TNoise::Ridged1(float x, int octaves, float gain) const {
    float sum = 0.f, amp = 1.f, norm = 0.f, weight = 1.f;
    for (int i = 0; i < octaves; ++i) {
        float n = 1.f - std::fabs(Perlin1(x));
        n *= n;
        n *= weight;
        weight = std::clamp(n * 1.5f, 0.f, 1.f);
        sum += amp * n;
        norm += amp;
        amp *= gain;
        x = x * 2.07f + 23.3f;
    }
    return sum / norm;
}

float TNoise::Hash(int32_t x, int32_t y) const { return PixelHash(uint32_t(x), uint32_t(y), FSalt); }

void TNoise::Cellular(float x, float y, float& f1, float& f2) const {
    float cell;
    Cellular(x, y, f1, f2, cell);
}

// Searches the 3 by 3 block of cells around the point, comparing squared distances and taking
// roots only at the end.
void TNoise::Cellular(float x, float y, float& f1, float& f2, float& cell) const {
    const int xi = FastFloor(x), yi = FastFloor(y);
    // Larger than the squared distance to the point in the home cell (below 2) or in a side
    // neighbour (below 5), so both values are always replaced.
    float d1 = 9.f, d2 = 9.f;
    int bx = 0, by = 0;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int cx = xi + i, cy = yi + j;
            const float px = float(cx) + Hash(cx, cy), py = float(cy) + Hash(cx + 7919, cy - 104729);
            const float dx = px - x, dy = py - y;
            const float d = dx * dx + dy * dy;
            if (d < d1) {
                d2 = d1;
                d1 = d;
                bx = cx;
                by = cy;
            } else if (d < d2) {
                d2 = d;
            }
        }
    f1 = std::sqrt(d1);
    f2 = std::sqrt(d2);
    // Other coordinates than those used for the jitter, so the value is not simply the point's x
    // offset.
    cell = Hash(bx * 31 + 5, by * 17 - 3);
}

float PixelHash(uint32_t x, uint32_t y, uint32_t salt) {
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ salt * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
    return float(h >> 8) * (1.f / 16777216.f);
}

// The edges must differ but may be given in falling order: with 3.5 and 1.2 the result is 0 at
// 3.5, 0.5 at 2.35 and 1 at 1.2.
float SmoothStep(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.f - 2.f * t);
}

float Clamp01(float x) { return x < 0.f ? 0.f : (x > 1.f ? 1.f : x); }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
