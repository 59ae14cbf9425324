// The navigator's arithmetic, without widgets: where the small picture sits
// in its frame, which part of it the worksheet's view covers, and where a
// dragged area rectangle scrolls the worksheet to. Every function does
// nothing (returns false) for an empty picture or navigator image.
#pragma once

struct TNavRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// The worksheet's view: picture size, scroll point (picture pixels), zoom
// in percent and the view's size (screen pixels).
struct TNavView {
    int PicW = 0, PicH = 0;
    int ScrollX = 0, ScrollY = 0;
    int Zoom = 100;
    int ViewW = 0, ViewH = 0;
};

// The image panel inside the frame shape: a picture wider than 4:3 takes
// the frame's width less 2 and is centred vertically; any other takes the
// frame's height less 2 and is centred horizontally.
bool PlaceNavigatorImage(int picW, int picH, const TNavRect& frame, TNavRect& panel);

// The area rectangle over a navigator image of navW x navH. A zoomed
// picture smaller than the view in one direction covers the whole image in
// that direction (one pixel more, so that the rectangle's edge shows).
bool NavigatorArea(int navW, int navH, const TNavView& view, TNavRect& area);

// Where the area rectangle of areaW x areaH goes when moved to (x, y): kept
// inside the image; scrollX and scrollY are the picture point the worksheet
// scrolls to.
struct TNavMove {
    int X = 0, Y = 0;
    int ScrollX = 0, ScrollY = 0;
};
bool MoveNavigatorArea(int x, int y, int navW, int navH, int areaW, int areaH, int picW, int picH, TNavMove& move);
