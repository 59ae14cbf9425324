#include "FFileList.h"

#include "BitmapImage.h"
#include "CreatorPage.h"
#include "CreatorGlyphs.h"
#include "FileDrops.h"
#include "FileListGrid.h"
#include "FileUtil.h"
#include "Folders.h"
#include "MessageBoxes.h"
#include "uCreatorProject.h"
#include "uCreatorTools.h"
#include "uMyButton2.h"
#include "uOVThumbnail2.h"
#include "ui_FFileList.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRowHeight = 36;
constexpr int kNamesShown = 10;

// Paths one per line for a message, the first kNamesShown of them.
QString PathLines(const std::vector<std::string>& paths) {
    QString lines;
    for (size_t i = 0; i < paths.size() && i < size_t(kNamesShown); ++i)
        lines += QStringLiteral("\n") + FromStored(paths[i]);
    if (paths.size() > size_t(kNamesShown))
        lines += QStringLiteral("\n... and %1 more").arg(paths.size() - size_t(kNamesShown));
    return lines;
}

// A path the project file cannot keep as it is: the list is stored as INI
// keys, which end at "=" and at a line break.
bool StorablePath(const std::string& path) { return path.find_first_of("=\r\n") == std::string::npos; }

void SetUpToolButton(TMyButton2* button, TToolGlyph glyph, bool viewButton) {
    button->SetShowCaption(false);
    button->SetShadowColor(QColor(230, 230, 230));
    button->SetShadowBackColor(QColor(192, 192, 192));
    button->SetIntensity(70);
    button->SetHoverColor(QColor(232, 232, 232));
    button->SetHoverIntensity(viewButton ? 40 : 70);
    button->SetShadow(viewButton);
    button->SetImage(ToolGlyph(glyph));
    button->setCursor(Qt::PointingHandCursor);
}

}  // namespace

TfmFileList::TfmFileList(const TCreatorServices& services, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfmFileList>()), FServices(services) {
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Pictures List"));
    MakeWhitePage(this);
    ui->pnlHeader->SetRightMargin(100);
    ui->ImgThumb->installEventFilter(this);

    SetUpToolButton(ui->btnList, TToolGlyph::ListView, true);
    SetUpToolButton(ui->btnThumb, TToolGlyph::ThumbnailsView, true);
    SetUpToolButton(ui->MyButton21, TToolGlyph::AddImage, false);
    SetUpToolButton(ui->MyButton22, TToolGlyph::RemoveImage, false);
    SetUpToolButton(ui->MyButton23, TToolGlyph::ClearImages, false);
    ui->btnList->SetDown(true);
    connect(ui->btnList, &TMyButton2::clicked, this, [this] { ViewList(); });
    connect(ui->btnThumb, &TMyButton2::clicked, this, [this] { ViewThumbnail(); });
    connect(ui->MyButton21, &TMyButton2::clicked, this, [this] { AddPicture(); });
    connect(ui->MyButton22, &TMyButton2::clicked, this, [this] { SpeedButton2Click(); });
    connect(ui->MyButton23, &TMyButton2::clicked, this, [this] { Button1Click(); });

    FModel = new TFileListModel(FEntries, this);
    QTableView* grid = ui->sgFiles;
    grid->setModel(FModel);
    grid->setItemDelegate(new TFileListDelegate(*FModel, grid));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->setShowGrid(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list: moving its current row with Tab would also move
    // the selection when the list is hidden with the focus on it.
    grid->setTabKeyNavigation(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setWordWrap(false);
    grid->setColumnWidth(0, 7);
    grid->setColumnWidth(1, 20);
    grid->setColumnWidth(2, 40);
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    grid->setColumnHidden(4, true);
    grid->setColumnHidden(5, true);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { ListRowChanged(current.row() + 1); });
    ui->pnlThumb->hide();
}

TfmFileList::~TfmFileList() = default;

// ------------------------------------------------------------------- first show

void TfmFileList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (FShown || event->spontaneous()) return;
    FShown = true;
    FormShow();
}

// Drops on the list view, the thumbnails view over the project's files.
void TfmFileList::FormShow() {
    ui->sgFiles->viewport()->setAcceptDrops(true);
    ui->sgFiles->viewport()->installEventFilter(this);

    FThumbnails = new TOVThumbnail2(ui->pnlThumb);
    FThumbnails->setObjectName("Thumbnails");
    auto* layout = new QVBoxLayout(ui->pnlThumb);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FThumbnails);
    FThumbnails->OnSelectItem = [this](QObject*, int index) { ThumbnailSelectItem(index); };
    FThumbnails->SetColor(clWhite);
    FThumbnails->SetShowCheckBox(false);
    FThumbnails->SetShowTitle(false);
    FThumbnails->SetBorder(true, true);
    FThumbnails->SetItems(FFileList ? &FFileList->Files : nullptr);
    ui->pnlThumb->setGeometry(ui->sgFiles->geometry());
    move(0, 0);
}

