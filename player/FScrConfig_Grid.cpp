// The playlist grid: two columns (the enable box and the picture with its
// title, description and number), rows 70 pixels high, drawn here; a press
// on the box column ticks or clears the row.
#include "FScrConfig.h"

#include "BitmapImage.h"
#include "ui_FScrConfig.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <exception>

namespace {

// The box is drawn 7 pixels in and is 11 wide, so it ends at 18 and leaves one pixel free in this
// column.
constexpr int kCheckColumnWidth = 19;
constexpr int kPictureColumnWidth = 371;
// The tick and the ring in DrawCheckBox use fixed offsets that fit a size of 11; change them
// together with this.
constexpr int kCheckSize = 11;

// Colours of the rows (all greys).
const QColor kEvenBackground(0xF0, 0xF0, 0xF0);
const QColor kOddBackground(0xF8, 0xF8, 0xF8);
const QColor kText(0x50, 0x50, 0x50);
const QColor kSelectedBackground(0xE0, 0xE0, 0xE0);
const QColor kSelectedText(0x40, 0x40, 0x40);
const QColor kSelectedEdge(0xD0, 0xD0, 0xD0);
const QColor kRowNumber(0xAA, 0xAA, 0xAA);

// Hands the painting of both grid columns to the window, which owns the row data. It holds
// references only, and the grid is its parent, so the grid deletes it.
class TCatalogGridDelegate : public QStyledItemDelegate {
public:
    TCatalogGridDelegate(TfmScrConfig& window, QTableWidget& grid)
        : QStyledItemDelegate(&grid), FWindow(window), FGrid(grid) {}

    // The selected look follows the grid's current row, not the cell's own state, so both cells of
    // a row change together. The save and restore pair keeps the pens, fonts and hints set while
    // drawing from leaking into the next cell.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        FWindow.sgCatalogListDrawCell(*painter, option.rect, index.row(), index.column(),
                                      index.row() == FGrid.currentRow());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return {index.column() == 0 ? kCheckColumnWidth : kPictureColumnWidth, TfmScrConfig::kRowHeight};
    }

private:
    TfmScrConfig& FWindow;
    QTableWidget& FGrid;
};

}  // namespace

void TfmScrConfig::SetupGrid() {
    QTableWidget* grid = ui->sgCatalogList;
    grid->setItemDelegate(new TCatalogGridDelegate(*this, *grid));
    // This must come before the widths are set: the header raises any narrower section to its
    // minimum size, which by default may be more than 19.
    grid->horizontalHeader()->setMinimumSectionSize(kCheckColumnWidth);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    // The picture column takes whatever width is left, so the width set for it below gives way
    // once the grid is laid out.
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid->setColumnWidth(0, kCheckColumnWidth);
    grid->setColumnWidth(1, kPictureColumnWidth);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One wheel or arrow step counts in pixels in this scroll mode; 70 / 2 moves the list by half
    // a row.
    grid->verticalScrollBar()->setSingleStep(kRowHeight / 2);
    QPalette pal = grid->palette();
    // The base colour fills the area below the last row.
    pal.setColor(QPalette::Base, kOddBackground);
    grid->setPalette(pal);
    // Without tracking, move events would arrive only while a button is held, and the pointer
    // would not change over the boxes.
    grid->viewport()->setMouseTracking(true);
    // Mouse events go to the viewport, not to the table widget itself, so the filter has to sit
    // there.
    grid->viewport()->installEventFilter(this);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& pos) { PopupMenu3->popup(grid->viewport()->mapToGlobal(pos)); });
    // Moving between the two columns of one row is no new selection. While FSelectSuppressed is
    // above zero, changes of the current row made by code are ignored too. The row is -1 when the
    // grid has no current cell left.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (FSelectSuppressed > 0 || row == previousRow) return;
        sgCatalogListSelectCell(row);
        // The whole viewport is repainted because the old row must lose the selected look in both
        // of its columns.
        ui->sgCatalogList->viewport()->update();
    });
}

// Watches the viewport's presses and moves, then passes them on, so the grid still selects the row
// itself. The filter runs first, which means a box is already ticked or cleared when the current
// row changes.
bool TfmScrConfig::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->sgCatalogList->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                const QModelIndex index = ui->sgCatalogList->indexAt(mouse->position().toPoint());
                // A press below the last row has no valid index and changes nothing.
                if (index.isValid()) sgCatalogListMouseDown(index.row(), index.column());
            }
        } else if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Right of the last column columnAt gives -1, which shows the arrow.
            sgCatalogListMouseMove(ui->sgCatalogList->columnAt(mouse->position().toPoint().x()));
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A press on a check cell ticks or clears it; any press enables Apply.
void TfmScrConfig::sgCatalogListMouseDown(int row, int col) {
    if (row < 0 || row >= int(FRows.size())) return;
    if (col == 0) {
        TCatalogRow& entry = FRows[size_t(row)];
        // An empty value counts as enabled, so the first press on such a row stores "0" and the
        // next one "1".
        const bool enable = !entry.Enabled();
        entry.Value.assign(1, enable ? '1' : '0');
        // Painting reads the cell's text and not the row's value, so the cell has to follow before
        // the repaint.
        SetCheckCell(row);
        ui->sgCatalogList->viewport()->update();
    }
    EnableApply();
}

