// The colour table of one frame of an animated GIF that the studio writes:
// the 20 colours of the Windows default system palette always come first
// (indexes 0 to 19), then up to 236 colours chosen from the frame.
#pragma once

#include "TBitmap32.h"

#include <array>

inline constexpr int kGifSystemColorCount = 20;
inline constexpr int kGifChosenColorCount = 256 - kGifSystemColorCount;

// The default palette's first ten and last ten entries, opaque.
inline constexpr std::array<TColor32, kGifSystemColorCount> kGifSystemColors = {
    Color32(0x00, 0x00, 0x00), Color32(0x80, 0x00, 0x00), Color32(0x00, 0x80, 0x00), Color32(0x80, 0x80, 0x00),
    Color32(0x00, 0x00, 0x80), Color32(0x80, 0x00, 0x80), Color32(0x00, 0x80, 0x80), Color32(0xC0, 0xC0, 0xC0),
    Color32(0xC0, 0xDC, 0xC0), Color32(0xA6, 0xCA, 0xF0), Color32(0xFF, 0xFB, 0xF0), Color32(0xA0, 0xA0, 0xA4),
    Color32(0x80, 0x80, 0x80), Color32(0xFF, 0x00, 0x00), Color32(0x00, 0xFF, 0x00), Color32(0xFF, 0xFF, 0x00),
    Color32(0x00, 0x00, 0xFF), Color32(0xFF, 0x00, 0xFF), Color32(0x00, 0xFF, 0xFF), Color32(0xFF, 0xFF, 0xFF),
};

struct TGifPalette {
    std::array<TColor32, 256> Colors{};  // opaque colours; Count of them are used
    int Count = 0;
};
