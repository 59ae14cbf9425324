// The scene painter: landscape pictures that look like photographs, made
// entirely by code, each with the region mask that marks its water for the
// animation engine. The sample projects are built from these scenes, and the
// programs use the small lake landscape for their still previews.
#pragma once

#include "ArtImage.h"
#include "TBitmap32.h"

#include <array>

enum class TSampleScene {
    SunsetLake,
    CascadingWaterfall,
    WhiteSandyBeach,
    SnowyMountainLake,
    WaterfallPond,
    WinterLake,
    TranquilGarden,
};

inline constexpr std::array<TSampleScene, 7> AllSampleScenes = {
    TSampleScene::SunsetLake,      TSampleScene::CascadingWaterfall, TSampleScene::WhiteSandyBeach,
    TSampleScene::SnowyMountainLake, TSampleScene::WaterfallPond,    TSampleScene::WinterLake,
    TSampleScene::TranquilGarden,
};

// Paints the scene at the given size (the same picture, scaled, at every
// size; the same pixels on every call). picture gets opaque pixels (fourth
// byte 0xFF); mask gets the picture's size, the palette entry of each water
// region's pixels and 0 everywhere else.
void PaintScene(TSampleScene scene, int width, int height, TBitmap32& picture, TBitmap32& mask,
                const TRegionPalette& regionColors);
// The picture alone.
void PaintScene(TSampleScene scene, int width, int height, TBitmap32& picture);

// A small landscape with a lake, for still previews and banners.
void RenderLakePreview(TBitmap32& out, int width, int height);
