// Falling water: a sheet of water pouring over a lip, streaked with white
// where it breaks up, thinning into strands at its sides, with foam and
// spray where it lands; and the pale mist that hangs about its foot.
#pragma once

#include "ArtImage.h"

#include <cstdint>
#include <functional>

struct TFallStyle {
    uint64_t Seed = 1;
    float Top = 0.f, Bottom = 0.f;      // rows of the lip and of the landing
    std::function<float(float)> Centre; // column of the fall's middle, per row
    std::function<float(float)> Half;   // half width in pixels, per row
    TRgb Water{0.12f, 0.16f, 0.16f};    // the glassy water over the lip and in the gaps
    TRgb Foam{0.85f, 0.88f, 0.9f};
    TRgb Shadow{0.25f, 0.3f, 0.33f};    // white water in shade (the sides)
    float Whiteness = 0.75f;            // 0..1: how broken up the water is
    float StreakSize = 6.f;             // pixels across a streak
    float Light = 1.f;
    float LipJitter = 0.f;              // pixels the lip rises and falls along its length
};

// Paints the fall and marks it as region in the map (where it is solid
// enough to animate).
void PaintFall(TArtImage& img, TRegionMap& regions, uint8_t region, const TFallStyle& style);

// Soft white mist around (cx, cy): rx, ry its extent, strength 0..1.
void PaintMist(TArtImage& img, float cx, float cy, float rx, float ry, TRgb color, float strength, uint64_t seed);
