/*
 * Shows a borrowed list as a grid of cells, with vectors of thumbnails, titles and flags that
 * share the list's indexes. LoadThumbnails fills those vectors, and UpdateLayout turns the control
 * and picture sizes into cell sizes and counts. Painting and hit testing both work from these and
 * from the scroll positions, which count whole cells, not pixels. Mouse, keyboard and SetItemIndex
 * all select through SelectCell, which moves the current cell, scrolls to it and calls
 * OnSelectItem. The grid does not notice a change to the list by itself, so Reload has to follow
 * one.
 */
#include "uOVThumbnail2.h"

#include "BitmapImage.h"
#include "FileUtil.h"
#include "FormValues.h"
#include "ItemKind.h"
#include "PictureLoader.h"
#include "TWorkerPool.h"
#include "uCreatorGraphicUtil.h"
#include "uFileIO.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextOption>
#include <algorithm>
#include <exception>

namespace {

// A rectangle as the classic drawing calls make one: (x1, y1) to (x2, y2)
// with the right and bottom edge left out, an outline of the pen's width
// inside it and the brush within.
void DrawRectangle(QPainter& painter, const QRect& outer, const QColor& pen, int penWidth, const QColor& brush) {
    // The whole rectangle is filled with the pen colour and the inside painted over, which leaves
    // a ring penWidth wide. An 11-pixel box with a pen of 1 keeps 9 pixels of brush.
    painter.fillRect(outer, pen);
    painter.fillRect(outer.adjusted(penWidth, penWidth, -penWidth, -penWidth), brush);
}

// The check box at (x, y): an 11-pixel box, ticked with a two-pixel mark.
void DrawCheckBox(QPainter& painter, int x, int y, bool ticked, const QColor& pen, const QColor& brush) {
    DrawRectangle(painter, QRect(x, y, 11, 11), pen, 1, brush);
    if (!ticked) return;
    painter.setPen(QPen(pen, 2));
    painter.drawLine(x + 1, y + 4, x + 5, y + 8);
    painter.drawLine(x + 3, y + 8, x + 9, y + 2);
    // The brush colour now trims the thick strokes. drawRect covers one pixel more than the width
    // given, so 8 spans x + 1 to x + 9, the ring just inside the box's outline.
    painter.setPen(QPen(brush, 1));
    painter.drawPoint(x + 3, y + 8);
    painter.drawPoint(x + 5, y + 8);
    painter.drawRect(QRect(x + 1, y + 1, 8, 8));
}

// The copy gives the image pixels of its own, so the bitmap can be reused or destroyed afterwards,
// as LoadThumbnails does.
QImage BitmapImage(const TBitmap32& bitmap) { return WrapBitmap(bitmap).copy(); }

}  // namespace

TOVThumbnail2::TOVThumbnail2(QWidget* parent) : QAbstractScrollArea(parent) {
    resize(350, 250);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a mouse button is held, and the cursor could
    // not change over a check box.
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SetBorder(true, true);
    UpdateScrollBars();
}

// ------------------------------------------------------------ items

void TOVThumbnail2::SetItems(const std::vector<std::string>* items) {
    FItems = items;
    UpdateLayout();
    LoadThumbnails();
    viewport()->update();
}

void TOVThumbnail2::Reload() {
    LoadThumbnails();
    UpdateLayout();
    viewport()->update();
}

