// Mountain ranges and hills: a crest line shaped by a few peaks and ridged
// noise, faces lit according to their slope, gullies, rock strata, snow
// that lies deeper in the gullies, forest on the lower slopes, and the haze
// of distance with fog gathering at the foot of the range.
#pragma once

#include "ArtImage.h"

#include <cstdint>
#include <vector>

struct TPeak {
    float X = 0.f;       // column of the summit
    float Height = 0.f;  // pixels above the range's foot
    float Width = 0.f;   // half width of its base, pixels
};

struct TRangeStyle {
    uint64_t Seed = 1;
    float BaseY = 0.f;            // row of the range's foot
    std::vector<TPeak> Peaks;     // the shape; a range without peaks is a low ridge of noise
    float Height = 40.f;          // pixels: height of a ridge without peaks, and of the rolling base
    float Detail = 0.22f;         // jaggedness of the crest, relative to the local height
    float FeatureSize = 60.f;     // pixels: horizontal size of the crest detail and gullies
    TRgb Rock, RockShadow;
    TRgb Snow{0.9f, 0.92f, 0.95f}, SnowShadow{0.45f, 0.55f, 0.75f};
    float SnowDepth = 0.f;        // pixels below the crest that snow reaches (0: no snow)
    float SnowBreakup = 0.5f;     // how ragged the snow line is
    TRgb Forest{0.03f, 0.06f, 0.03f};
    float ForestHeight = 0.f;     // pixels above the foot covered by forest
    float CanopySize = 6.f;       // pixels: size of a tree crown in the forest texture
    TRgb Haze;
    float HazeAmount = 0.f;       // 0..1: how far away the range is
    float FootFog = 0.f;          // 0..1: fog at the range's foot
    float LightX = -0.6f;         // light from the left (negative) or the right
    float Contrast = 1.f;         // strength of the slope lighting
};

// Paints the range from its crest down to the bottom of the picture.
// crest, when given, receives the crest row of every column.
void PaintRange(TArtImage& img, const TRangeStyle& style, std::vector<float>* crest = nullptr);

// The crest rows alone (what PaintRange paints under), for placing things
// on a range.
std::vector<float> RangeCrest(const TRangeStyle& style, int width);