// ------------------------------------------------------------- project

void TfmFileList::SetFileList(TOVCFileList* list) {
    FFileList = list;
    if (FThumbnails) FThumbnails->SetItems(list ? &list->Files : nullptr);
}

// The project's list becomes the rows' list at once, so that the rows, the
// thumbnails (which show the project's list) and the project hold the same
// entries in the same order. The first entry is selected.
void TfmFileList::LoadFromProject() {
    if (!FFileList) return;
    std::vector<std::string> existing;
    for (const std::string& path : FFileList->Files)
        if (FileExists(path)) existing.push_back(path);
    AppendEntries(existing, true);
    StoreToProject();
    UpdateCountLabel();
    RefreshViews(1);
}

void TfmFileList::StoreToProject() {
    if (!FFileList) return;
    FFileList->Clear();
    for (const TImageEntry& entry : FEntries) FFileList->Add(entry.Path, true);
}

void TfmFileList::ClearList() {
    FEntries.clear();
    StoreToProject();
    RefreshViews(0);
}

// ------------------------------------------------------------ selection
//
// The page has one selection, FSelected: the list's current row, the cell
// the thumbnails highlight and the preview picture all show it, and Remove
// takes it out (or the range of rows selected around it in the list view).
// Every change of the entries ends by selecting an entry anew, and a pick
// in either view selects through SelectEntry.

void TfmFileList::SelectEntry(int row) {
    row = ItemCount() == 0 ? 0 : std::clamp(row, 1, ItemCount());
    FSelected = row;
    FSyncing = true;
    // The list: the entry's row current and selected alone.
    QItemSelectionModel* list = ui->sgFiles->selectionModel();
    if (row == 0)
        list->clear();
    else
        list->setCurrentIndex(FModel->index(row - 1, 3),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The thumbnails: the entry's cell.
    if (FThumbnails) FThumbnails->SetItemIndex(std::max(row, 1) - 1);
    FSyncing = false;
    ShowSelectedRow();
}

void TfmFileList::ListRowChanged(int row) {
    if (FSyncing) return;
    FSelected = ItemCount() == 0 ? 0 : std::clamp(row, 1, ItemCount());
    FSyncing = true;
    if (FThumbnails && FSelected > 0) FThumbnails->SetItemIndex(FSelected - 1);
    FSyncing = false;
    ShowSelectedRow();
}

// A pick in the grid is one entry: no range of the list stays selected.
void TfmFileList::ThumbnailSelectItem(int index) {
    if (!FSyncing) SelectEntry(index + 1);
}

int TfmFileList::CurrentRow() const { return FSelected; }

void TfmFileList::sgFilesSelectCell(int row) {
    if (ItemCount() == 0 || row < 1 || row > ItemCount()) {
        ui->ImgThumb->clear();
        return;
    }
    ui->ImgThumb->setPixmap(QPixmap::fromImage(WrapBitmap(FEntries[size_t(row - 1)].Large).copy()));
}

void TfmFileList::ShowSelectedRow() { sgFilesSelectCell(FSelected); }

// After the entries changed: the list shows them anew, the thumbnails too
// when they are in view (hidden, they read the list when they are shown
// next), and row (1 .. ItemCount; none for an empty list) is selected.
void TfmFileList::RefreshViews(int row) {
    FSyncing = true;
    FModel->Refresh();
    FSyncing = false;
    if (ThumbnailsShown()) RefreshThumbnails();
    SelectEntry(row);
}

bool TfmFileList::Listed(const std::string& path) const {
    return std::any_of(FEntries.begin(), FEntries.end(), [&](const TImageEntry& e) { return e.Path == path; });
}

void TfmFileList::UpdateCountLabel() { ui->lblTotalImages->setText(QStringLiteral("Images : %1").arg(ItemCount())); }

// ------------------------------------------------------------------ adding

// Reads the files and appends their rows. On load a file that cannot be
// read keeps its row with a blank thumbnail, and one message names them
// all; on add it is left out, with a message of its own.
void TfmFileList::AppendEntries(const std::vector<std::string>& paths, bool keepUnreadable) {
    std::vector<std::string> unreadable;
    for (TImageEntry& entry : MakeImageEntries(paths)) {
        if (!entry.Readable && !keepUnreadable)
            MessageDlg(QStringLiteral("Error while adding file.\r\n") + FromStored(entry.Path + ": " + entry.Error),
                       TDlgKind::Error, QMessageBox::Ok, this);
        if (!entry.Readable) unreadable.push_back(entry.Path);
        if (entry.Readable || keepUnreadable) FEntries.push_back(std::move(entry));
    }
    if (unreadable.empty() || !keepUnreadable) return;
    MessageDlg(QStringLiteral("These files cannot be read; they stay in the list without a thumbnail:") +
                   PathLines(unreadable),
               TDlgKind::Warning, QMessageBox::Ok, this);
}

void TfmFileList::AddFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> accepted, refused;
    for (const std::string& path : paths) {
        if (!IsImageListFile(path)) continue;
        if (!StorablePath(path)) {
            refused.push_back(path);
            continue;
        }
        if (Listed(path) || std::find(accepted.begin(), accepted.end(), path) != accepted.end()) {
            MessageDlg(QStringLiteral("File '%1' already exist in the list.").arg(FromStored(path)), TDlgKind::Error,
                       QMessageBox::Ok, this);
            continue;
        }
        accepted.push_back(path);
    }
    if (!refused.empty())
        MessageDlg(QStringLiteral("These files cannot be added: their path holds \"=\" or a line break, which a "
                                  "project file cannot keep. Rename them or move them to another folder:") +
                       PathLines(refused),
                   TDlgKind::Error, QMessageBox::Ok, this);
    AppendEntries(accepted, false);
    StoreToProject();
    UpdateCountLabel();
    RefreshViews(FSelected > 0 ? FSelected : 1);
}

