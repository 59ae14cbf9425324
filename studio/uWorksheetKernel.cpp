/*
 * Turns mouse input in window points into edits of the attached mask and tracks which window
 * pixels need repainting. A press or move goes through PaintAt, which converts the point to
 * picture coordinates, changes the mask in place and has the view recompose the affected part. A
 * release stores the finished stroke in the history. The brush cursor is never part of the view's
 * buffer: its old and new rectangles are only marked dirty, and InvertBrushCursor draws it over a
 * copy of the window pixels. TakeDirtyRect hands out both kinds of damage together.
 */
#include "uWorksheetKernel.h"

#include "uMaskPaint.h"

#include "Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Half-width of the brush circle's row dy: the largest w with
// w^2 + dy^2 <= r^2 + r (the circle through the pixel centres at distance
// r, rounded outward by half a pixel); -1 beyond the circle.
int CircleHalfWidth(int r, int dy) {
    if (dy < -r || dy > r) return -1;
    // For r = 2 this is 6 - dy^2, giving half-widths 2, 2 and 1 for rows 0, 1 and 2. The 64-bit
    // products keep large radii from overflowing.
    const int64_t v = int64_t(r) * r + r - int64_t(dy) * dy;
    // The floating-point root is only a first guess; the two loops settle it exactly in integers.
    int64_t w = int64_t(std::sqrt(double(v)));
    while ((w + 1) * (w + 1) <= v) ++w;
    while (w * w > v) --w;
    return int(w);
}

}  // namespace

int ChooseStrokeAxis(int startX, int startY, int x, int y) {
    // Widened before subtracting, so that distant points cannot overflow an int.
    return std::abs(int64_t(y) - startY) > std::abs(int64_t(x) - startX) ? 1 : 2;
}

// The picture comes last because SetPicture redraws, and that redraw must already use the new
// mask. Clearing the button flags keeps a running stroke from continuing on the new mask.
void TWorksheetKernel::Attach(const TBitmap32& picture, TBitmap32& mask) {
    History.Clear();
    History.Push(mask);
    SetMask(&mask);
    FLeftDown = FRightDown = false;
    SetPicture(picture);
}

void TWorksheetKernel::SetPicture(const TBitmap32& picture) {
    View.SetPicture(picture);
    // Zoom must precede UpdateLayout, which computes offsets and scroll ranges from it; ScrollTo
    // then composes the buffer.
    View.SetZoomPercent(100);
    View.UpdateLayout();
    View.ScrollTo(0, 0);
}

void TWorksheetKernel::Detach() {
    SetMask(nullptr);
    FLeftDown = FRightDown = false;
    HideCursor();
}

// The kernel paints through its own pointer while the view overlays through another, so both must
// change together. Nothing is redrawn here.
void TWorksheetKernel::SetMask(TBitmap32* mask) {
    FMask = mask;
    View.SetMask(mask);
}

void TWorksheetKernel::SetTool(int tool, int penRadius) {
    FTool = tool;
    FPenRadius = std::max(penRadius, 0);
}

void TWorksheetKernel::SetZoom(int percent) {
    View.SetZoomPercent(percent);
    Relayout();
}

void TWorksheetKernel::Relayout() {
    View.UpdateLayout();
    // UpdateLayout may have reduced the scroll position to the new range, so it is read
    // afterwards.
    View.ScrollTo(View.ScrollX(), View.ScrollY());
}

void TWorksheetKernel::Redraw() {
    if (Attached()) View.ScrollTo(View.ScrollX(), View.ScrollY());
}

void TWorksheetKernel::RedrawPreviewRect(const TRect& frameRect) {
    if (Attached()) View.RedrawFrameRect(frameRect);
}

void TWorksheetKernel::ClearMask() {
    if (FMask) FMask->Clear(0);
}

void TWorksheetKernel::SaveSnapshot() {
    if (FMask) History.Push(*FMask);
}

