// Trees standing in a perspective landscape: scattered over a box of the
// ground, sized by their distance, hazed like the ground behind them and
// hidden behind nearer ground.
#pragma once

#include "ArtTerrain3D.h"
#include "ArtTrees.h"

#include <cstdint>
#include <functional>

struct TForestStyle {
    uint64_t Seed = 1;
    float X0 = 0, X1 = 0, Z0 = 0, Z1 = 0;  // world box to scatter in
    int Count = 500;
    float TreeHeight = 20.f;               // world units
    float HeightJitter = 0.5f;
    float WidthRatio = 0.3f;
    float MinGround = 0.5f, MaxGround = 1e9f;  // ground heights where trees grow
    float MaxSlope = 0.6f;                 // steeper ground stays bare
    float LeafyShare = 0.f;
    float MinPixels = 2.f;                 // smaller trees are left to the ground's texture
    std::function<float(float, float)> Density;  // 0..1 at world (X, Z); empty: everywhere
    TTreeLook Look;
};

// Paints the trees far to near. The picture must carry the terrain's depth
// plane (TArtImage::SetDepthPlane); the draw depth is left at 0 afterwards.
void PaintForest(TArtImage& img, const TTerrainStyle& terrain, const TForestStyle& style);

// One tree standing on the ground at world (x, z); sizes in world units.
void PaintTreeOnGround(TArtImage& img, const TTerrainStyle& terrain, float x, float z, float height, float width,
                       const TTreeLook& look, int id, bool leafy = false);

struct TTuftStyle {
    uint64_t Seed = 1;
    float X0 = 0, X1 = 0, Z0 = 0, Z1 = 0;  // world box
    int Count = 500;
    float Height = 0.4f;                   // world units
    float MinGround = 0.3f, MaxGround = 1e9f;
    TRgb Dark, Lit;
};

// Tufts of grass blades scattered over the ground, sized by distance.
void PaintTufts(TArtImage& img, const TTerrainStyle& terrain, const TTuftStyle& style);
