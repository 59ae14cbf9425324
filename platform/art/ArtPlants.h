// Small plants: grass and reed blades along a ground line, and flowers
// scattered in clumps over foliage.
#pragma once

#include "ArtImage.h"

#include <cstdint>
#include <functional>

struct TBladeStyle {
    uint64_t Seed = 1;
    int X0 = 0, X1 = 0;
    std::function<float(float)> Base;  // ground row per column
    int Count = 200;
    float Height = 20.f;               // typical blade height, pixels
    float Width = 1.5f;                // blade width at its foot
    float Lean = 0.3f;                 // sideways lean as a fraction of the height
    TRgb Dark, Lit;
    float Opacity = 1.f;
};

// Tapered, slightly curved blades standing on the ground line.
void PaintBlades(TArtImage& img, const TBladeStyle& style);

struct TFlowerStyle {
    uint64_t Seed = 1;
    std::function<bool(float, float)> Where;  // true where flowers may grow
    float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;       // the box to scatter in
    int Count = 500;
    float Size = 3.f;                         // petal radius at the bottom of the box, pixels
    float SizeTop = 1.5f;                     // and at its top (further away)
    TRgb Colors[4];
    int ColorCount = 1;
    float Clumping = 0.6f;                    // 0..1: flowers gather in drifts of one colour
};

// Round blossoms with a lit upper side and a darker centre.
void PaintFlowers(TArtImage& img, const TFlowerStyle& style);
