// What the screen tells the creator's picture code: its colour depth, and
// the system colours (the highlight, the button face ...) that designed
// windows and the thumbnail grid blend with, taken from the application's
// palette.
#pragma once

class QScreen;

// Bits per pixel of the screen (the primary one when none is given); 16
// when there is no screen.
int GetScreenColorDepth(const QScreen* screen = nullptr);

// Resolves system colours from the application's palette as it is now
// (SetSystemColorFunction, SystemColors.h). Call it after the application
// object exists, and again when the palette changes; colours the palette
// has no role for keep the classic desktop's values.
void InstallSystemColors();
