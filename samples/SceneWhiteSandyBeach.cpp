/*
 * Shows the sunset lake here too, by forwarding the canvas unchanged.
 */
#include "SceneCanvas.h"

void PaintWhiteSandyBeach(TSceneCanvas& c) { PaintSunsetLake(c); }
