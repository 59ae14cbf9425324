// Rocks: boulders with a rounded lit top, a darker base where they meet the
// ground or the water, grain and moss; and rock faces (cliffs) with strata
// and cracks filling a shape given by its edges.
#pragma once

#include "ArtImage.h"

#include <cstdint>
#include <functional>

struct TRockStyle {
    TRgb Light{0.5f, 0.48f, 0.45f};
    TRgb Dark{0.05f, 0.05f, 0.06f};
    TRgb Moss{0.1f, 0.14f, 0.05f};
    float MossAmount = 0.35f;
    TRgb Wet{0.02f, 0.025f, 0.03f};  // the band where the rock meets water
    float LightX = -0.6f;
    TRgb Haze;
    float HazeAmount = 0.f;
};

// A boulder centred at (cx, cy) with radii rx, ry; its lower part sinks
// into what lies below. Pixels it covers are taken out of the region map
// (when one is given).
void PaintBoulder(TArtImage& img, TRegionMap* regions, float cx, float cy, float rx, float ry, const TRockStyle& style,
                  uint32_t seed);

// A rock face: every pixel where inside(x, y) returns a coverage above 0,
// within the box x0..x1, y0..y1. Strata run across, cracks down; the tops
// of ledges carry moss.
void PaintRockFace(TArtImage& img, int x0, int y0, int x1, int y1, const std::function<float(int, int)>& inside,
                   const TRockStyle& style, uint32_t seed, float scale);
