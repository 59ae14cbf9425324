// Gradient noise for the scene painter: 2D and 1D Perlin noise, fractal
// sums of it (fBm), ridged noise for mountain crests and cellular noise for
// clumps of leaves and pebbles. Each generator holds its own permutation
// table, shuffled from the seed it is made with.
#pragma once

#include <array>
#include <cstdint>

class TNoise {
public:
    explicit TNoise(uint64_t seed);

    // Perlin noise, about -1..1, period 256 in both directions.
    float Perlin(float x, float y) const;
    float Perlin1(float x) const;

    // Fractal sum of octaves, each twice the frequency and gain times the
    // weight of the one before; scaled back to about -1..1. The octaves are
    // rotated against each other so that no lattice shows.
    float Fbm(float x, float y, int octaves, float gain = 0.5f) const;
    float Fbm1(float x, int octaves, float gain = 0.5f) const;

    // Ridged fractal noise, 0..1: sharp crests where the noise crosses zero.
    float Ridged(float x, float y, int octaves, float gain = 0.5f) const;
    float Ridged1(float x, int octaves, float gain = 0.5f) const;

    // Cellular noise: distance to the nearest of one jittered point per unit
    // cell (F1, about 0..1.2) and to the second nearest (F2).
    void Cellular(float x, float y, float& f1, float& f2) const;
    // The same, also giving a repeatable value 0..1 that names the nearest
    // point's cell (for facets and patches of one colour).
    void Cellular(float x, float y, float& f1, float& f2, float& cell) const;

    // A repeatable hash of integer coordinates, 0..1.
    float Hash(int32_t x, int32_t y) const;

private:
    std::array<uint8_t, 512> FPerm{};
    uint32_t FSalt = 0;
};

// A repeatable value in 0..1 for a pixel and a salt (grain, dithering).
float PixelHash(uint32_t x, uint32_t y, uint32_t salt);

// Smooth step between edge0 and edge1 (0 below, 1 above, cubic between).
float SmoothStep(float edge0, float edge1, float x);
float Clamp01(float x);
float Lerp(float a, float b, float t);
