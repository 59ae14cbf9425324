#include "FloodFill.h"

#include <algorithm>
#include <vector>

TRect FloodFill(TBitmap32& bitmap, int x, int y, TColor32 color) {
    TRect changed{};
    if (x < 0 || y < 0 || x >= bitmap.Width() || y >= bitmap.Height()) return changed;
    const TColor32 target = bitmap.Pixel(x, y);
    if (target == color) return changed;
    const int W = bitmap.Width(), H = bitmap.Height();

    // A span of row Y (Left..Right inclusive) was filled; the rows Y + Dy
    // still have to be looked at under it.
    struct TSpan {
        int Y, Left, Right, Dy;
    };
    std::vector<TSpan> stack;
    int minX = x, maxX = x, minY = y, maxY = y;
    const auto fillRun = [&](TColor32* row, int l, int r, int rowY) {
        std::fill(row + l, row + r + 1, color);
        minX = std::min(minX, l);
        maxX = std::max(maxX, r);
        minY = std::min(minY, rowY);
        maxY = std::max(maxY, rowY);
    };
    const auto push = [&](int rowY, int l, int r, int dy) {
        if (rowY >= 0 && rowY < H) stack.push_back({rowY, l, r, dy});
    };

    {
        TColor32* row = bitmap.ScanLine(y);
        int l = x, r = x;
        while (l > 0 && row[l - 1] == target) --l;
        while (r + 1 < W && row[r + 1] == target) ++r;
        fillRun(row, l, r, y);
        push(y - 1, l, r, -1);
        push(y + 1, l, r, 1);
    }
    while (!stack.empty()) {
        const TSpan s = stack.back();
        stack.pop_back();
        TColor32* row = bitmap.ScanLine(s.Y);
        int cx = s.Left;
        while (cx <= s.Right) {
            while (cx <= s.Right && row[cx] != target) ++cx;
            if (cx > s.Right) break;
            int l = cx;
            if (cx == s.Left)
                while (l > 0 && row[l - 1] == target) --l;
            int r = cx;
            while (r + 1 < W && row[r + 1] == target) ++r;
            fillRun(row, l, r, s.Y);
            push(s.Y + s.Dy, l, r, s.Dy);
            // Where the run reaches past the span it came from, the row it
            // came from may hold more of the area beside that span.
            if (l < s.Left) push(s.Y - s.Dy, l, s.Left - 1, -s.Dy);
            if (r > s.Right) push(s.Y - s.Dy, s.Right + 1, r, -s.Dy);
            cx = r + 2;
        }
    }
    return {minX, minY, maxX + 1, maxY + 1};
}
