// The worksheet's zoom steps (25, 50, 75, 100, 200, 300, 400 percent) as the
// main window's Zoom In and Zoom Out commands take them.
#pragma once

constexpr int MinZoomPercent = 25;
constexpr int MaxZoomPercent = 400;

// Up by 25 below 100 %, by 100 from 100 % on; at most 400 %.
int ZoomInStep(int zoom);
// Down by 25 up to 100 %, by 100 above; at least 25 %.
int ZoomOutStep(int zoom);
