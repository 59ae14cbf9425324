// The images list's list view: the model that shows the page's entries one
// per row (its small thumbnail, its title above its path) and the drawing
// of a row. With no entries the view keeps one blank row.
#pragma once

#include "uImageEntries.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <vector>

class TFileListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Columns: 0 and 1 margins, 2 the small thumbnail, 3 title and path,
    // 4 the path (not drawn), 5 empty.
    static constexpr int kColumnCount = 6;

    explicit TFileListModel(const std::vector<TImageEntry>& entries, QObject* parent = nullptr);

    // After the entries changed.
    void Refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The entry a row shows; nullptr for the blank row of an empty list.
    const TImageEntry* Entry(int row) const;

private:
    const std::vector<TImageEntry>& FEntries;
};

class TFileListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TFileListDelegate(const TFileListModel& model, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const TFileListModel& FModel;
};
