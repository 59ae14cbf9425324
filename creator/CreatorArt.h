// The creator's own small pictures, drawn by code: the program's logo, and
// the installer builder's previews (a desktop, and the setup wizard with its
// large or its small picture marked).
#pragma once

#include <QImage>

// The logo: a framed picture of a lake under a sun with ripples on the
// water, size x size pixels, on a transparent background.
QImage CreatorLogo(int size);

// A desktop seen from afar: wallpaper, a few icons and a task bar.
QImage DesktopPicture(int width, int height);

// The setup wizard as the installer shows it. Welcome page: the large
// picture fills its left side. Inner page: the small picture sits at the
// right of its white header band. The marked picture is drawn in colour,
// the rest of the window in plain greys.
enum class TWizardPage { Welcome, Inner };
QImage WizardPicture(TWizardPage page, int width, int height);
