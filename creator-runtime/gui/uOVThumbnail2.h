// The thumbnail grid: the pictures and water projects of a list, each in a
// cell of its own with its thumbnail, an optional check box (the user's
// favourites) and an optional title below. Designed windows let the user
// pick the current picture with it; the creator's images list shows its
// pictures in one.
//
// Cells are PictureWidth + 20 wide and PictureHeight + 20 high (30 more
// with titles). With MultiRows the cells fill rows as wide as the control
// and scroll up and down; without, they stand in one row that scrolls
// sideways. Item i sits in row i div ColCount, column i mod ColCount.
//
// Every item is read on its own: a file that is missing, cannot be decoded
// or is no picture or project gets a blank thumbnail and its file name as
// title in its own cell, and nothing is raised or shown: the grid reads its
// list again at every change, so the one who made the list says what could
// not be read.
#pragma once

#include "SystemColors.h"
#include "TDesignedControl.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>
#include <functional>
#include <string>
#include <vector>

// Sender (always none) and the selected item.
using TOVThumbnailSelectItemEvent = std::function<void(QObject* sender, int itemIndex)>;

class TOVThumbnail2 : public QAbstractScrollArea, public TDesignedControl {
    Q_OBJECT
public:
    static constexpr int kMaxPictureSide = 512;

    explicit TOVThumbnail2(QWidget* parent = nullptr);
    QWidget* Widget() override { return this; }

    // The full paths of the pictures and projects. The grid neither owns
    // nor copies the list: it must live, unchanged but through Reload, as
    // long as it is set. nullptr: none.
    const std::vector<std::string>* Items() const { return FItems; }
    // Sets the list, lays the cells out and loads the thumbnails.
    void SetItems(const std::vector<std::string>* items);
    // Loads the thumbnails of the list again (after it changed) and lays
    // the cells out anew.
    void Reload();
    int ItemCount() const { return FItems ? int(FItems->size()) : 0; }
    // One title per item: a project's title, else the file name.
    const std::vector<std::string>& Titles() const { return FTitles; }
    // The thumbnail of item i (PictureWidth x PictureHeight).
    const QImage& Thumbnail(int i) const { return FThumbnails.at(size_t(i)); }

    // The item of the current cell (limited to the last item, then to 0).
    int ItemIndex() const;
    // Makes item i's cell current (the last item's for an index behind
    // it), which reports it to OnSelectItem.
    void SetItemIndex(int i);

    // Check marks and enabled flags, per item; they grow with the list.
    // Reading beyond them gives false; negative indexes are ignored.
    bool GetChecked(int i) const;
    void SetChecked(int i, bool checked);
    bool GetItemEnabled(int i) const;
    void SetItemEnabled(int i, bool enabled);

    int PictureWidth() const { return FPictureWidth; }
    void SetPictureWidth(int width);
    int PictureHeight() const { return FPictureHeight; }
    void SetPictureHeight(int height);
    bool ShowCheckBox() const { return FShowCheckBox; }
    void SetShowCheckBox(bool show);
    bool ShowTitle() const { return FShowTitle; }
    void SetShowTitle(bool show);
    bool MultiRows() const { return FMultiRows; }
    void SetMultiRows(bool multiRows);
    // The grid's colour, from which the frames and check boxes are blended.
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    // The border: none, or single (3D when Ctl3D, else a flat line).
    void SetBorder(bool single, bool ctl3D);

    // The grid's geometry (cells in pixels, counts, current and first shown
    // cell).
    int DefaultColWidth() const { return FColWidth; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return FRowHeight; }
    void SetDefaultRowHeight(int height);
    int ColCount() const { return FColCount; }
    int RowCount() const { return FRowCount; }
    int Col() const { return FCol; }
    int Row() const { return FRow; }
    int TopRow() const;
    int LeftCol() const;
    // The cell's rectangle in the viewport (it may lie outside it).
    QRect CellRect(int col, int row) const;
    // The cell under a point of the viewport; false outside the cells.
    bool CellAt(const QPoint& point, int& col, int& row) const;
    // The check box zone of the cell under the point, for an enabled item.
    bool OnCheckBox(const QPoint& point) const;

    TOVThumbnailSelectItemEvent OnSelectItem;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void LoadThumbnails();
    void UpdateLayout();
    void UpdateScrollBars();
    void SelectCell(int col, int row);
    void ScrollIntoView(int col, int row);
    void DrawCell(QPainter& painter, int col, int row, const QRect& cell);
    const QImage& GreyedThumbnail(int i);

    const std::vector<std::string>* FItems = nullptr;
    std::vector<std::string> FTitles;
    std::vector<QString> FTitleTexts;  // the titles for display
    std::vector<QImage> FThumbnails;
    std::vector<QImage> FGreyed;  // made when a disabled item is first drawn
    std::vector<uint8_t> FChecked;
    std::vector<uint8_t> FItemEnabled;
    int FPictureWidth = 80;
    int FPictureHeight = 60;
    bool FShowCheckBox = false;
    bool FShowTitle = false;
    bool FMultiRows = true;
    TColor FColor = clWindow;
    int FColWidth = 100;
    int FRowHeight = 80;
    int FColCount = 1;  // one empty cell until there are items
    int FRowCount = 1;
    int FCol = 0;
    int FRow = 0;
};
