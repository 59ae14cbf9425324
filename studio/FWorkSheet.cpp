/*
 * Puts the worksheet kernel on screen as a Qt widget: mouse, scroll bar and resize events go into
 * the kernel or its view, and the area they changed comes back as a dirty rectangle. RepaintDirty
 * takes that rectangle and asks Qt for a paint, and paintEvent copies the view's back buffer and
 * lays the brush cursor over it. Most handlers first check Ready, which needs a loaded project and
 * an attached kernel. After a layout change the scroll bars are set from the view with their
 * signals blocked, so only scrolling by the user reaches the scroll handlers. Qt events run inside
 * Guarded, which keeps exceptions out of Qt.
 */
#include "FWorkSheet.h"

#include "BitmapImage.h"
#include "MessageBoxes.h"
#include "uMaskPaint.h"
#include "uOVProject.h"
#include "WindowCaption.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

// No exception may leave a Qt handler: report it after the event returns.
template <class F>
void Guarded(F&& body) {
    // The message box runs an event loop of its own, so it waits for a zero timer instead of
    // opening inside a paint or mouse event. The timer holds a copy of the text, as the exception
    // is gone by then.
    try {
        body();
    } catch (const std::exception& e) {
        const QString text = QString::fromLocal8Bit(e.what());
        std::fprintf(stderr, "worksheet: %s\n", e.what());
        QTimer::singleShot(0, [text] { MessageDlg(text, TDlgKind::Error); });
    } catch (...) {
        std::fprintf(stderr, "worksheet: unknown error\n");
    }
}

TWorksheetButton ButtonOf(Qt::MouseButton button) {
    if (button == Qt::LeftButton) return TWorksheetButton::Left;
    if (button == Qt::RightButton) return TWorksheetButton::Right;
    return TWorksheetButton::Other;
}

// Passes width and height, not the right and bottom edges, because QRect counts its last pixel as
// right() while TRect ends one past it.
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// Bars start disabled and hidden until a picture is shown. They take no focus, so clicking one
// leaves the keyboard where it was.
QScrollBar* MakeScrollBar(Qt::Orientation orientation, QWidget* parent) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setSingleStep(5);
    bar->setPageStep(20);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setEnabled(false);
    bar->hide();
    return bar;
}

}  // namespace

TfmWorksheet::TfmWorksheet(QWidget* parent) : QWidget(parent) {
    setObjectName("fmWorksheet");
    setWindowTitle(" ");
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xD0, 0xD0, 0xD0));
    setPalette(pal);
    setAutoFillBackground(true);
    // The paint handler covers every pixel: no erasing before each frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont f("Tahoma");
    f.setPointSize(8);
    setFont(f);
    setMouseTracking(true);  // the brush cursor follows the mouse without a button

    vScrollBar = MakeScrollBar(Qt::Vertical, this);
    vScrollBar->setObjectName("vScrollBar");
    pnlScrollBar = new QWidget(this);
    pnlScrollBar->setObjectName("pnlScrollBar");
    pnlScrollBar->hide();
    hScrollBar = MakeScrollBar(Qt::Horizontal, pnlScrollBar);
    hScrollBar->setObjectName("hScrollBar");
    hScrollBar->show();  // shown and hidden with its panel
    ScrollCorner = new QWidget(pnlScrollBar);
    ScrollCorner->setObjectName("ScrollCorner");
    ScrollCorner->setAutoFillBackground(true);
    QPalette corner = ScrollCorner->palette();
    corner.setColor(QPalette::Window, corner.color(QPalette::Button));
    ScrollCorner->setPalette(corner);
    ScrollCorner->hide();
    connect(hScrollBar, &QScrollBar::valueChanged, this, [this](int p) { Guarded([&] { hScrollBarScroll(p); }); });
    connect(vScrollBar, &QScrollBar::valueChanged, this, [this](int p) { Guarded([&] { vScrollBarScroll(p); }); });
}

// FProject is tested first, so the check also works with no project attached.
bool TfmWorksheet::Ready() const { return FProject && FProject->Loaded && FKernel.Attached(); }

