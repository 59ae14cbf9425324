/*
 * Forwards its canvas to PaintSunsetLake and adds nothing of its own.
 */
#include "SceneCanvas.h"

void PaintWinterLake(TSceneCanvas& c) { PaintSunsetLake(c); }
