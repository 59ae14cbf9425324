// The studio's worksheet: the project's picture with its water mask laid
// over it, painted with the pen or the fill (left button paints the
// selected region, right button erases), zoomed and scrolled, with its own
// brush cursor and the mask's undo history. While the main window runs its
// auto preview it shows the engine's frame instead. The painting and the
// composing live in TWorksheetKernel; this widget turns Qt's events into
// window points, keeps the scroll bars and repaints what changed.
#pragma once

#include "uWorksheetKernel.h"

#include <QWidget>
#include <functional>

class QPainter;
class QRegion;
class QScrollBar;
class TProject;

class TfmWorksheet : public QWidget {
    Q_OBJECT
public:
    explicit TfmWorksheet(QWidget* parent = nullptr);

    // Shows the project (not owned; it must stay alive and keep its mask
    // while attached): the history restarts with its mask, the picture is
    // copied, zoom 100 %, caption the project's title.
    void AttachProject(TProject& project);
    // No project: handlers inert, scroll bars hidden, the background shows.
    void DetachProject();
    TProject* AttachedProject() const { return FProject; }

    void SetPicture(const TBitmap32& bitmap);
    void SetMask(TBitmap32& bitmap);
    void SetZoom(int percent);
    // Full redraw with the view's top-left at picture point (x, y).
    void ScrollTo(int x, int y);
    // Full redraw where the view is, when a project is attached and loaded.
    void Redraw();
    // The auto preview's pass after the engine's step: repaints only the
    // part of the view that shows frameRect of the preview frame (the
    // engine's changed rectangle); a full redraw when the view, the mask
    // or the frame source changed since the last redraw.
    void RedrawPreviewRect(const TRect& frameRect);
    // ToolNone, ToolPen or ToolFill; the pen's radius in picture pixels.
    void SetTool(int tool, int radius);
    // The engine's frame shown in preview mode (borrowed: it must outlive
    // its use here).
    void SetPreviewFrame(const TBitmap32& frame);

    void ClearMask();     // the whole mask to colour 0
    void SaveSnapshot();  // the mask into History
    void Undo();          // then Redraw
    void Redo();

    static TColor32 MaskColor(int index);
    int PictureWidth() const { return FKernel.View.PictureWidth(); }
    int PictureHeight() const { return FKernel.View.PictureHeight(); }

    int ZoomPercent() const { return FKernel.View.ZoomPercent(); }
    int ScrollX() const { return FKernel.View.ScrollX(); }
    int ScrollY() const { return FKernel.View.ScrollY(); }
    int ViewWidth() const { return FKernel.View.ViewWidth(); }
    int ViewHeight() const { return FKernel.View.ViewHeight(); }
    int Tool() const { return FKernel.Tool(); }
    int PenRadius() const { return FKernel.PenRadius(); }
    TUndoRedo& History() { return FKernel.History; }

    int MaskIndex() const { return FKernel.MaskIndex; }
    void SetMaskIndex(int index) { FKernel.MaskIndex = index; }
    bool PreviewMode() const { return FKernel.View.PreviewMode; }
    void SetPreviewMode(bool on) { FKernel.View.PreviewMode = on; }
    bool InvertMask() const { return FKernel.View.InvertMask; }
    void SetInvertMask(bool on) { FKernel.View.InvertMask = on; }

    // Set by the main window: the view scrolled, zoomed or was laid out
    // again; a stroke or fill ended (either button); an erasing one ended.
    std::function<void()> OnViewChanged;
    std::function<void()> OnMaskEdited;
    std::function<void()> OnMaskErased;

    // The composed image and the painting state (for tests).
    const TWorksheetKernel& Kernel() const { return FKernel; }

    QScrollBar* vScrollBar = nullptr;
    QWidget* pnlScrollBar = nullptr;
    QScrollBar* hScrollBar = nullptr;
    QWidget* ScrollCorner = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // A project is attached and its load succeeded: the handlers act.
    bool Ready() const;
    void UpdateLayout();  // the kernel's layout, the bars, then OnViewChanged
    void PictureShown();  // after a new picture: bars, OnViewChanged, cursor, repaint
    void PlaceScrollBars();
    void SyncScrollBars();
    void RepaintDirty();
    // The back buffer's pixels of region (inside it) onto the window.
    void PaintBackBuffer(QPainter& painter, const QRegion& region);
    void UpdateSystemCursor();
    void hScrollBarScroll(int position);
    void vScrollBarScroll(int position);
    static void Notify(const std::function<void()>& notification);

    TWorksheetKernel FKernel;
    TProject* FProject = nullptr;
    TBitmap32 FCursorPatch;  // window pixels under the brush cursor, inverted
};