void TWorksheetKernel::Undo() {
    if (!FMask) return;
    History.Undo(*FMask);
    // A snapshot can differ from the mask anywhere, so no smaller patch would do.
    Redraw();
}

void TWorksheetKernel::Redo() {
    if (!FMask) return;
    History.Redo(*FMask);
    Redraw();
}

void TWorksheetKernel::MouseDown(TWorksheetButton button, bool ctrl, int x, int y, bool canPaint) {
    // Reset before the canPaint test, so even a press that may not paint ends an earlier lock.
    FAxisLock = false;
    if (ctrl) {
        FAxisMode = 0;
        FAxisLock = true;
    }
    if (!canPaint || !FMask) return;
    const TWorksheetPoint p = View.WindowToPicture(x, y);
    FStrokeStartX = x;
    FStrokeStartY = y;
    if (button == TWorksheetButton::Left) FLeftDown = true;
    if (button == TWorksheetButton::Right) FRightDown = true;
    // The flags are tested rather than the button: with both held, the erase comes second and wins
    // at this point. Setting the pen position to p first makes the pen's segment a single dot
    // instead of a line from the previous stroke.
    if (FLeftDown) {
        FPenPos = p;
        PaintAt(false, x, y);
    }
    if (FRightDown) {
        FPenPos = p;
        PaintAt(true, x, y);
    }
}

void TWorksheetKernel::MouseMove(int x, int y) {
    if (!FMask) return;
    int lx = x, ly = y;
    if ((FLeftDown || FRightDown) && FAxisLock) {
        // The first move of a Ctrl-stroke fixes its axis for the whole stroke.
        if (FAxisMode == 0) FAxisMode = ChooseStrokeAxis(FStrokeStartX, FStrokeStartY, x, y);
        // A Ctrl-stroke from (100, 100) moved to (103, 110) goes further down than sideways, so x
        // stays 100 and the line ends at (100, 110).
        if (FAxisMode == 1) lx = FStrokeStartX;
        if (FAxisMode == 2) ly = FStrokeStartY;
    }
    if (FLeftDown) PaintAt(false, lx, ly);
    if (FRightDown) PaintAt(true, lx, ly);
    // Keeps the real mouse point, not the one held to the axis.
    FLastMouse = {x, y};
    ShowCursorAt(lx, ly);
}

TWorksheetKernel::TReleaseResult TWorksheetKernel::MouseUp(TWorksheetButton button) {
    TReleaseResult result;
    if (!FMask) return result;
    // Read before the flags are cleared below, as the snapshot and MaskEdited depend on it.
    const bool stroke = FLeftDown || FRightDown;
    // A stroke of many segments is one undo step.
    if (stroke && button != TWorksheetButton::Other) History.Push(*FMask);
    if (stroke) result.MaskEdited = true;
    if (button == TWorksheetButton::Left) FLeftDown = false;
    if (button == TWorksheetButton::Right) {
        result.MaskErased = true;
        FRightDown = false;
    }
    return result;
}

void TWorksheetKernel::MouseLeave() { HideCursor(); }

void TWorksheetKernel::PaintAt(bool erase, int x, int y) {
    const TWorksheetPoint p = View.WindowToPicture(x, y);
    const TWorksheetPoint o = FPenPos;
    const TColor32 color = erase ? 0 : MaskColor(MaskIndex);
    if (FTool == ToolPen) {
        PaintPenSegment(*FMask, o.X, o.Y, p.X, p.Y, FPenRadius, color);
        // The next segment starts here, which joins the moves into an unbroken line; o still holds
        // the old start for the patch below.
        FPenPos = p;
        View.DrawMaskPatch(o.X, o.Y, p.X, p.Y, FPenRadius);
    } else if (FTool == ToolFill) {
        // A fill can spread far from the mouse, so it needs a full redraw; an empty rectangle
        // skips it.
        const TRect filled = FloodFill(*FMask, p.X, p.Y, color);
        if (filled.Width() > 0) View.ScrollTo(View.ScrollX(), View.ScrollY());
    } else {
        View.ScrollTo(View.ScrollX(), View.ScrollY());
    }
    ShowCursorAt(x, y);
}

