/*
 * Steps a zoom value and clamps it; at exactly 100 it goes up to 200 but down to 75.
 */
#include "uZoomSteps.h"

int ZoomInStep(int zoom) {
    const int next = zoom < 100 ? zoom + 25 : zoom + 100;
    return next > MaxZoomPercent ? MaxZoomPercent : next;
}

int ZoomOutStep(int zoom) {
    const int next = zoom <= 100 ? zoom - 25 : zoom - 100;
    return next < MinZoomPercent ? MinZoomPercent : next;
}