// Only the project's address is kept, and Ready reads through it, so the project must stay alive
// until DetachProject or the next attach.
void TfmWorksheet::AttachProject(TProject& project) {
    FProject = &project;
    FKernel.View.SetClientSize(width(), height());
    FKernel.Attach(project.Picture, project.Mask);
    PictureShown();
    SetWindowCaption(*this, FromStored(project.Title));
}

void TfmWorksheet::DetachProject() {
    // Cleared before UpdateSystemCursor runs: Ready is then false and the normal mouse cursor
    // returns even with a brush still selected.
    FProject = nullptr;
    FKernel.Detach();
    for (QScrollBar* bar : {vScrollBar, hScrollBar}) bar->setEnabled(false);
    vScrollBar->hide();
    ScrollCorner->hide();
    pnlScrollBar->hide();
    setWindowTitle(QString());
    UpdateSystemCursor();
    update();  // the background shows once painted
}

void TfmWorksheet::SetPicture(const TBitmap32& bitmap) {
    FKernel.View.SetClientSize(width(), height());
    FKernel.SetPicture(bitmap);
    PictureShown();
}

void TfmWorksheet::PictureShown() {
    for (QScrollBar* bar : {vScrollBar, hScrollBar}) bar->setEnabled(true);
    SyncScrollBars();
    Notify(OnViewChanged);
    UpdateSystemCursor();
    // The whole widget is repainted next, so the collected dirty rectangle is taken and dropped;
    // left in place, it would cause a second paint later.
    FKernel.TakeDirtyRect();
    update();
}

void TfmWorksheet::SetMask(TBitmap32& bitmap) { FKernel.SetMask(&bitmap); }

void TfmWorksheet::SetZoom(int percent) {
    FKernel.View.SetZoomPercent(percent);
    UpdateLayout();
}

// The bars follow with their signals blocked, so the scroll handlers do not run and OnViewChanged
// is not called from here.
void TfmWorksheet::ScrollTo(int x, int y) {
    FKernel.View.ScrollTo(x, y);
    SyncScrollBars();
    RepaintDirty();
}

void TfmWorksheet::Redraw() {
    if (!Ready()) return;
    FKernel.Redraw();
    RepaintDirty();
}

void TfmWorksheet::RedrawPreviewRect(const TRect& frameRect) {
    if (!Ready()) return;
    FKernel.RedrawPreviewRect(frameRect);
    RepaintDirty();
}

void TfmWorksheet::SetTool(int tool, int radius) {
    FKernel.SetTool(tool, radius);
    UpdateSystemCursor();
}

// The view receives the frame's address, so the caller keeps the frame alive while it is in use.
// Nothing is repainted until a redraw follows.
void TfmWorksheet::SetPreviewFrame(const TBitmap32& frame) { FKernel.View.SetPreviewFrame(&frame); }

void TfmWorksheet::ClearMask() { FKernel.ClearMask(); }

void TfmWorksheet::SaveSnapshot() { FKernel.SaveSnapshot(); }

void TfmWorksheet::Undo() {
    FKernel.Undo();
    RepaintDirty();
}

void TfmWorksheet::Redo() {
    FKernel.Redo();
    RepaintDirty();
}

// The leading colons call the free function; without them the member would call itself without
// end.
TColor32 TfmWorksheet::MaskColor(int index) { return ::MaskColor(index); }

// The order matters: the view needs the new size before Relayout, the bars read the result, and
// listeners are told once view and bars agree.
void TfmWorksheet::UpdateLayout() {
    FKernel.View.SetClientSize(width(), height());
    FKernel.Relayout();
    SyncScrollBars();
    Notify(OnViewChanged);
    RepaintDirty();
}