void TOVThumbnail2::LoadThumbnails() {
    if (!FItems) return;
    const int w = FPictureWidth, h = FPictureHeight;
    const size_t count = FItems->size();
    QImage blank(w, h, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // Each item has a blank of the right size before any file is read, so a failed load needs no
    // further handling. The copies share their pixels until one is replaced.
    FThumbnails.assign(count, blank);
    // The greyed copies belong to the old thumbnails, so they are dropped and made again when
    // needed.
    FGreyed.assign(count, QImage());
    FTitles.assign(count, std::string());
    FTitleTexts.assign(count, QString());
    // Projects' headers here, one after the other; pictures afterwards,
    // side by side.
    std::vector<size_t> pictures;
    TBitmap32 header, thumbnail(w, h);
    for (size_t i = 0; i < count; ++i) {
        const std::string& path = (*FItems)[i];
        FTitles[i] = ExtractFileName(path);
        // A missing file is treated like one of another kind: it is not opened and keeps its blank
        // and file name.
        const TItemKind kind = FileExists(path) ? ItemKindOf(path) : TItemKind::Other;
        if (kind == TItemKind::Picture) pictures.push_back(i);
        if (kind != TItemKind::Project) continue;
        // The header is read without the project's own message: the grid
        // reloads at every change of its list, and whoever made the list
        // says once what could not be read.
        try {
            TFileLoader loader;
            loader.LoadHeaderFromFile(path);
            loader.GetThumbnail(header);
            SmoothResize(header, thumbnail);
            FThumbnails[i] = BitmapImage(thumbnail);
            FTitles[i] = loader.Title;
        } catch (const std::exception&) {
            // A project that cannot be shown keeps the blank thumbnail and its file name.
        }
    }
    // The calls may run at the same time. Each writes only its own element of FThumbnails, whose
    // size stays fixed meanwhile, and keeps its bitmaps local, so no lock is needed. Sharing
    // header or thumbnail from above would break that.
    auto loadPicture = [&](int n) {
        const size_t i = pictures[size_t(n)];
        try {
            TBitmap32 source, small(w, h);
            LoadPictureFileScaled((*FItems)[i], w, h, source);
            SmoothResize(source, small);
            FThumbnails[i] = BitmapImage(small);
        } catch (const std::exception&) {
            // A picture that cannot be decoded keeps the blank thumbnail and its file name.
        }
    };
    // A pool is set up only when there are at least two pictures to share out.
    if (pictures.size() > 1) {
        TWorkerPool pool(TWorkerPool::DefaultParticipants(8));
        pool.Run(int(pictures.size()), loadPicture);
    } else if (pictures.size() == 1) {
        loadPicture(0);
    }
    for (size_t i = 0; i < count; ++i) FTitleTexts[i] = FromStored(FTitles[i]);
    // Loading enables each item of the list again and clears the flags behind it: five flags and a
    // list of three give 1, 1, 1, 0, 0. A caller that disabled items has to do so again after
    // every load.
    FItemEnabled.assign(std::max(count, FItemEnabled.size()), 0);
    std::fill(FItemEnabled.begin(), FItemEnabled.begin() + ptrdiff_t(count), 1);
    // Check marks survive a reload, but by index and not by path: after a reordering they stay
    // with the positions.
    if (FChecked.size() < count) FChecked.resize(count, 0);
}

bool TOVThumbnail2::GetChecked(int i) const { return i >= 0 && size_t(i) < FChecked.size() && FChecked[size_t(i)]; }

void TOVThumbnail2::SetChecked(int i, bool checked) {
    if (i < 0) return;
    // Growing on demand lets a mark be set before the list holds that item; the indexes skipped
    // over start unchecked.
    if (size_t(i) >= FChecked.size()) FChecked.resize(size_t(i) + 1, 0);
    FChecked[size_t(i)] = checked;
}

bool TOVThumbnail2::GetItemEnabled(int i) const {
    return i >= 0 && size_t(i) < FItemEnabled.size() && FItemEnabled[size_t(i)];
}

void TOVThumbnail2::SetItemEnabled(int i, bool enabled) {
    if (i < 0) return;
    if (size_t(i) >= FItemEnabled.size()) FItemEnabled.resize(size_t(i) + 1, 0);
    FItemEnabled[size_t(i)] = enabled;
}

// ------------------------------------------------------------ settings

void TOVThumbnail2::SetPictureWidth(int width) {
    // The lower limit keeps the cell sizes above zero, as the layout divides by them.
    FPictureWidth = std::clamp(width, 1, kMaxPictureSide);
    UpdateLayout();
    // Thumbnails are stored at the picture size, so a new size means reading the files again. This
    // also enables all items of the list, as any load does.
    LoadThumbnails();
    viewport()->update();
}

void TOVThumbnail2::SetPictureHeight(int height) {
    FPictureHeight = std::clamp(height, 1, kMaxPictureSide);
    UpdateLayout();
    LoadThumbnails();
    viewport()->update();
}

void TOVThumbnail2::SetShowCheckBox(bool show) {
    FShowCheckBox = show;
    UpdateLayout();
    viewport()->update();
}

void TOVThumbnail2::SetShowTitle(bool show) {
    FShowTitle = show;
    UpdateLayout();
    viewport()->update();
}

void TOVThumbnail2::SetMultiRows(bool multiRows) {
    FMultiRows = multiRows;
    setVerticalScrollBarPolicy(multiRows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(multiRows ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    UpdateLayout();
    viewport()->update();
}

void TOVThumbnail2::SetColor(TColor color) {
    FColor = color;
    viewport()->update();
}

void TOVThumbnail2::SetBorder(bool single, bool ctl3D) {
    if (!single)
        setFrameStyle(QFrame::NoFrame);
    else if (ctl3D)
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    else
        setFrameStyle(QFrame::Box | QFrame::Plain);
}

void TOVThumbnail2::SetDefaultColWidth(int width) {
    FColWidth = std::clamp(width, 1, kMaxFormCoordinate);
    // UpdateLayout is not called here because it would work the width out from the picture again.
    // For the same reason the value set lasts only until the next layout, such as the one after a
    // resize.
    UpdateScrollBars();
    viewport()->update();
}

void TOVThumbnail2::SetDefaultRowHeight(int height) {
    FRowHeight = std::clamp(height, 1, kMaxFormCoordinate);
    UpdateScrollBars();
    viewport()->update();
}

// ------------------------------------------------------------ layout

void TOVThumbnail2::UpdateLayout() {
    if (!FItems) return;
    // The current item stays current whatever the new column count.
    const int current = ItemIndex();
    FColWidth = FPictureWidth + 20;
    FRowHeight = FPictureHeight + 20 + (FShowTitle ? 30 : 0);
    const int count = ItemCount();
    if (FMultiRows) {
        // This is the control's width, not the viewport's, so the column count does not change
        // when the scroll bar comes or goes. A width of 350 with 100-pixel cells gives 3 columns,
        // and 10 items then need 4 rows.
        FColCount = std::max(1, width() / FColWidth);
        FRowCount = count / FColCount + (count % FColCount != 0 ? 1 : 0);
    } else {
        FColCount = count;
        FRowCount = 1;
    }
    // An empty list still has one cell. This keeps the divisions below and the clamping in
    // SetItemIndex and keyPressEvent valid.
    FColCount = std::max(FColCount, 1);
    FRowCount = std::max(FRowCount, 1);
    FCol = current % FColCount;
    FRow = current / FColCount;
    UpdateScrollBars();
}

void TOVThumbnail2::UpdateScrollBars() {
    const QSize area = viewport()->size();
    // Only rows and columns that fit completely count, but at least one. A viewport 250 high with
    // rows of 80 holds 3, so 10 rows give a scroll range of 0 to 7 and the last row can be shown
    // whole.
    const int fullRows = std::max(1, area.height() / FRowHeight), fullCols = std::max(1, area.width() / FColWidth);
    verticalScrollBar()->setRange(0, std::max(0, FRowCount - fullRows));
    verticalScrollBar()->setPageStep(fullRows);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setRange(0, FMultiRows ? 0 : std::max(0, FColCount - fullCols));
    horizontalScrollBar()->setPageStep(fullCols);
    horizontalScrollBar()->setSingleStep(1);
}

int TOVThumbnail2::TopRow() const { return verticalScrollBar()->value(); }

int TOVThumbnail2::LeftCol() const { return FMultiRows ? 0 : horizontalScrollBar()->value(); }

QRect TOVThumbnail2::CellRect(int col, int row) const {
    // With TopRow 3, LeftCol 0 and cells of 100 x 80, column 2 of row 5 starts at (200, 160).
    // Cells scrolled past get negative coordinates.
    return QRect((col - LeftCol()) * FColWidth, (row - TopRow()) * FRowHeight, FColWidth, FRowHeight);
}

bool TOVThumbnail2::CellAt(const QPoint& point, int& col, int& row) const {
    // Integer division rounds towards zero, so without this test a point at x = -5 would count as
    // column 0.
    if (point.x() < 0 || point.y() < 0) return false;
    col = LeftCol() + point.x() / FColWidth;
    row = TopRow() + point.y() / FRowHeight;
    // True also for the empty cells behind the last item, so callers must still compare the item
    // index with ItemCount.
    return col < FColCount && row < FRowCount;
}

bool TOVThumbnail2::OnCheckBox(const QPoint& point) const {
    int col = 0, row = 0;
    if (!FShowCheckBox || !FItems || !CellAt(point, col, row)) return false;
    const int i = row * FColCount + col;
    if (i >= ItemCount() || !GetItemEnabled(i)) return false;
    const QRect cell = CellRect(col, row);
    const int x = point.x() - cell.left(), y = point.y() - cell.top();
    // The zone is relative to the cell and has to move together with the box in DrawCell, which is
    // drawn from (13, FPictureHeight + 6). It is 12 pixels each way, one more than the box.
    return x >= 13 && x <= 24 && y >= FPictureHeight + 6 && y <= FPictureHeight + 17;
}

void TOVThumbnail2::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateLayout();
    // UpdateLayout returns early when no list is set, so the scroll bars are brought up to date
    // here for that case.
    UpdateScrollBars();
    viewport()->update();
}

// The scroll values count cells, so the base class's deltas are no pixel distances; the whole
// viewport is painted again instead.
void TOVThumbnail2::scrollContentsBy(int, int) { viewport()->update(); }

// ------------------------------------------------------------ selection

int TOVThumbnail2::ItemIndex() const {
    // The outer max comes last so that an empty list, whose last index is -1, gives 0.
    return std::max(0, std::min(FRow * FColCount + FCol, ItemCount() - 1));
}

void TOVThumbnail2::SetItemIndex(int i) {
    i = std::clamp(i, 0, FColCount * FRowCount - 1);
    SelectCell(i % FColCount, i / FColCount);
}

// The cell of the item reported becomes current: an empty cell behind the
// last item selects the last item's cell, so the cell highlighted is
// always the item reported. It is current before OnSelectItem runs, so a
// handler that selects another item has the last word.
void TOVThumbnail2::SelectCell(int col, int row) {
    // With 10 items in 3 columns, a click on column 2 of row 3 means index 11; it is limited to
    // item 9, so column 0 of row 3 becomes current. On an empty list the result is 0, and
    // OnSelectItem is still called with it.
    const int i = std::max(0, std::min(row * FColCount + col, ItemCount() - 1));
    FCol = i % FColCount;
    FRow = i / FColCount;
    ScrollIntoView(FCol, FRow);
    viewport()->update();
    if (OnSelectItem) OnSelectItem(nullptr, i);
}

void TOVThumbnail2::ScrollIntoView(int col, int row) {
    const QSize area = viewport()->size();
    const int fullRows = std::max(1, area.height() / FRowHeight), fullCols = std::max(1, area.width() / FColWidth);
    QScrollBar* v = verticalScrollBar();
    if (row < v->value()) v->setValue(row);
    // Scrolls just far enough to make the row the last full one: with 3 full rows shown from row
    // 1, going to row 5 sets the value to 3.
    if (row >= v->value() + fullRows) v->setValue(row - fullRows + 1);
    if (FMultiRows) return;
    QScrollBar* h = horizontalScrollBar();
    if (col < h->value()) h->setValue(col);
    if (col >= h->value() + fullCols) h->setValue(col - fullCols + 1);
}

void TOVThumbnail2::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // A click on a check box toggles it and then selects the cell too. The mark changes first, so
    // an OnSelectItem handler already sees the new one.
    if (event->button() == Qt::LeftButton && OnCheckBox(p)) {
        int col = 0, row = 0;
        CellAt(p, col, row);
        const int i = row * FColCount + col;
        SetChecked(i, !GetChecked(i));
    }
    int col = 0, row = 0;
    if (event->button() == Qt::LeftButton && CellAt(p, col, row)) SelectCell(col, row);
    viewport()->update();
}

void TOVThumbnail2::mouseMoveEvent(QMouseEvent* event) {
    viewport()->setCursor(OnCheckBox(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TOVThumbnail2::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void TOVThumbnail2::keyPressEvent(QKeyEvent* event) {
    int col = FCol, row = FRow;
    const int page = std::max(1, viewport()->height() / FRowHeight);
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_Left: --col; break;
        case Qt::Key_Right: ++col; break;
        case Qt::Key_Up: --row; break;
        case Qt::Key_Down: ++row; break;
        case Qt::Key_PageUp: row -= page; break;
        case Qt::Key_PageDown: row += page; break;
        case Qt::Key_Home:
            col = 0;
            if (control) row = 0;
            break;
        case Qt::Key_End:
            col = FColCount - 1;
            if (control) row = FRowCount - 1;
            break;
        // Other keys go to the base class and leave the selection alone.
        default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    // Movement stops at the edges and does not wrap into the next row. Down can still reach an
    // empty cell: from item 8 of 10 in 3 columns it leads to index 11, which SelectCell turns into
    // item 9.
    col = std::clamp(col, 0, FColCount - 1);
    row = std::clamp(row, 0, FRowCount - 1);
    // A key that moves nowhere reports nothing, unlike a click on the current cell, which calls
    // OnSelectItem again.
    if (col != FCol || row != FRow) SelectCell(col, row);
}

// ------------------------------------------------------------ drawing

const QImage& TOVThumbnail2::GreyedThumbnail(int i) {
    // The reference points into FGreyed and holds only until the next load refills that vector.
    // The index must be within the loaded items, which DrawCell checks before it calls this.
    QImage& greyed = FGreyed[size_t(i)];
    if (greyed.isNull()) {
        TBitmap32 work;
        ImageToBitmap(FThumbnails[size_t(i)], work);
        DesaturateBitmap(work);
        greyed = BitmapImage(work);
    }
    return greyed;
}

void TOVThumbnail2::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), ToQColor(FColor));
    if (!FItems) return;
    const QSize area = viewport()->size();
    const int top = TopRow(), left = LeftCol();
    // The loops go on while a cell's near edge is inside the viewport, so cells cut off at the
    // bottom or right are painted too.
    for (int row = top; row < FRowCount && (row - top) * FRowHeight < area.height(); ++row)
        for (int col = left; col < FColCount && (col - left) * FColWidth < area.width(); ++col) {
            const QRect cell = CellRect(col, row);
            if (cell.intersects(event->rect())) DrawCell(painter, col, row, cell);
        }
}

void TOVThumbnail2::DrawCell(QPainter& painter, int col, int row, const QRect& cell) {
    const int i = row * FColCount + col;
    // Items added to the list since the last load have no cell content yet.
    if (i >= ItemCount() || size_t(i) >= FThumbnails.size()) return;
    const int l = cell.left(), t = cell.top();
    const int pw = FPictureWidth, ph = FPictureHeight;
    const bool selected = col == FCol && row == FRow;
    const bool enabled = GetItemEnabled(i);
    // The frame.
    const QRect frame(QPoint(l + 10, t + 10), QPoint(l + pw + 19, t + ph + 19));
    if (selected)
        DrawRectangle(painter, frame, ToQColor(BlendColor(enabled ? clHighlight : clBlack, FColor, enabled ? 100 : 30)),
                      2, ToQColor(BlendColor(clBlack, FColor, 10)));
    else
        DrawRectangle(painter, frame, ToQColor(BlendColor(clBlack, FColor, 20)), 1,
                      ToQColor(BlendColor(clBlack, FColor, 5)));
    // The picture, greyed for a disabled item unless it is the selected one.
    const QPoint at(l + (cell.width() + 10 - pw) / 2, t + 15);
    painter.drawImage(at, enabled || selected ? FThumbnails[size_t(i)] : GreyedThumbnail(i));
    if (FShowCheckBox) {
        const QColor pen = ToQColor(selected && enabled ? BlendColor(clHighlight, FColor, 100)
                                                        : BlendColor(clBlack, FColor, 30));
        // Drawn after the picture because it covers its lower left corner: the box starts at t +
        // ph + 6 and the picture reaches down to t + ph + 14.
        DrawCheckBox(painter, l + 13, t + ph + 6, GetChecked(i), pen, ToQColor(FColor));
    }
    if (FShowTitle) {
        // bottomRight of a QRect is the last pixel inside, so one is added to reach the true edge.
        // With the row height from UpdateLayout, 26 pixels remain for the title.
        const QRectF titleRect(QPoint(l + 10, t + ph + 24), cell.bottomRight() + QPoint(1, 1));
        // Word-wrapped; a word longer than the cell is broken where it fits.
        QTextOption option(Qt::AlignHCenter | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const QString& title = FTitleTexts[size_t(i)];
        // The clip set for this title must not reach the cells drawn next, so the painter's state
        // is saved here and restored after the text.
        painter.save();
        painter.setClipRect(titleRect);
        painter.setFont(font());
        if (selected) {
            // The highlight covers only the space the wrapped text takes. It is measured with the
            // same rectangle and options as the drawing below, so the two match, and is cut to the
            // title's area when the text is too long.
            painter.fillRect(painter.boundingRect(titleRect, title, option).intersected(titleRect), ToQColor(clHighlight));
            painter.setPen(ToQColor(clHighlightText));
        } else {
            painter.setPen(palette().color(QPalette::Active, QPalette::Text));
        }
        painter.drawText(titleRect, title, option);
        painter.restore();
    }
}
