// The small project with moving water that the end-to-end run and the
// studio's export tests use: a textured picture whose lower half is water
// region 1, with vertical and horizontal waves.
#pragma once

#include "uOVProject.h"

inline void FillWaterScene(TProject& p, int w, int h) {
    p.Picture.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.Picture.SetPixel(x, y, Color32(uint8_t(x * 3), uint8_t(y * 5), uint8_t(((x / 8 + y / 8) % 2) * 180 + 40)));
    p.Mask.SetSize(w, h);
    for (int y = h / 2; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Mask.SetPixel(x, y, RegionColors[0]);
    TWaveParam& wave = p.WaveParams[0];
    wave.Amplitude = 6;
    wave.Frequency = 8;
    wave.Speed = 60;
    wave.Horizontal = 1;
    wave.Vertical = 1;
    wave.Ripple = 360;
}
