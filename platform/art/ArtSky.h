// Skies: a vertical gradient from zenith to horizon, the sun with its glow
// and the warm band it lights along the horizon, and a layer of clouds seen
// in perspective (flatter and hazier towards the horizon) and lit from the
// sun's side.
#pragma once

#include "ArtImage.h"

#include <cstdint>

struct TSkyStyle {
    uint64_t Seed = 1;
    float HorizonY = 0.f;     // row of the horizon; the gradient ends there
    TRgb Zenith, Horizon;     // linear colours
    float GradientPower = 1.6f;
    // Sun: position in pixels (may lie outside the picture), disc radius in
    // pixels (0 for no disc), colour and glow.
    float SunX = 0.f, SunY = 0.f, SunRadius = 0.f;
    TRgb SunColor{1.f, 0.9f, 0.7f};
    float Glow = 0.f;         // strength of the halo
    float GlowSize = 0.18f;   // halo size as a fraction of the height
    float HorizonGlow = 0.f;  // warm band along the horizon, near the sun
    // Clouds: cover 0..1, feature size, the colours of their lit and shaded
    // sides, opacity, and how far above the horizon they fade out.
    float CloudCover = 0.f;
    float CloudScale = 1.f;
    float CloudStretch = 2.5f;  // flattened horizontally by this factor
    TRgb CloudLit{1.f, 1.f, 1.f}, CloudShade{0.5f, 0.5f, 0.55f};
    float CloudOpacity = 0.9f;
    float CloudSoftness = 0.25f;
    float CloudTop = 0.f;     // row above which no clouds are drawn (0: everywhere)
};

// Paints the whole picture with the sky (the rows under the horizon carry
// the horizon colour and are meant to be covered).
void PaintSky(TArtImage& img, const TSkyStyle& style);
