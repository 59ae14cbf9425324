// Landscapes seen in perspective: a height field (mountains, hills, shores;
// water wherever the height is at or below 0) rendered column by column
// from the front to the back, lit by the sun with cast shadows and the sky's
// light, coloured by height and slope (forest, grass, rock, snow) and veiled
// by the haze of distance. The depth of every pixel is kept so that trees
// drawn later hide behind nearer ground.
#pragma once

#include "ArtImage.h"

#include <cstdint>
#include <functional>
#include <vector>

struct TTerrainStyle {
    float HorizonY = 0.f;        // screen row of eye level
    float CameraHeight = 10.f;   // world units above the water
    float Focal = 900.f;         // pixels per unit of slope: screen distance of the picture plane
    float ZNear = 5.f, ZFar = 10000.f;
    // Height at world (X, Z); footprint is the world size of one pixel
    // there, so that the function can leave out detail too fine to see.
    std::function<float(float x, float z, float footprint)> Height;
    // Level of the water surface at world (X, Z); empty: 0 everywhere.
    // Ground at or below it is water.
    std::function<float(float x, float z)> WaterLevel;

    TRgb Rock{0.2f, 0.19f, 0.17f}, RockDark{0.06f, 0.06f, 0.07f};
    TRgb Snow{0.85f, 0.87f, 0.9f};
    TRgb Grass{0.08f, 0.11f, 0.03f};
    TRgb Forest{0.02f, 0.045f, 0.02f};
    TRgb Shore{0.12f, 0.1f, 0.07f};   // bare ground near the water
    float SnowLine = 1e9f;        // world height where snow starts
    float SnowFade = 150.f;       // over this height
    float TreeLine = 0.f;         // forest grows below this height on gentle slopes
    float ForestFrom = 0.f;       // and above this one
    float ShoreBand = 0.6f;       // ground lower than this above the water is bare shore
    float GrassNearZ = 0.f;       // nearer than this the vegetation is grass, not forest
    float MaxForestSlope = 0.75f; // steeper than this (1 - normal.y) is rock
    float TextureScale = 1.f;

    TRgb SunColor{1.f, 0.95f, 0.85f};
    TRgb SkyLight{0.25f, 0.32f, 0.45f};
    float SunDirX = -0.5f, SunDirY = 0.5f, SunDirZ = -0.3f;  // towards the sun
    bool Shadows = true;
    float ShadowFromZ = 200.f;    // nearer ground casts and receives no shadow (it is covered anyway)
    int ShadowSteps = 10;         // steps of the march towards the sun
    float StepFactor = 0.01f;     // march step as a fraction of the distance
    TRgb Haze{0.6f, 0.7f, 0.8f};
    float HazeDistance = 6000.f;  // distance at which the haze covers 63 %
    float HazeMax = 0.92f;
    uint64_t Seed = 1;
};

struct TTerrainResult {
    std::vector<uint8_t> Water;   // 1 where the front surface is water, per pixel
    std::vector<float> WaterX, WaterZ;  // world position of the water seen at each water pixel
    std::vector<float> Depth;     // world distance of the front surface, 1e30 for sky
    float WaterTop = 1e9f;        // topmost row of water
};

// Paints the land over what the picture holds (the sky), leaves the water
// pixels untouched and reports them.
TTerrainResult PaintTerrain(TArtImage& img, const TTerrainStyle& style);

// Ground height under a world point, and the screen row of a world point.
float TerrainScreenY(const TTerrainStyle& style, float height, float z);