void TfmWorksheet::PlaceScrollBars() {
    const TWorksheetView& v = FKernel.View;
    const int w = width(), h = height();
    const int bar = TWorksheetView::HScrollBarHeight;
    const bool vShown = v.VScrollBarVisible(), hShown = v.HScrollBarVisible();
    // Each bar gives up the corner when the other is shown. If bars were 16 thick in a widget of
    // 400 by 300 with both shown, the vertical one would be 284 high, the horizontal one 384 wide,
    // and the corner would start at 384.
    vScrollBar->setGeometry(w - TWorksheetView::VScrollBarWidth, 0, TWorksheetView::VScrollBarWidth,
                            std::max(h - (hShown ? bar : 0), 0));
    pnlScrollBar->setGeometry(0, h - bar, w, bar);
    // These positions are relative to the panel, not to the worksheet, hence the 0 for the top.
    hScrollBar->setGeometry(0, 0, std::max(w - (vShown ? bar : 0), 0), bar);
    ScrollCorner->setGeometry(w - bar, 0, bar, bar);
    vScrollBar->setVisible(vShown);
    ScrollCorner->setVisible(vShown);
    pnlScrollBar->setVisible(hShown);
}

void TfmWorksheet::SyncScrollBars() {
    const TWorksheetView& v = FKernel.View;
    // Positions set here are not scrolls of the user.
    const QSignalBlocker blockV(vScrollBar), blockH(hScrollBar);
    // Ranges are set before values, since a scroll bar cuts a value to its present range: moving
    // to 500 while the maximum is still 200 would leave it at 200. A negative maximum from the
    // view becomes 0.
    vScrollBar->setRange(0, std::max(v.VScrollMax(), 0));
    hScrollBar->setRange(0, std::max(v.HScrollMax(), 0));
    vScrollBar->setValue(v.ScrollY());
    hScrollBar->setValue(v.ScrollX());
    PlaceScrollBars();
}

void TfmWorksheet::RepaintDirty() {
    // Taking the rectangle hands it over, so each changed area is asked for once. An empty one
    // leads to no paint at all.
    QRect r = ToQRect(FKernel.TakeDirtyRect());
    // The scroll bars cover the back buffer beyond the view: repainting
    // there would only make them paint themselves again, every preview frame.
    if (Ready()) r &= QRect(0, 0, FKernel.View.ViewWidth(), FKernel.View.ViewHeight());
    if (!r.isEmpty()) update(r);
}

void TfmWorksheet::UpdateSystemCursor() {
    const int tool = FKernel.Tool();
    // Over a project the brush cursor stands in for the system's.
    if (Ready() && (tool == ToolPen || tool == ToolFill))
        setCursor(Qt::BlankCursor);
    else
        unsetCursor();
}

// Moves one axis and passes the other back unchanged; vScrollBarScroll does the same the other way
// round.
void TfmWorksheet::hScrollBarScroll(int position) {
    if (!Ready()) return;
    FKernel.View.ScrollTo(position, FKernel.View.ScrollY());
    RepaintDirty();
    Notify(OnViewChanged);
}

void TfmWorksheet::vScrollBarScroll(int position) {
    if (!Ready()) return;
    FKernel.View.ScrollTo(FKernel.View.ScrollX(), position);
    RepaintDirty();
    Notify(OnViewChanged);
}

void TfmWorksheet::Notify(const std::function<void()>& notification) {
    // Calling an empty std::function throws, so a listener that was not set is skipped.
    if (notification) notification();
}

void TfmWorksheet::paintEvent(QPaintEvent* event) {
    Guarded([&] {
        const TBitmap32& back = FKernel.View.BackBuffer();
        QPainter painter(this);
        // The window paints each of its pixels itself (Qt erases nothing
        // first): what the back buffer does not cover shows the background.
        const QRect shown = Ready() ? QRect(0, 0, back.Width(), back.Height()) : QRect();
        // Fills what is left of the event's area after the back buffer's rectangle is taken out.
        // When not ready, that rectangle is empty and the background covers the whole area.
        for (const QRect& r : QRegion(event->rect()) - QRegion(shown))
            painter.fillRect(r, palette().color(QPalette::Window));
        const QRect area = event->rect() & shown;
        if (area.isEmpty()) return;
        PaintBackBuffer(painter, event->region() & shown);
        // The cursor is drawn on top at each paint and never goes into the back buffer, so moving
        // it away needs only a copy of the clean pixels.
        if (!FKernel.CursorShown()) return;
        // The brush cursor: the clean pixels under it, inverted where it runs.
        const QRect box = ToQRect(FKernel.CursorRect()) & area;
        if (box.isEmpty()) return;
        // The patch is a member used again by later paints. It covers just the part of the cursor
        // inside the painted area, and the row copies below overwrite each of its pixels.
        FCursorPatch.SetSizeForOverwrite(box.width(), box.height());
        for (int y = 0; y < box.height(); ++y)
            std::copy_n(back.ScanLine(box.top() + y) + box.left(), box.width(), FCursorPatch.ScanLine(y));
        // The patch's own top left pixel is 0, 0, so its place in the window is passed along to
        // line the cursor up with the mouse.
        FKernel.InvertBrushCursor(FCursorPatch, box.left(), box.top());
        painter.drawImage(box.topLeft(), WrapBitmap(FCursorPatch));
    });
}

