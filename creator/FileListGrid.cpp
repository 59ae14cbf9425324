/*
 * Serves a vector of image entries as table rows and paints them. The model holds a reference to
 * the vector, not a copy, so the vector must outlive it and every change must be followed by
 * Refresh. Both data and the delegate's paint look a row up through Entry, whose nullptr for the
 * blank row leaves that row without text or picture.
 */
#include "FileListGrid.h"

#include "BitmapImage.h"
#include "FileUtil.h"

#include <QApplication>
#include <QPainter>

TFileListModel::TFileListModel(const std::vector<TImageEntry>& entries, QObject* parent)
    : QAbstractTableModel(parent), FEntries(entries) {}

void TFileListModel::Refresh() {
    // The reset makes attached views ask for the row count again and drop their selection, since
    // old indexes may no longer fit the vector.
    beginResetModel();
    endResetModel();
}

int TFileListModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, hence 0 below a valid parent; an empty vector gives max(1,
    // 0) = 1, the blank row.
    return parent.isValid() ? 0 : std::max<int>(1, int(FEntries.size()));
}

int TFileListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

const TImageEntry* TFileListModel::Entry(int row) const {
    // The sign is tested before the cast, because -1 as size_t would be a huge number. In an empty
    // list row 0 fails 0 < 0.
    return row >= 0 && size_t(row) < FEntries.size() ? &FEntries[size_t(row)] : nullptr;
}

QVariant TFileListModel::data(const QModelIndex& index, int role) const {
    const TImageEntry* entry = Entry(index.row());
    if (!entry) return {};
    if (role == Qt::DisplayRole && index.column() == 3) return FromStored(entry->Title);
    if (role == Qt::DisplayRole && index.column() == 4) return FromStored(entry->Path);
    if (role == Qt::ToolTipRole && index.column() >= 2) return FromStored(entry->Path);
    return {};
}

TFileListDelegate::TFileListDelegate(const TFileListModel& model, QObject* parent)
    : QStyledItemDelegate(parent), FModel(model) {}

// Rows alternate white and light grey (the first white); the selected row
// takes the highlight, except the blank row of an empty list. The title is
// bold above the path; the thumbnail sits in its own column.
void TFileListDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const TImageEntry* entry = FModel.Entry(index.row());
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette palette = QApplication::palette();
    // Row 0 gives 1 % 2 = 1, white; row 1 gives 2 % 2 = 0, grey.
    QColor background = (index.row() + 1) % 2 ? QColor(Qt::white) : QColor(240, 240, 240);
    QColor text = Qt::black;
    if (selected) {
        background = entry ? palette.color(QPalette::Highlight) : QColor(Qt::white);
        if (entry) text = palette.color(QPalette::HighlightedText);
    }
    p->save();
    p->fillRect(cell, background);
    if (entry && index.column() == 3) {
        QFont bold = option.font;
        bold.setBold(true);
        p->setPen(text);
        p->setFont(bold);
        const int width = cell.width() - 8;
        // A picture has no title of its own: its file name stands there.
        const QString title = FromStored(entry->Title.empty() ? ExtractFileName(entry->Path) : entry->Title);
        p->drawText(QRect(cell.left() + 4, cell.top() + 2, width, 16), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(bold).elidedText(title, Qt::ElideRight, width));
        p->setFont(option.font);
        const QString path = FromStored(entry->Path);
        // Shortened in the middle, so that the start of the path and its file name both stay
        // readable.
        p->drawText(QRect(cell.left() + 4, cell.top() + 18, width, 16), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(option.font).elidedText(path, Qt::ElideMiddle, width));
    } else if (entry && index.column() == 2) {
        p->drawImage(cell.left() + 2, cell.top() + 5, WrapBitmap(entry->Small));
        p->setPen(QColor(160, 160, 170));
        // A one-pixel outline covers one pixel more than the size given. A thumbnail 40 wide fills
        // columns 2 to 41 of the cell, and its frame stands just outside at 1 and 42.
        p->drawRect(cell.left() + 1, cell.top() + 4, entry->Small.Width() + 1, entry->Small.Height() + 1);
    }
    p->restore();
}
