/*
 * Converts between picture, navigator and screen pixels by plain proportion and keeps no state.
 * NavigatorArea turns the worksheet's view into a rectangle on the small picture, and
 * MoveNavigatorArea turns a dragged rectangle back into a scroll point. When a function returns
 * false, its output parameter keeps its old values.
 */
#include "uNavigatorArea.h"

#include "Rounding.h"

#include <algorithm>
#include <cstdint>

bool PlaceNavigatorImage(int picW, int picH, const TNavRect& frame, TNavRect& panel) {
    if (picW <= 0 || picH <= 0 || frame.Width <= 2 || frame.Height <= 2) return false;
    const double ratio = double(picW) / double(picH);
    // Whole-number test: at height 300 the limit is 400, so 400 x 300 is not wide and 401 x 300
    // is.
    if (int64_t(picW) > int64_t(picH) * 4 / 3) {
        panel.Width = frame.Width - 2;
        panel.Height = std::max(1, Round32Sat(panel.Width / ratio));
        panel.Left = 3;
        panel.Top = frame.Top + (frame.Height - panel.Height) / 2;
    } else {
        panel.Height = frame.Height - 2;
        panel.Width = std::max(1, Round32Sat(panel.Height * ratio));
        panel.Left = (frame.Width - panel.Width) / 2 + 3;
        panel.Top = frame.Top;
    }
    return true;
}

bool NavigatorArea(int navW, int navH, const TNavView& view, TNavRect& area) {
    if (navW <= 0 || navH <= 0 || view.PicW <= 0 || view.PicH <= 0) return false;
    const int zoomedW = Round32Sat(double(view.Zoom) * view.PicW / 100.0);
    const int zoomedH = Round32Sat(double(view.Zoom) * view.PicH / 100.0);
    // A view of 500 on a zoomed width of 1000 covers half of a 200 pixel image: 100 + 1 = 101.
    // Testing for 0 first keeps the divisor positive.
    area.Width = zoomedW <= 0 || zoomedW < view.ViewW ? navW + 1 : Round32Sat(double(view.ViewW) * navW / zoomedW) + 1;
    area.Height = zoomedH <= 0 || zoomedH < view.ViewH ? navH + 1 : Round32Sat(double(view.ViewH) * navH / zoomedH) + 1;
    area.Left = Round32Sat(double(view.ScrollX) * navW / view.PicW);
    area.Top = Round32Sat(double(view.ScrollY) * navH / view.PicH);
    return true;
}

bool MoveNavigatorArea(int x, int y, int navW, int navH, int areaW, int areaH, int picW, int picH, TNavMove& move) {
    if (navW <= 0 || navH <= 0 || picW <= 0 || picH <= 0) return false;
    // The outer max wins, so a rectangle of navW + 1 stays at 0; one of 101 in 200 stops at 100.
    move.X = std::max(std::min(x, navW - areaW + 1), 0);
    move.Y = std::max(std::min(y, navH - areaH + 1), 0);
    move.ScrollX = Round32Sat(double(move.X) * picW / navW);
    move.ScrollY = Round32Sat(double(move.Y) * picH / navH);
    return true;
}
