// The player's settings window. Until it is built, "/C" opens a plain window
// that says so.
#pragma once

// Shows the settings window as the program's main window and runs the
// application until it closes. The application object must exist.
int RunSettingsWindow();