// "Add Image": the dialog opens in the shared folder of sample projects.
void TfmFileList::AddPicture() {
    const std::string folder = ResolveStoredName(GetCommonDir(), "Files");
    const QStringList chosen = FServices.ChooseImageFiles(this, PathToQt(folder));
    if (chosen.isEmpty()) return;
    std::vector<std::string> paths;
    for (const QString& file : chosen) paths.push_back(PathFromQt(file));
    AddFiles(paths);
}

void TfmFileList::GridFilesDropped(const QList<QUrl>& urls) {
    std::vector<std::string> paths;
    for (const QUrl& url : urls)
        if (url.isLocalFile()) paths.push_back(PathFromQt(url.toLocalFile()));
    if (!paths.empty()) AddFiles(paths);
}

// ------------------------------------------------------------- removing

void TfmFileList::SpeedButton2Click() {
    if (ItemCount() == 0) return;
    RemoveSelectedRows();
    UpdateCountLabel();
}

// The selected entry goes, or the range of rows selected around it in the
// list view; the row that takes the first one's place (or the new last
// row) is selected.
void TfmFileList::RemoveSelectedRows() {
    int top = FSelected, bottom = top;
    for (const QModelIndex& index : ui->sgFiles->selectionModel()->selectedRows()) {
        if (index.row() >= ItemCount()) continue;
        top = std::min(top, index.row() + 1);
        bottom = std::max(bottom, index.row() + 1);
    }
    if (top < 1 || top > bottom || bottom > ItemCount()) return;
    for (int i = top; i <= bottom; ++i) DeleteRow(top);
    StoreToProject();
    if (top >= ItemCount() + 1) --top;
    RefreshViews(top);
}

void TfmFileList::DeleteRow(int row) { FEntries.erase(FEntries.begin() + (row - 1)); }

// "Clear Images".
void TfmFileList::Button1Click() {
    ClearList();
    UpdateCountLabel();
}

// ---------------------------------------------------------------- views

bool TfmFileList::ThumbnailsShown() const { return FThumbnails && ui->pnlThumb->isVisible(); }

void TfmFileList::ViewList() {
    StoreToProject();
    ui->sgFiles->show();
    ui->pnlThumb->hide();
    ui->btnList->SetDown(true);
    ui->btnThumb->SetDown(false);
    ui->sgFiles->setFocus();
}

// The grid shows one entry: a range selected in the list view narrows to
// the selected entry, which is what Remove then takes out.
void TfmFileList::ViewThumbnail() {
    if (!FThumbnails) return;
    StoreToProject();
    RefreshThumbnails();
    SelectEntry(FSelected);
    ui->pnlThumb->show();
    ui->sgFiles->hide();
    ui->btnThumb->SetDown(true);
    ui->btnList->SetDown(false);
    FThumbnails->setFocus();
}

void TfmFileList::RefreshThumbnails() {
    if (!FThumbnails) return;
    FThumbnails->Reload();
    if (ThumbnailsShown()) FThumbnails->viewport()->update();
}


// ------------------------------------------------------------- preview

void TfmFileList::BtnPreviewClick() {
    const int row = FSelected;
    if (row < 1 || !CreatorProject) return;
    const std::string path = FEntries[size_t(row - 1)].Path;
    if (FileExists(path)) FServices.PreviewFile(*CreatorProject, path);
}

// ---------------------------------------------------- drops and clicks

bool TfmFileList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->ImgThumb && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && ui->ImgThumb->rect().contains(mouse->position().toPoint()))
            BtnPreviewClick();
        return true;
    }
    if (watched == ui->sgFiles->viewport() &&
        TakeFileDrop(event, [this](const QList<QUrl>& urls) { GridFilesDropped(urls); }))
        return true;
    return QWidget::eventFilter(watched, event);
}
