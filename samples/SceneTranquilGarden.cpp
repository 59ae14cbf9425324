#include "SceneCanvas.h"

void PaintTranquilGarden(TSceneCanvas& c) { PaintSunsetLake(c); }
