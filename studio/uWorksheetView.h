// What the worksheet shows, without Qt: the picture with the region mask
// laid over it (or the engine's frame in preview mode), zoomed by whole rows
// and columns, scrolled, centred with grey margins when smaller than the
// view, composed into a back buffer of the window's size. Also the layout of
// the view and its scroll bars, and the conversion between window and
// picture points. A large redraw is composed in bands of rows side by side
// on a few worker threads; the result is the same as composing the rows one
// after another.
#pragma once

#include "TBitmap32.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TWorkerPool;

struct TWorksheetPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TWorksheetPoint&) const = default;
};

// The smallest rectangle holding both; an empty rectangle adds nothing.
TRect UniteRects(const TRect& a, const TRect& b);

class TWorksheetView {
public:
    TWorksheetView();
    ~TWorksheetView();
    TWorksheetView(const TWorksheetView&) = delete;
    TWorksheetView& operator=(const TWorksheetView&) = delete;

    static constexpr int VScrollBarWidth = 17;
    static constexpr int HScrollBarHeight = 16;
    static constexpr TColor32 MarginColor = 0xFFD0D0D0u;

    // The picture is copied; mask and preview frame are borrowed and must
    // outlive their use here (nullptr: none).
    void SetPicture(const TBitmap32& picture);
    void SetMask(const TBitmap32* mask) { FMask = mask; }
    void SetPreviewFrame(const TBitmap32* frame) { FPreviewFrame = frame; }
    // The window's client size; the back buffer takes it at the next ScrollTo.
    void SetClientSize(int width, int height);
    // Zoom in percent; values below 1 count as 1.
    void SetZoomPercent(int percent) { FZoom = percent < 1 ? 1 : percent; }

    bool PreviewMode = false;  // show the preview frame instead of picture and mask
    bool InvertMask = false;   // lay the mask over by exclusive-or instead of inclusive-or

    // View size, centring offsets, scroll ranges and which bars show, from
    // the client size, the picture size and the zoom; lowers the scroll
    // position into its range.
    void UpdateLayout();
    // Full redraw with the view's top-left at picture point (x, y).
    void ScrollTo(int x, int y);
    // Redraws the window pixels that show the picture rectangle around a
    // pen segment from (x1, y1) to (x2, y2) of the given radius (clamped to
    // the picture); nothing in preview mode.
    void DrawMaskPatch(int x1, int y1, int x2, int y2, int penRadius);
    // The auto preview's redraw after a frame step: recomposes only the
    // window pixels that show frameRect of the preview frame (frame pixels,
    // right and bottom exclusive), on the scroll and zoom of the last full
    // redraw. A full redraw instead unless the back buffer holds the
    // preview frame as the last full redraw composed it, at the same layout
    // and scroll (after a scroll, zoom, resize, mask redraw, preview mode
    // change or another frame, the next call redraws all). Outside preview
    // mode, a full redraw.
    void RedrawFrameRect(const TRect& frameRect);

    TWorksheetPoint WindowToPicture(int x, int y) const;
    TWorksheetPoint PictureToWindow(int px, int py) const;

    int ZoomPercent() const { return FZoom; }
    int ScrollX() const { return FScrollX; }
    int ScrollY() const { return FScrollY; }
    int OffsetX() const { return FOffsetX; }
    int OffsetY() const { return FOffsetY; }
    int ViewWidth() const { return FViewWidth; }
    int ViewHeight() const { return FViewHeight; }
    int ClientWidth() const { return FClientWidth; }
    int ClientHeight() const { return FClientHeight; }
    int PictureWidth() const { return FPicture.Width(); }
    int PictureHeight() const { return FPicture.Height(); }
    bool VScrollBarVisible() const { return FVScrollVisible; }
    bool HScrollBarVisible() const { return FHScrollVisible; }
    int VScrollMax() const { return FVScrollMax; }
    int HScrollMax() const { return FHScrollMax; }

    const TBitmap32& BackBuffer() const { return FBackBuffer; }
    // Copies the back buffer's rectangle r (inside it) to dst, the place of
    // its top-left pixel, in rows dstStride bytes apart: a large rectangle
    // in bands side by side, as a redraw.
    void CopyBackBuffer(const TRect& r, uint8_t* dst, ptrdiff_t dstStride);
    // Window rectangle redrawn since the last call (empty when none).
    TRect TakeDirtyRect();

private:
    // Picture column (row) shown at window column x (row y), -1 for margin.
    int SourceColumn(int x) const;
    int SourceRow(int y) const;
    // The window rectangle that shows the picture pixels l..r by t..b
    // (inclusive; already inside the picture).
    TRect WindowRectOf(int64_t l, int64_t t, int64_t r, int64_t b) const;
    // Recomposes the window rectangle r of the back buffer.
    void Compose(TRect r);
    // What a full redraw in preview mode composed from: the partial redraw
    // of a frame step holds only while all of it is still as it was.
    struct TPreviewState {
        const TBitmap32* Frame = nullptr;
        int FrameW = 0, FrameH = 0;
        int Zoom = 0, ScrollX = 0, ScrollY = 0, OffsetX = 0, OffsetY = 0;
        int BufferW = 0, BufferH = 0;
        int PictureW = 0, PictureH = 0;
        bool operator==(const TPreviewState&) const = default;
    };
    TPreviewState CurrentPreviewState() const;
    // Rows y0 .. y1-1 of r; cols: the picture columns of the run xa .. xb.
    struct TComposeRun;
    void ComposeRows(const TComposeRun& run, int y0, int y1);
    // Calls rows(y0, y1) over the rows of r: in bands on the workers when r
    // is large, else at once on this thread.
    template <class F>
    void RunBands(const TRect& r, F rows);

    TBitmap32 FPicture;
    const TBitmap32* FMask = nullptr;
    const TBitmap32* FPreviewFrame = nullptr;
    TBitmap32 FBackBuffer;
    std::vector<int> FColumns;  // work: picture column per composed window column
    std::unique_ptr<TWorkerPool> FPool;  // made at the first large redraw

    int FZoom = 100;
    int FScrollX = 0, FScrollY = 0;
    int FOffsetX = 0, FOffsetY = 0;
    int FViewWidth = 0, FViewHeight = 0;
    int FClientWidth = 0, FClientHeight = 0;
    bool FVScrollVisible = false, FHScrollVisible = false;
    int FVScrollMax = 0, FHScrollMax = 0;
    TRect FDirty{};
    TPreviewState FComposedPreview;  // Frame null: the back buffer holds no whole preview frame
};
