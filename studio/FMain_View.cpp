// Zoom: the View menu's steps (25, 50, 75, 100, 200, 300, 400 %) and actual
// size, applied to the worksheet.
#include "FMain.h"

#include "FWorkSheet.h"
#include "uZoomSteps.h"

void TfmStudio::btnZoomInClick() {
    Zoom = ZoomInStep(Zoom);
    fmWorksheet->SetZoom(Zoom);
}

void TfmStudio::btnZoomOutClick() {
    Zoom = ZoomOutStep(Zoom);
    fmWorksheet->SetZoom(Zoom);
}

void TfmStudio::btnZoomSizeClick() {
    Zoom = 100;
    fmWorksheet->SetZoom(Zoom);
}
