// The sea and its beach: open water in perspective whose colour goes from
// deep blue at the horizon to turquoise over the sand, waves catching the
// sky, lines of surf along the shore, the wet band the waves leave and the
// dry sand with its wind ripples.
#pragma once

#include "ArtImage.h"

#include <cstdint>
#include <functional>

struct TSeaStyle {
    uint64_t Seed = 1;
    float HorizonY = 0.f;
    std::function<float(float)> Shore;  // row of the water's edge, per column
    TRgb Deep, Mid, Shallow, OverSand;  // water colours from far to the edge
    TRgb SkyGlint{0.8f, 0.85f, 0.9f};   // what the wave faces mirror
    float WaveScale = 1.f;
    float SurfWidth = 40.f;             // pixels of surf zone above the edge at the bottom of the picture
    TRgb Foam{0.9f, 0.92f, 0.92f};
    TRgb WetSand, DrySand;
    float WetWidth = 25.f;              // pixels of wet sand below the edge at the bottom of the picture
};

// Paints water between the horizon and the shore (region seaRegion), the
// surf zone next to the edge (region surfRegion), and the beach below it.
void PaintSea(TArtImage& img, TRegionMap& regions, uint8_t seaRegion, uint8_t surfRegion, const TSeaStyle& style);