void TWorksheetKernel::ShowCursorAt(int x, int y) {
    HideCursor();
    if (FTool != ToolPen && FTool != ToolFill) return;
    // Remembered with the cursor, so a later SetTool does not alter the shape until the cursor is
    // next placed.
    FCursorTool = FTool;
    FCursor = {x, y};
    if (FTool == ToolPen) {
        // The radius follows the zoom: 5 at 150 % is 7.5, rounded to 8, and the rectangle is 17
        // pixels wide because its right and bottom edges are exclusive.
        FCursorRadius = int(RoundHalfEven(FPenRadius * double(View.ZoomPercent()) / 100.0));
        FCursorRect = {x - FCursorRadius, y - FCursorRadius, x + FCursorRadius + 1, y + FCursorRadius + 1};
    } else {
        FCursorRect = {x - 5, y - 5, x + 6, y + 6};
    }
    FCursorShown = true;
    FDirty = UniteRects(FDirty, FCursorRect);
}

void TWorksheetKernel::HideCursor() {
    if (!FCursorShown) return;
    // The rectangle stays dirty so that the next repaint restores the pixels beneath the cursor.
    FDirty = UniteRects(FDirty, FCursorRect);
    FCursorShown = false;
}

template <class F>
void TWorksheetKernel::ForEachCursorPixel(F fn) const {
    if (!FCursorShown) return;
    const int cx = FCursor.X, cy = FCursor.Y;
    if (FCursorTool == ToolFill) {
        // A cross with a gap of two pixels on each side of its centre.
        for (int d : {-5, -4, -3, 0, 3, 4, 5}) fn(cx + d, cy);
        // Leaves out 0, already visited by the row above: inverting the centre twice would make it
        // vanish.
        for (int d : {-5, -4, -3, 3, 4, 5}) fn(cx, cy + d);
        return;
    }
    // Circle outline: the pixels of the disc that have a 4-neighbour outside it.
    const int r = FCursorRadius;
    for (int dy = -r; dy <= r; ++dy) {
        const int w = CircleHalfWidth(r, dy);
        // Pixels up to inner are covered by the disc both above and below, so only those further
        // out, or the row's two ends, are outline. For r = 2, row 1 has w = 2 and inner = 1,
        // leaving dx = -2 and 2; row 2 has inner = -1 and is drawn whole.
        const int inner = std::min(CircleHalfWidth(r, dy - 1), CircleHalfWidth(r, dy + 1));
        if (inner < 0) {
            for (int dx = -w; dx <= w; ++dx) fn(cx + dx, cy + dy);
        } else if (inner >= w) {
            fn(cx - w, cy + dy);
            if (w > 0) fn(cx + w, cy + dy);
        } else {
            for (int dx = -w; dx <= -(inner + 1); ++dx) fn(cx + dx, cy + dy);
            for (int dx = inner + 1; dx <= w; ++dx) fn(cx + dx, cy + dy);
        }
    }
}

void TWorksheetKernel::InvertBrushCursor(TBitmap32& patch, int originX, int originY) const {
    ForEachCursorPixel([&](int x, int y) {
        const int px = x - originX, py = y - originY;
        // The cursor may reach past the patch, so pixels outside it are skipped. The exclusive-or
        // below flips the colour channels and leaves alpha alone.
        if (px >= 0 && py >= 0 && px < patch.Width() && py < patch.Height())
            patch.SetPixel(px, py, patch.Pixel(px, py) ^ 0x00FFFFFFu);
    });
}

TRect TWorksheetKernel::TakeDirtyRect() {
    // The view's call also clears its own rectangle, so each change is reported once.
    const TRect r = UniteRects(FDirty, View.TakeDirtyRect());
    FDirty = {};
    return r;
}
