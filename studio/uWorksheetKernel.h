// The worksheet without Qt: what a press, a move and a release of the mouse
// do to the mask (pen strokes, fills, erasing, the Ctrl axis lock), the undo
// history, and the brush cursor, over the view that composes the window
// image. The widget feeds it window points and repaints what it reports.
#pragma once

#include "uUndoRedo.h"
#include "uWorksheetView.h"

#include "TBitmap32.h"

// Mouse buttons as the worksheet tells them apart: left paints, right erases.
enum class TWorksheetButton { Left, Right, Other };

// Tools of the worksheet.
constexpr int ToolNone = 0;
constexpr int ToolPen = 1;
constexpr int ToolFill = 2;

// Axis of a Ctrl-stroke: 0 undecided, 1 vertical (x held), 2 horizontal (y held).
// Decided by the first move: vertical when it went further down or up than
// sideways; a tie is horizontal.
int ChooseStrokeAxis(int startX, int startY, int x, int y);

class TWorksheetKernel {
public:
    // What the owner is to be told after a release.
    struct TReleaseResult {
        bool MaskEdited = false;  // a stroke ended (either painting button)
        bool MaskErased = false;  // the right (erasing) button was released
    };

    TWorksheetView View;
    TUndoRedo History;
    int MaskIndex = 0;  // region painted, 0-based

    // Shows picture and mask (the mask is painted in place and must outlive
    // the attachment); the history restarts with the mask as it is; zoom
    // 100 %, scrolled to the top-left corner and drawn.
    void Attach(const TBitmap32& picture, TBitmap32& mask);
    // A copy of picture shown at 100 %, scrolled to the top-left corner.
    void SetPicture(const TBitmap32& picture);
    void Detach();
    bool Attached() const { return FMask != nullptr; }
    void SetMask(TBitmap32* mask);
    TBitmap32* Mask() const { return FMask; }

    void SetTool(int tool, int penRadius);
    int Tool() const { return FTool; }
    int PenRadius() const { return FPenRadius; }

    // Layout and full redraw after a zoom or a resize.
    void SetZoom(int percent);
    void Relayout();
    // Full redraw where the view is (the brush cursor stays as it is).
    void Redraw();
    // The auto preview's redraw after a frame step: only the window part
    // that shows frameRect of the preview frame, or a full redraw when
    // anything but the frame changed since the last one (see the view).
    void RedrawPreviewRect(const TRect& frameRect);

    void ClearMask();     // the whole mask to colour 0 (the caller redraws)
    void SaveSnapshot();  // the mask into the history
    void Undo();          // back one snapshot, then a full redraw
    void Redo();

    // Mouse at window points. A press resets the axis lock (Ctrl starts a
    // new one) and, when canPaint, begins a stroke; moves paint while a
    // stroke runs and always move the brush cursor.
    void MouseDown(TWorksheetButton button, bool ctrl, int x, int y, bool canPaint);
    void MouseMove(int x, int y);
    TReleaseResult MouseUp(TWorksheetButton button);
    // The mouse left the window: the brush cursor goes.
    void MouseLeave();

    bool LeftDown() const { return FLeftDown; }
    bool RightDown() const { return FRightDown; }
    bool AxisLock() const { return FAxisLock; }
    int AxisMode() const { return FAxisMode; }
    TWorksheetPoint PenPosition() const { return FPenPos; }
    TWorksheetPoint LastMouse() const { return FLastMouse; }

    // Brush cursor: shown under the pen and fill tools at the last mouse
    // point (after the axis lock); drawn by inverting window pixels.
    bool CursorShown() const { return FCursorShown; }
    TWorksheetPoint CursorPosition() const { return FCursor; }
    TRect CursorRect() const { return FCursorRect; }
    // Inverts the cursor's pixels in patch, which holds the window pixels
    // from (originX, originY) on.
    void InvertBrushCursor(TBitmap32& patch, int originX, int originY) const;

    // Window rectangle to repaint since the last call: redrawn view parts
    // and where the brush cursor was and is.
    TRect TakeDirtyRect();

private:
    void PaintAt(bool erase, int x, int y);
    void ShowCursorAt(int x, int y);
    void HideCursor();
    // Calls fn(x, y) once for each window pixel of the brush cursor.
    template <class F>
    void ForEachCursorPixel(F fn) const;

    TBitmap32* FMask = nullptr;
    int FTool = ToolNone;
    int FPenRadius = 0;
    bool FLeftDown = false, FRightDown = false;
    int FStrokeStartX = 0, FStrokeStartY = 0;
    bool FAxisLock = false;
    int FAxisMode = 0;
    TWorksheetPoint FPenPos;
    TWorksheetPoint FLastMouse;
    bool FCursorShown = false;
    TWorksheetPoint FCursor;
    int FCursorTool = ToolNone;
    int FCursorRadius = 0;  // in window pixels
    TRect FCursorRect{};
    TRect FDirty{};
};
