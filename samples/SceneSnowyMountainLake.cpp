/*
 * Hands the canvas to PaintSunsetLake, which does all the painting here.
 */
#include "SceneCanvas.h"

void PaintSnowyMountainLake(TSceneCanvas& c) { PaintSunsetLake(c); }
