// Window set-up shared by the full-screen playing windows: frameless, above
// other windows, covering the screen, with a blank cursor and mouse tracking
// so that every pointer move reaches the close rule.
#pragma once

#include "ScreenSize.h"

class QWidget;

void MakeSaverFullScreen(QWidget* window);
// A playing window's own set-up at creation: black, taking the keys, kept
// (not deleted) when it closes, and captioned with the program's title (what
// task switchers show of it; without a caption the window system would show
// the executable's file name).
void PrepareSaverWindow(QWidget* window);
// Restores the normal cursor (closing windows call it).
void RestoreCursor(QWidget* window);
// Size of the screen the window is on (the primary screen before it shows).
TScreenSize ScreenSizeOf(const QWidget* window);