// Over the check column the pointer is a hand.
void TfmScrConfig::sgCatalogListMouseMove(int col) {
    ui->sgCatalogList->viewport()->setCursor(col == 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// An 11 x 11 box in the text colour; ticked, it holds a two-stroke tick. A
// one-pixel ring inside the box is cleared in both states so that the tick
// never touches the box.
void TfmScrConfig::DrawCheckBox(QPainter& painter, int x, int y, bool checked, const QColor& text,
                                const QColor& background) {
    // Smoothing off keeps the one-pixel lines on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(x, y, kCheckSize, kCheckSize), background);
    painter.setPen(QPen(text, 1));
    painter.setBrush(Qt::NoBrush);
    // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's size, hence
    // the minus one: from x = 10 it covers 10 to 20, which is 11 pixels.
    painter.drawRect(QRect(x, y, kCheckSize - 1, kCheckSize - 1));
    if (checked) {
        painter.setPen(QPen(text, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawLine(x + 1, y + 4, x + 5, y + 8);
        painter.drawLine(x + 3, y + 8, x + 9, y + 2);
        // Trims the thick strokes at the foot of the tick, on both sides of the pixel at (4, 8).
        painter.fillRect(QRect(x + 3, y + 8, 1, 1), background);
        painter.fillRect(QRect(x + 5, y + 8, 1, 1), background);
    }
    // The ring covers offsets 1 to 9, just inside the box at 0 and 10. It comes last because it
    // cuts off the stroke ends that reach it.
    painter.setPen(QPen(background, 1));
    painter.drawRect(QRect(x + 1, y + 1, 8, 8));
}

void TfmScrConfig::sgCatalogListDrawCell(QPainter& painter, const QRect& rect, int row, int col, bool selected) {
    // Exceptions must not travel through Qt's event handling; caught here, they also let the
    // delegate restore the painter.
    try {
        const QColor background = selected ? kSelectedBackground : (row % 2 == 0 ? kEvenBackground : kOddBackground);
        const QColor text = selected ? kSelectedText : kText;
        painter.fillRect(rect, background);
        if (selected) {
            painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 2), kSelectedEdge);
            // bottom() is the last pixel row inside the rectangle: for a cell from 0 to 69 this
            // fills rows 68 and 69.
            painter.fillRect(QRect(rect.left(), rect.bottom() - 1, rect.width(), 2), kSelectedEdge);
        }
        // A grid row without a matching entry gets its background only.
        if (row < 0 || row >= int(FRows.size())) return;
        const TCatalogRow& entry = FRows[size_t(row)];

        if (col == 0) {
            const QTableWidgetItem* item = ui->sgCatalogList->item(row, 0);
            const QString cell = item ? item->text() : QString();
            if (cell == QLatin1String("TRUE") || cell == QLatin1String("FALSE"))
                DrawCheckBox(painter, rect.left() + 7, rect.top() + 30, cell == QLatin1String("TRUE"), text,
                             background);
            return;
        }

        // The picture is centred in height, (70 - 60) / 2 = 5 pixels from the top. It ends at 12 +
        // 80 = 92, which leaves 8 pixels before the text at 100.
        painter.drawImage(QPoint(rect.left() + 12, rect.top() + (kRowHeight - kThumbHeight) / 2), Thumbnail(row));

        QFont font = ui->sgCatalogList->font();
        QFont bold = font;
        bold.setBold(true);
        painter.setPen(text);
        painter.setFont(bold);
        const int textLeft = rect.left() + 100;
        // In a very narrow column the width stops at zero instead of going negative.
        const int textWidth = std::max(0, rect.right() - textLeft - 4);
        const QFontMetrics boldMetrics(bold);
        painter.drawText(QRect(textLeft, rect.top() + 6, textWidth, boldMetrics.height()), Qt::AlignLeft | Qt::AlignTop,
                         boldMetrics.elidedText(FromStored(entry.Title), Qt::ElideRight, textWidth));

        // The description, word-wrapped, in as many whole lines as fit.
        painter.setFont(font);
        QString description = FromStored(entry.Description);
        // The pairs are replaced first; the other way round, one CR LF would turn into two line
        // breaks.
        description.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QFontMetrics metrics(font);
        // For a cell from 0 to 69 the room is 69 - 10 - 28 = 31 pixels, so a line spacing of 14
        // gives two lines.
        const int lines = std::max(0, (rect.bottom() - 10 - (rect.top() + 28)) / metrics.lineSpacing());
        if (lines > 0)
            painter.drawText(QRect(textLeft, rect.top() + 28, textWidth, lines * metrics.lineSpacing()),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, description.trimmed());

        QFont number(QStringLiteral("Tahoma"));
        number.setPointSize(7);
        number.setBold(true);
        painter.setFont(number);
        painter.setPen(kRowNumber);
        // The number ends 300 pixels from the cell's left edge however wide the column is. Rows
        // count from 0 inside and from 1 on screen.
        painter.drawText(QRect(rect.left(), rect.bottom() - 15, 300, 15), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(row + 1));
    } catch (const std::exception&) {
        // A row that cannot be drawn stays as far as it got.
    }
}
