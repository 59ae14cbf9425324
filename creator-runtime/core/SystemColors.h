// Colours as designed-window files and the creator's drawing code give
// them: TColor values, 0x00BBGGRR for a plain RGB colour (red in the low
// byte), or a system colour (the highlight, the button face ...) written as
// 0xFF000000 plus the system colour's index. A system colour becomes an RGB
// value through a function that the GUI layer installs (from its style's
// palette); until then a fixed table of the classic desktop colours serves.
#pragma once

#include "TBitmap32.h"

#include <cstdint>

using TColor = int32_t;

constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b) {
    return TColor(uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16);
}
constexpr uint8_t GetRValue(TColor c) { return uint8_t(uint32_t(c)); }
constexpr uint8_t GetGValue(TColor c) { return uint8_t(uint32_t(c) >> 8); }
constexpr uint8_t GetBValue(TColor c) { return uint8_t(uint32_t(c) >> 16); }

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
// System colours by index.
inline constexpr TColor clSystemColor = TColor(0xFF000000u);
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnText = clSystemColor | 18;

// The RGB value (TColor layout) of system colour index, 0 .. 30.
using TSystemColorFunction = TColor (*)(int index);
// Installs the function that resolves system colours; nullptr restores the
// fixed table. Call it once at start, before drawing.
void SetSystemColorFunction(TSystemColorFunction function);
// The fixed table's value for an index (black outside it).
TColor DefaultSystemColor(int index);

// A plain RGB value: system colours resolved, the top byte of a plain
// colour dropped.
TColor ColorToRGB(TColor color);
// The pixel value of a colour for a TBitmap32 (fourth byte 0xFF).
TColor32 ColorToColor32(TColor color);
