/*
 * Turns a choice of scene into finished bitmaps. A scene painter fills one canvas with colour,
 * water regions and finishing settings; picture and mask are then made from it separately, so the
 * mask does not depend on the finished colours. The preview takes the picture-only path and
 * shrinks the result.
 */
#include "SceneArt.h"

#include "SceneCanvas.h"

#include <algorithm>

namespace {

void PaintCanvas(TSampleScene scene, TSceneCanvas& c) {
    // There is no default: a scene without a case here leaves its canvas unpainted.
    switch (scene) {
        case TSampleScene::SunsetLake: PaintSunsetLake(c); break;
        case TSampleScene::CascadingWaterfall: PaintCascadingWaterfall(c); break;
        case TSampleScene::WhiteSandyBeach: PaintWhiteSandyBeach(c); break;
        case TSampleScene::SnowyMountainLake: PaintSnowyMountainLake(c); break;
        case TSampleScene::WaterfallPond: PaintWaterfallPond(c); break;
        case TSampleScene::WinterLake: PaintWinterLake(c); break;
        case TSampleScene::TranquilGarden: PaintTranquilGarden(c); break;
    }
}

}  // namespace

void PaintScene(TSampleScene scene, int width, int height, TBitmap32& picture, TBitmap32& mask,
                const TRegionPalette& regionColors) {
    // A request for 5 by 20 pixels is painted on a canvas of 8 by 20.
    TSceneCanvas c(std::max(width, 8), std::max(height, 8));
    PaintCanvas(scene, c);
    FinishPicture(c.Image, c.Finish, picture);
    RegionMapToMask(c.Regions, regionColors, mask);
}

void PaintScene(TSampleScene scene, int width, int height, TBitmap32& picture) {
    TSceneCanvas c(std::max(width, 8), std::max(height, 8));
    PaintCanvas(scene, c);
    FinishPicture(c.Image, c.Finish, picture);
}

void RenderLakePreview(TBitmap32& out, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Painted at twice the size and scaled down smoothly: small pictures
    // keep their fine detail without stair steps.
    TBitmap32 big;
    // A 1 by 1 preview asks for 2 by 2 and gets the 8 by 8 minimum canvas.
    PaintScene(TSampleScene::SunsetLake, width * 2, height * 2, big);
    out.SetSize(width, height);
    big.StretchSmoothTo(out, out.BoundsRect());
    for (int y = 0; y < height; ++y) {
        TColor32* row = out.ScanLine(y);
        // Sets the fourth byte to 0xFF whatever the scaling left there, and keeps the colour bits.
        for (int x = 0; x < width; ++x) row[x] |= 0xFF000000u;
    }
}
