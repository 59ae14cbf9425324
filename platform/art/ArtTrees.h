// Trees: conifers built from ragged tiers of branches, broad-leaved trees
// with clumped crowns lit from one side, and whole tree lines of conifers
// along a curve, fading into the haze with distance.
#pragma once

#include "ArtImage.h"
#include "ArtNoise.h"

#include <cstdint>
#include <functional>

// How a tree is lit and how far away it stands.
struct TTreeLook {
    TRgb Dark{0.01f, 0.025f, 0.015f};  // shaded side
    TRgb Lit{0.05f, 0.09f, 0.04f};     // lit side
    float LightX = -0.6f;              // light from the left (negative) or right
    TRgb Haze;
    float HazeAmount = 0.f;            // 0..1
    TRgb RimLight{0.f, 0.f, 0.f};      // back light caught by the outline (sunsets)
    float Snow = 0.f;                  // 0..1: snow lying on the branches
    TRgb SnowColor{0.8f, 0.82f, 0.86f};
};

// A conifer standing at (x, baseY), height and width in pixels.
void PaintConifer(TArtImage& img, const TNoise& noise, float x, float baseY, float height, float width, const TTreeLook& look,
                  int id);

// A broad-leaved tree: trunk from (x, baseY) up, crown of radius crownR
// centred crownR * 0.8 above the trunk's top (height is the whole tree).
void PaintLeafTree(TArtImage& img, const TNoise& noise, float x, float baseY, float height, float crownR, const TTreeLook& look,
                   TRgb trunk, int id);

// A round shrub or hedge clump of radius r sitting on (x, baseY).
void PaintShrub(TArtImage& img, const TNoise& noise, float x, float baseY, float rx, float ry, const TTreeLook& look, int id);

// A palm: a curved, ringed trunk from (x0, y0) to its crown at (x1, y1)
// (leaning by bend pixels sideways at its middle), and a crown of arching,
// drooping fronds of length frond pixels.
void PaintPalm(TArtImage& img, float x0, float y0, float x1, float y1, float bend, float frond,
               const TTreeLook& look, TRgb trunk, int id);

struct TTreeLineStyle {
    uint64_t Seed = 1;
    int X0 = 0, X1 = 0;                     // columns the line spans
    std::function<float(float)> Base;       // the row the trees stand on, per column
    float Height = 40.f;                    // typical tree height, pixels
    float HeightJitter = 0.45f;             // 0..1 spread of heights
    float Spacing = 0.45f;                  // distance between trees as a fraction of their width
    float WidthRatio = 0.32f;               // width / height
    float Density = 1.f;                    // 0..1: probability that a tree stands at a place
    float LeafyShare = 0.f;                 // 0..1: share of round-crowned trees among the conifers
    float Clumping = 0.5f;                  // 0..1: how much heights gather into groves and gaps
    int Rows = 3;                           // rows of trees, back to front
    TTreeLook Look;
    float FillBelow = 0.f;                  // pixels of dark undergrowth painted under the line
};

void PaintTreeLine(TArtImage& img, const TTreeLineStyle& style);
