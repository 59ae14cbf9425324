/*
 * Paints a chosen scene onto a canvas, then turns that canvas into the finished picture and its
 * region mask. The scene painter has to run first, because it fills the image, the regions and the
 * finish settings that are read afterwards. The lake preview takes the same path and drops the
 * mask.
 */
#include "SceneArt.h"

#include "SceneCanvas.h"

#include <algorithm>

void PaintScene(TSampleScene scene, int width, int height, TBitmap32& picture, TBitmap32& mask) {
    // Sizes below 8, zero and negative ones included, become 8, so a 1 by 1 preview is painted at
    // 8 by 8.
    TSceneCanvas c(std::max(width, 8), std::max(height, 8));
    switch (scene) {
        case TSampleScene::SunsetLake: PaintSunsetLake(c); break;
        case TSampleScene::CascadingWaterfall: PaintCascadingWaterfall(c); break;
        case TSampleScene::WhiteSandyBeach: PaintWhiteSandyBeach(c); break;
        case TSampleScene::SnowyMountainLake: PaintSnowyMountainLake(c); break;
        case TSampleScene::WaterfallPond: PaintWaterfallPond(c); break;
        case TSampleScene::WinterLake: PaintWinterLake(c); break;
        case TSampleScene::TranquilGarden: PaintTranquilGarden(c); break;
    }
    FinishPicture(c.Image, c.Finish, picture);
    RegionMapToMask(c.Regions, mask);
}

void RenderLakePreview(TBitmap32& out, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Painted at twice the size and scaled down smoothly: small pictures
    // keep their fine detail without stair steps.
    TBitmap32 big, mask;
    PaintScene(TSampleScene::SunsetLake, width * 2, height * 2, big, mask);
    out.SetSize(width, height);
    big.StretchSmoothTo(out, out.BoundsRect());
    for (int y = 0; y < height; ++y) {
        TColor32* row = out.ScanLine(y);
        // Forces alpha to 255, so the preview is opaque whatever the scaling left there.
        for (int x = 0; x < width; ++x) row[x] |= 0xFF000000u;
    }
}
