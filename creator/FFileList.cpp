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
            [this](const QModelIndex& current) { sgFilesSelectCell(current.row() + 1); });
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
// entries in the same order.
void TfmFileList::LoadFromProject() {
    if (!FFileList) return;
    std::vector<std::string> existing;
    for (const std::string& path : FFileList->Files)
        if (FileExists(path)) existing.push_back(path);
    AppendEntries(existing, true);
    StoreToProject();
    RefreshGrid(FEntries.empty() ? 0 : 1);
    ShowSelectedRow();
    UpdateCountLabel();
    if (ThumbnailsShown()) RefreshThumbnails();
}

void TfmFileList::StoreToProject() {
    if (!FFileList) return;
    FFileList->Clear();
    for (const TImageEntry& entry : FEntries) FFileList->Add(entry.Path, true);
}

void TfmFileList::ClearList() {
    FEntries.clear();
    RefreshGrid(0);
    ui->ImgThumb->clear();
    StoreToProject();
}

// ----------------------------------------------------------------- rows

int TfmFileList::CurrentRow() const {
    const QModelIndex current = ui->sgFiles->currentIndex();
    return current.isValid() && current.row() < ItemCount() ? current.row() + 1 : 0;
}

void TfmFileList::sgFilesSelectCell(int row) {
    if (ItemCount() == 0 || row < 1 || row > ItemCount()) return;
    ui->ImgThumb->setPixmap(QPixmap::fromImage(WrapBitmap(FEntries[size_t(row - 1)].Large).copy()));
}

void TfmFileList::ShowSelectedRow() { sgFilesSelectCell(CurrentRow()); }

// The model shows the entries anew; currentRow (1 .. ItemCount) becomes
// the current row, none for 0.
void TfmFileList::RefreshGrid(int currentRow) {
    FModel->Refresh();
    SetCurrentRow(currentRow);
}

void TfmFileList::SetCurrentRow(int row) {
    if (row < 1 || row > ItemCount()) return;
    ui->sgFiles->setCurrentIndex(FModel->index(row - 1, 3));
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
    const int current = CurrentRow();
    AppendEntries(accepted, false);
    RefreshGrid(current > 0 ? current : 1);
    AfterAdding();
}

void TfmFileList::AfterAdding() {
    ui->sgFiles->viewport()->update();
    sgFilesSelectCell(CurrentRow());
    StoreToProject();
    UpdateCountLabel();
    if (ThumbnailsShown()) RefreshThumbnails();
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
    if (ThumbnailsShown()) {
        FThumbnails->SetItemIndex(std::max(CurrentRow(), 1) - 1);
        RefreshThumbnails();
    }
}

// The selected rows go; the row that takes the first one's place (or the
// new last row) becomes current.
void TfmFileList::RemoveSelectedRows() {
    const QModelIndexList selected = ui->sgFiles->selectionModel()->selectedRows();
    int top = CurrentRow(), bottom = top;
    if (!selected.isEmpty()) {
        top = bottom = selected.first().row() + 1;
        for (const QModelIndex& index : selected) {
            top = std::min(top, index.row() + 1);
            bottom = std::max(bottom, index.row() + 1);
        }
    }
    bottom = std::min(bottom, ItemCount());
    if (top < 1 || top > bottom) return;
    for (int i = top; i <= bottom; ++i) DeleteRow(top);
    StoreToProject();
    if (FEntries.empty()) ui->ImgThumb->clear();
    if (top >= ItemCount() + 1) --top;
    RefreshGrid(top);
    if (top > 0) sgFilesSelectCell(top);
}

void TfmFileList::DeleteRow(int row) { FEntries.erase(FEntries.begin() + (row - 1)); }

// "Clear Images".
void TfmFileList::Button1Click() {
    ClearList();
    UpdateCountLabel();
    RefreshThumbnails();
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

void TfmFileList::ViewThumbnail() {
    if (!FThumbnails) return;
    StoreToProject();
    RefreshThumbnails();
    FThumbnails->SetItemIndex(std::max(CurrentRow(), 1) - 1);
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

void TfmFileList::ThumbnailSelectItem(int index) { SetCurrentRow(index + 1); }

// ------------------------------------------------------------- preview

void TfmFileList::BtnPreviewClick() {
    const int row = CurrentRow();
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
