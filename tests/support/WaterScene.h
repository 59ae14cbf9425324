// The small project with moving water that the end-to-end run and the
// studio's export tests use: a textured picture whose lower half is water
// region 1, with vertical and horizontal waves.
#pragma once

#include "uOVProject.h"

// A textured picture: every pixel differs from its neighbours.
inline void PaintTexturedPicture(TBitmap32& picture, int w, int h) {
    picture.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture.SetPixel(x, y, Color32(uint8_t(x * 3), uint8_t(y * 5), uint8_t(((x / 8 + y / 8) % 2) * 180 + 40)));
}

// Vertical and horizontal waves that visibly move.
inline void SetMovingWaves(TWaveParam& wave) {
    wave.Amplitude = 6;
    wave.Frequency = 8;
    wave.Speed = 60;
    wave.Horizontal = 1;
    wave.Vertical = 1;
    wave.Ripple = 360;
}

inline void FillWaterScene(TProject& p, int w, int h) {
    PaintTexturedPicture(p.Picture, w, h);
    p.Mask.SetSize(w, h);
    for (int y = h / 2; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Mask.SetPixel(x, y, RegionColors[0]);
    SetMovingWaves(p.WaveParams[0]);
}
