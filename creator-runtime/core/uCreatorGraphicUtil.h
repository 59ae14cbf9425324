// The picture routines only the creator and its screensavers use: a colour
// blend for drawing the thumbnail grid, the smooth resize of every preview
// and thumbnail, greying a picture, writing a resized JPEG (the still
// preview of a built screensaver) and the stretch of one bitmap into
// another. None keeps state.
#pragma once

#include "SystemColors.h"
#include "TBitmap32.h"

#include <cstdint>
#include <string>

// One channel of BlendColor before clamping:
// 255 - ((255 - a) x p + (255 - b) x 100) div 100.
int64_t BlendChannel(int a, int b, int32_t p);
// c2 darkened by p percent of c1's darkness, each channel clamped to
// 0..255; system colours are resolved first. BlendColor(clBlack, clWhite,
// 20) is RGB(204, 204, 204).
TColor BlendColor(TColor c1, TColor c2, int32_t p);

// The whole source resized smoothly onto the whole destination at its
// present size (aspect ratio not kept). Nothing happens when either is
// empty.
void SmoothResize(const TBitmap32& source, TBitmap32& destination);

// Turns the bitmap grey in place: each pixel's red, green and blue become
// their mean (r + g + b) div 3; the fourth byte stays.
void DesaturateBitmap(TBitmap32& bitmap);

inline constexpr int kResizedJpegQuality = 80;
// Loads the picture file (JPEG, BMP or GIF, by content), resizes it
// smoothly to width x height and writes it as a baseline JPEG of quality 80
// to target (through a temporary file: nothing is written on failure).
// Raises the picture reader's error for a missing or unreadable source,
// EInOutError for an unwritable target, EOrvaneError for a size that is not
// positive or beyond the picture limit.
void SaveResizedJpeg(const std::string& source, const std::string& target, int width, int height);

// The whole source stretched over the whole destination at its present
// size, interpolating (the fast draft stretch of the slideshow's still
// frames). Nothing happens when either is empty.
void StretchBitmap32(const TBitmap32& source, TBitmap32& destination);
