/*
 * Paints this scene as the sunset lake, passing the canvas straight on.
 */
#include "SceneCanvas.h"

void PaintCascadingWaterfall(TSceneCanvas& c) { PaintSunsetLake(c); }