void TfmWorksheet::PaintBackBuffer(QPainter& painter, const QRegion& region) {
    const TBitmap32& back = FKernel.View.BackBuffer();
    // Into the window's own pixels the back buffer (opaque throughout) is
    // copied as it is, a preview frame's large part in bands side by side;
    // drawn through the painter elsewhere.
    const TPainterPixels target = PainterPixels(painter);
    for (const QRect& r : region) {
        // The target image may be larger than this widget, so the rectangle is moved by the
        // widget's origin in it.
        const QRect place = r.translated(target.Origin);
        // A direct copy is not clipped by the painter, so it is used only when the whole rectangle
        // lies inside the image.
        if (target.Image && target.Image->rect().contains(place)) {
            uchar* bits = target.Image->bits();
            const qsizetype stride = target.Image->bytesPerLine();
            // Right and bottom gain 1 because QRect includes its last pixel: left 10 and width 5
            // give right() 14, and TRect needs 15. The address is rows times stride plus columns
            // times pixel size, so with a stride of 4000 and 4-byte pixels, column 10 of row 2
            // starts at byte 8040.
            FKernel.View.CopyBackBuffer(TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1},
                                        bits + place.top() * stride + place.left() * qsizetype(sizeof(TColor32)),
                                        stride);
        } else {
            painter.drawImage(r, WrapBitmap(back), r);
        }
    }
}

void TfmWorksheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Guarded([&] {
        FKernel.View.SetClientSize(width(), height());
        // Without a project there is nothing to lay out, but the bars still need places that match
        // the new size.
        if (Ready())
            UpdateLayout();
        else
            PlaceScrollBars();
    });
}

void TfmWorksheet::mousePressEvent(QMouseEvent* event) {
    Guarded([&] {
        const QPoint p = event->position().toPoint();
        // Unlike the other mouse handlers this one does not return early: the kernel is told
        // whether the worksheet is ready and decides what the press means.
        FKernel.MouseDown(ButtonOf(event->button()), event->modifiers().testFlag(Qt::ControlModifier), p.x(),
                          p.y(), Ready());
        RepaintDirty();
    });
}

void TfmWorksheet::mouseMoveEvent(QMouseEvent* event) {
    Guarded([&] {
        if (!Ready()) return;
        const QPoint p = event->position().toPoint();
        FKernel.MouseMove(p.x(), p.y());
        RepaintDirty();
    });
}

void TfmWorksheet::mouseReleaseEvent(QMouseEvent* event) {
    Guarded([&] {
        if (!Ready()) return;
        const TWorksheetKernel::TReleaseResult r = FKernel.MouseUp(ButtonOf(event->button()));
        // The finished stroke is queued for painting before listeners run. The two results are
        // tested separately, so one release can send both notifications.
        RepaintDirty();
        if (r.MaskEdited) Notify(OnMaskEdited);
        if (r.MaskErased) Notify(OnMaskErased);
    });
}

void TfmWorksheet::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    Guarded([&] {
        if (!Ready()) return;
        // Leaving the widget sends no further move events, so the kernel is told here and the area
        // it reports as changed is repainted.
        FKernel.MouseLeave();
        RepaintDirty();
    });
}
