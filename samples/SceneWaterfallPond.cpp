/*
 * Lets PaintSunsetLake fill the canvas, so this scene shows that lake.
 */
#include "SceneCanvas.h"

void PaintWaterfallPond(TSceneCanvas& c) { PaintSunsetLake(c); }
