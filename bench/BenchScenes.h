// The benchmark scenes shared by the frame benchmarks:
//   calm:  one region over the lower half, vertical waves;
//   heavy: four regions covering the picture, vertical and horizontal waves,
//          perspective, distortion 10, reflection;
//   heavy + snow (1000 flakes), heavy + rain (1000 drops);
//   lake:  a calm lake over the lower 45% with a ragged shore, both wave
//          directions, perspective, reflection and distortion 3: the sample
//          "sunsetlake" as it plays stretched to 3840 x 2160, where its
//          distortion becomes real per-column shifts.
#pragma once

#include "uOVProject.h"

#include <algorithm>

enum class TBenchScene { Calm, Heavy, HeavySnow, HeavyRain, Lake };

inline void FillBenchRect(TBitmap32& b, int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = y0; y < y1; ++y) std::fill(b.ScanLine(y) + x0, b.ScanLine(y) + x1, c);
}

// Fills the project's picture, mask, waves and weather with the scene at w x h.
inline void FillBenchScene(TProject& p, TBenchScene scene, int w, int h) {
    p.Picture.SetSize(w, h);
    for (int y = 0; y < h; ++y) {
        TColor32* row = p.Picture.ScanLine(y);
        for (int x = 0; x < w; ++x) row[x] = Color32(uint8_t(x), uint8_t(y), uint8_t(x ^ y));
    }
    p.Mask.SetSize(w, h);
    TWaveParam wave;
    wave.Amplitude = 8;
    wave.Frequency = 20;
    wave.Speed = 10;
    wave.Direction = 1;
    wave.Vertical = 1;
    wave.Ripple = 360;
    if (scene == TBenchScene::Lake) {
        // The shore line wanders by a few rows from column to column.
        const int top = h * 55 / 100;
        for (int x = 0; x < w; ++x)
            for (int y = top + int((uint32_t(x) * 2654435761u >> 28) % 6); y < h; ++y)
                p.Mask.SetPixel(x, y, RegionColors[0]);
        wave.Amplitude = 19;
        wave.Frequency = 42;
        wave.Speed = 6;
        wave.Horizontal = 1;
        wave.Perspective = 1;
        wave.Distortion = 3;
        wave.Reflection = 1;
        p.WaveParams[0] = wave;
        return;
    }
    if (scene == TBenchScene::Calm) {
        FillBenchRect(p.Mask, 0, h / 2, w, h, RegionColors[0]);
        p.WaveParams[0] = wave;
        return;
    }
    FillBenchRect(p.Mask, 0, 0, w / 2, h / 2, RegionColors[0]);
    FillBenchRect(p.Mask, w / 2, 0, w, h / 2, RegionColors[1]);
    FillBenchRect(p.Mask, 0, h / 2, w / 2, h, RegionColors[2]);
    FillBenchRect(p.Mask, w / 2, h / 2, w, h, RegionColors[3]);
    wave.Horizontal = 1;
    wave.Perspective = 1;
    wave.Distortion = 10;
    wave.Reflection = 1;
    for (TWaveParam& r : p.WaveParams) r = wave;
    if (scene == TBenchScene::HeavySnow) p.WeatherParam = {1, 1000, 10, 0, 0, 9};
    if (scene == TBenchScene::HeavyRain) p.WeatherParam = {2, 1000, 10, 70, 10, 6};
}
