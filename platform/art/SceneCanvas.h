// What a scene paints into: the linear-light picture, the water regions and
// the finishing that turns the picture into a photograph. Each scene file
// fills one of these.
#pragma once

#include "ArtImage.h"

struct TSceneCanvas {
    TSceneCanvas(int width, int height) : Image(width, height), Regions(width, height), W(float(width)), H(float(height)) {}
    TArtImage Image;
    TRegionMap Regions;
    TFinish Finish;
    float W, H;  // the size as real numbers, for placing things by fraction
};

void PaintSunsetLake(TSceneCanvas& c);
void PaintCascadingWaterfall(TSceneCanvas& c);
void PaintWhiteSandyBeach(TSceneCanvas& c);
void PaintSnowyMountainLake(TSceneCanvas& c);
void PaintWaterfallPond(TSceneCanvas& c);
void PaintWinterLake(TSceneCanvas& c);
void PaintTranquilGarden(TSceneCanvas& c);
