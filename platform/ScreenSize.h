// A size in pixels of the area a picture is shown on (a screen, a window's
// client area, a preview box).
#pragma once

struct TScreenSize {
    int Width = 0;
    int Height = 0;
};
