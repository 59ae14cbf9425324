// Water surfaces: calm lakes and pools that mirror what stands above them
// (darkened, smeared by the ripples, with glitter under the sun), and the
// region map entries that mark them. The sea, the surf and falling water
// have painters of their own (ArtSea, ArtFalls).
#pragma once

#include "ArtImage.h"

#include <cstdint>
#include <functional>

struct TLakeStyle {
    uint64_t Seed = 1;
    float TopY = 0.f;            // the mirror axis: the row where the far shore meets the water
    TRgb Deep{0.01f, 0.02f, 0.03f};
    float ReflectFar = 0.9f;     // share of the reflection at the far shore
    float ReflectNear = 0.55f;   // and at the bottom of the picture
    float Darken = 0.82f;        // the reflection is a little darker than its source
    TRgb Tint{1.f, 1.f, 1.f};    // colour of the water the light passes through
    float Ripple = 2.5f;         // pixels of sideways smear of the reflection at the bottom
    float RippleScale = 1.f;     // size of the ripples
    float Smear = 3.f;           // pixels of vertical blur of the reflection at the bottom
    float Sparkle = 0.f;         // strength of the sky's light on ripple crests
    TRgb SparkleColor{1.f, 1.f, 1.f};
    float GlitterX = -1.f;       // column of the sun's glitter path (negative: none)
    float GlitterWidth = 40.f;
    float Glitter = 0.f;
    TRgb GlitterColor{1.f, 0.8f, 0.5f};
};

// Paints water in the rows from TopY down to the bottom where inside(x, y)
// holds (all of them when inside is empty), sampling the reflection from the
// picture above TopY, and marks those pixels as region in the map.
void PaintLake(TArtImage& img, TRegionMap& regions, uint8_t region, const TLakeStyle& style,
               const std::function<bool(int, int)>& inside = {});

// Removes region pixels that lie within margin pixels of a pixel that is
// not in the region (so that the shore's soft edge stays out of the water).
void ErodeRegion(TRegionMap& regions, uint8_t region, int margin);

// Takes out of the regions every pixel that something was painted over
// since the water was: pixels whose colour differs from the snapshot taken
// right after the water was painted. (The animation would otherwise move
// them with the water, or paint the reflection over them.)
void ClearRegionWherePaintedOver(TRegionMap& regions, const TArtImage& water, const TArtImage& now);

// Clears the region map under a curve: every pixel at or below top(x) - margin
// in columns x0..x1-1 (land painted over water).
void ClearRegionBelow(TRegionMap& regions, int x0, int x1, const std::function<float(int)>& top, float margin = 0.f);
