// The "Pictures List" page: loading the playlist with its thumbnails, adding
// projects and packages, removing, editing, reordering, enabling in bulk,
// playlist files, the studio and the wallpaper.
#include "FScrConfig.h"

#include "BitmapImage.h"
#include "FileUtil.h"
#include "Folders.h"
#include "MessageBoxes.h"
#include "ProjectPackage.h"
#include "TextCase.h"
#include "uConfig.h"
#include "uGraphicUtil.h"
#include "uOVProject.h"
#include "uResizer.h"
#include "UserFiles.h"
#include "ui_FScrConfig.h"

#include <QFile>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <unordered_set>

namespace {

// Anything at the path, a dangling link included.
bool EntryExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// The path of a "path=value" line (the whole line when it has no "=").
std::string PathOf(const std::string& line) { return line.substr(0, line.find('=')); }

QString ToQPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string FromQPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The lines of an 8-bit text; CR LF, LF and CR all end a line, and a line
// end at the very end adds no empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

// ------------------------------------------------------------- the entries

std::vector<std::string> TfmScrConfig::Entries() const {
    std::vector<std::string> entries;
    entries.reserve(FRows.size());
    for (const TCatalogRow& row : FRows) entries.push_back(row.Entry());
    return entries;
}

int TfmScrConfig::SelectedRow() const {
    const int row = ui->sgCatalogList->currentRow();
    return row >= 0 && row < int(FRows.size()) ? row : -1;
}

std::string TfmScrConfig::SelectedPath() const {
    const int row = SelectedRow();
    return row >= 0 ? FRows[size_t(row)].Path : std::string();
}

int TfmScrConfig::FindRow(const std::string& path) const {
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Path == path) return int(i);
    return -1;
}

// The rows' paths in capitals, to find a path without regard to letter
// case.
std::unordered_set<std::string> TfmScrConfig::ListedPaths() const {
    std::unordered_set<std::string> listed;
    listed.reserve(FRows.size());
    for (const TCatalogRow& row : FRows) listed.insert(UpperCase(row.Path));
    return listed;
}

// ----------------------------------------------------------------- loading

// Rebuilds the rows from the settings' "CATALOG": entries whose file is
// missing are dropped, so are those whose header cannot be read.
void TfmScrConfig::LoadCatalog() {
    TCatalogWalk walk(*this);
    ++FSelectSuppressed;
    FRows.clear();
    FThumbnails.Clear();
    ui->sgCatalogList->setRowCount(0);

    std::vector<std::string> entries;
    for (const std::string& line : FConfig->GetCatalog()) {
        const std::string path = PathOf(line);
        if (!path.empty() && FileExists(path))
            entries.push_back(line);
        else
            FConfig->DeleteCatalog(path);
    }
    // A reload message that arrives meanwhile (during a message box about a
    // damaged header) waits for the walk to end.
    for (const std::string& line : entries) {
        const std::string path = PathOf(line);
        const std::string value = line.size() > path.size() ? line.substr(path.size() + 1) : std::string();
        if (!AddCatalogItem(path, value)) FConfig->DeleteCatalog(path);
    }
    RebuildGrid();
    --FSelectSuppressed;
}

// Reads one header into a new row. The thumbnail must be at least 80 x 60.
bool TfmScrConfig::AddCatalogItem(const std::string& path, const std::string& value) {
    TProject header;  // the previews' project stays bound to the engine
    if (!header.LoadHeader(path)) return false;
    if (header.Thumbnail.Width() < kThumbWidth || header.Thumbnail.Height() < kThumbHeight) {
        MessageDlg(QStringLiteral("File: ") + FromStored(path) + QStringLiteral("\r\nThe picture's thumbnail is damaged."),
                   TDlgKind::Error, QMessageBox::Ok, this);
        return false;
    }
    TCatalogRow row;
    row.Path = path;
    row.Value = value;
    row.Title = header.Title;
    row.Description = header.Description;
    FRows.push_back(std::move(row));
    // The file may have changed since its thumbnail was last read.
    FThumbnails.Forget(path);
    return true;
}

QImage TfmScrConfig::Thumbnail(int row) {
    return row >= 0 && row < int(FRows.size()) ? FThumbnails.Get(FRows[size_t(row)].Path) : QImage();
}

void TfmScrConfig::SetCheckCell(int row) {
    QTableWidget* grid = ui->sgCatalogList;
    const QString text = FRows[size_t(row)].Enabled() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (QTableWidgetItem* item = grid->item(row, 0)) {
        item->setText(text);
    } else {
        grid->setItem(row, 0, new QTableWidgetItem(text));
        grid->setItem(row, 1, new QTableWidgetItem());
    }
}

// One grid row per entry, each check cell from its entry's value.
void TfmScrConfig::RebuildGrid() {
    ++FSelectSuppressed;
    QTableWidget* grid = ui->sgCatalogList;
    const int current = grid->currentRow();
    grid->setRowCount(int(FRows.size()));
    for (int r = 0; r < int(FRows.size()); ++r) SetCheckCell(r);
    if (current >= int(FRows.size())) grid->setCurrentCell(int(FRows.size()) - 1, 1);
    grid->viewport()->update();
    --FSelectSuppressed;
}

// The grid's row for the last entry, added after the others.
void TfmScrConfig::AppendGridRow() {
    ++FSelectSuppressed;
    const int row = int(FRows.size()) - 1;
    ui->sgCatalogList->setRowCount(row + 1);
    SetCheckCell(row);
    ui->sgCatalogList->viewport()->update();
    --FSelectSuppressed;
}

// The settings file's playlist read again, the row that was selected
// selected again.
void TfmScrConfig::RefreshCatalog() {
    AutoPreviewOff();
    const int selected = SelectedRow();
    LoadCatalog();
    if (!FRows.empty()) SelectRow(std::clamp(selected, 0, int(FRows.size()) - 1));
}

// ---------------------------------------------------------------- selecting

void TfmScrConfig::SelectRow(int row) {
    if (row < 0 || row >= int(FRows.size())) return;
    ++FSelectSuppressed;
    ui->sgCatalogList->setCurrentCell(row, 1);
    --FSelectSuppressed;
    sgCatalogListSelectCell(row);
}

void TfmScrConfig::sgCatalogListSelectCell(int row) {
    if (FRows.empty() || row < 0 || row >= int(FRows.size())) return;
    ui->txtPath->setText(FromStored(FRows[size_t(row)].Path));
    EnableApply();  // the selected row is saved as RUN
    SetAutoPreview(ui->cbAutoPreview->isChecked(), row);
    if (!ui->cbAutoPreview->isChecked()) ShowPreview(row);
}

// -------------------------------------------------------------- corruption

bool TfmScrConfig::LoadScratchProject(const std::string& path) {
    try {
        return FProject->LoadFromFile(path);
    } catch (const std::exception&) {
        return false;
    }
}

void TfmScrConfig::ReportCorruptLater(const std::string& path) {
    if (!FCorruptPending.insert(path).second) return;  // already on its way
    QMetaObject::invokeMethod(this, [this, path] { ReportCorrupt(path); }, Qt::QueuedConnection);
}

// The project cannot be loaded: say so and remove its row.
void TfmScrConfig::ReportCorrupt(const std::string& path) {
    TCatalogWalk walk(*this);
    MessageDlg(QStringLiteral("File \"") + FromStored(path) +
                   QStringLiteral("\" appears to be corrupted.\r\nThis file will be removed from the playlist."),
               TDlgKind::Information, QMessageBox::Ok, this);
    FCorruptPending.erase(path);
    const int row = FindRow(path);
    if (row < 0) return;
    const bool wasSelected = row == SelectedRow();
    RemoveRow(row);
    if (wasSelected && !FRows.empty()) SelectRow(std::min(row, int(FRows.size()) - 1));
}

// ------------------------------------------------------------------ commands

// Add: projects and project packages. Packages are unpacked beside
// themselves as ".OVP" and removed once their project is in the list.
void TfmScrConfig::ToolButton1Click() {
    AutoPreviewOff();
    TCatalogWalk walk(*this);
    const QStringList files = ChooseProjectFiles();
    if (files.isEmpty()) return;
    std::unordered_set<std::string> listed = ListedPaths();
    for (const QString& chosen : files) {
        const std::string file = FromQPath(chosen);
        try {
            std::string target = file;
            const bool package = UpperCase(ExtractFileExt(file)) == ".OVI";
            if (package) target = file.substr(0, file.size() - 4) + ".OVP";
            if (listed.count(UpperCase(target)) > 0) {
                MessageDlg(QStringLiteral("File \"") + FromStored(target) +
                               QStringLiteral("\" already exists in the player list."),
                           TDlgKind::Information, QMessageBox::Ok, this);
                continue;
            }
            bool created = false;
            if (package) {
                // A project of that name beside the package is never replaced unasked.
                const bool taken = EntryExists(target);
                if (taken &&
                    !Confirmed(QStringLiteral("File ") + FromStored(target) +
                                   QStringLiteral(" already exists.\r\nDo you want to overwrite ?"),
                               this))
                    continue;
                created = !taken;
                CopyPackageProject(file, target);
            }
            if (!AddCatalogItem(target, "1")) {
                if (created) DeleteFile(target);  // the unpacked project is of no use
                throw EOrvaneError("the project cannot be read");
            }
            try {
                FConfig->AddCatalog(target);
            } catch (...) {
                FRows.pop_back();
                if (created) DeleteFile(target);
                throw;
            }
            listed.insert(UpperCase(target));
            AppendGridRow();
            EnableApply();
            if (package) DeleteFile(file);
        } catch (const std::exception&) {
            MessageDlg(QStringLiteral("Unable to add '") + chosen + QStringLiteral("' to player."), TDlgKind::Error,
                       QMessageBox::Ok, this);
        }
    }
    try {
        FConfig->UpdateFile();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("The playlist could not be saved.\r\n") + QString::fromLocal8Bit(e.what()));
    }
}

void TfmScrConfig::RemoveRow(int row) {
    if (row < 0 || row >= int(FRows.size())) return;
    ++FSelectSuppressed;
    FConfig->DeleteCatalog(FRows[size_t(row)].Path);
    FRows.erase(FRows.begin() + row);
    ui->sgCatalogList->removeRow(row);
    ui->sgCatalogList->viewport()->update();
    --FSelectSuppressed;
    EnableApply();
    if (FRows.empty()) {
        ui->txtPath->clear();
        FPreviewFrame.Clear(0);
        ui->imgPreview->update();
    }
}

// Remove: the selected row leaves the list (and the settings in memory);
// the row that takes its place is selected.
void TfmScrConfig::ToolButton2Click() {
    AutoPreviewOff();
    const int row = SelectedRow();
    if (FRows.empty() || row < 0) return;
    RemoveRow(row);
    if (!FRows.empty()) SelectRow(std::min(row, int(FRows.size()) - 1));
}

// Edit: title and description of the selected project. The project file
// is written only when the dialog is confirmed.
void TfmScrConfig::ToolButton11Click() {
    AutoPreviewOff();
    const std::string path = SelectedPath();
    if (FRows.empty() || path.empty()) return;
    TCatalogWalk walk(*this);
    TProject project;
    bool loaded = false;
    try {
        loaded = project.LoadFromFile(path);
    } catch (const std::exception&) {
    }
    if (!loaded) {
        ReportCorruptLater(path);
        return;
    }
    if (!EditProperties(project)) return;
    try {
        project.Save();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Unable to save ") + FromStored(path) + QStringLiteral("\r\n") +
                  QString::fromLocal8Bit(e.what()));
        return;
    }
    const int row = FindRow(path);
    if (row < 0) return;
    FRows[size_t(row)].Title = project.Title;
    FRows[size_t(row)].Description = project.Description;
    ui->sgCatalogList->viewport()->update();
}

// Moves a row to another place (clamped to the list); the moved row is
// selected.
void TfmScrConfig::MoveCatalogItem(int from, int to) {
    if (from < 0 || from >= int(FRows.size())) return;
    to = std::clamp(to, 0, int(FRows.size()) - 1);
    if (from < to)
        std::rotate(FRows.begin() + from, FRows.begin() + from + 1, FRows.begin() + to + 1);
    else if (to < from)
        std::rotate(FRows.begin() + to, FRows.begin() + from, FRows.begin() + from + 1);
    for (int r = std::min(from, to); r <= std::max(from, to); ++r) SetCheckCell(r);
    ui->sgCatalogList->viewport()->update();
    SelectRow(to);
}

void TfmScrConfig::SpeedButton1Click() {
    const int row = SelectedRow();
    if (row > 0) MoveCatalogItem(row, row - 1);
}

void TfmScrConfig::SpeedButton4Click() {
    const int row = SelectedRow();
    if (row >= 0 && row < int(FRows.size()) - 1) MoveCatalogItem(row, row + 1);
}

// To position: a 1-based number; anything else does nothing.
void TfmScrConfig::SpeedButton2Click() {
    const int row = SelectedRow();
    if (row < 0) return;
    TCatalogWalk walk(*this);
    const std::string path = FRows[size_t(row)].Path;
    QString text;
    if (!AskPosition(QString::number(row + 1), text)) return;
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    const int from = FindRow(path);
    if (!ok || from < 0) return;
    MoveCatalogItem(from, int(std::clamp<qlonglong>(number - 1, 0, qlonglong(FRows.size()) - 1)));
}

// Enable All (1), Disable All (2), Invert Selection (3).
void TfmScrConfig::SelectFile(int tag) {
    for (TCatalogRow& row : FRows) {
        if (tag == 1)
            row.Value = "1";
        else if (tag == 2)
            row.Value = "0";
        else if (tag == 3)
            row.Value = row.Value != "1" ? "1" : "0";
    }
    for (int r = 0; r < int(FRows.size()); ++r) SetCheckCell(r);
    ui->sgCatalogList->viewport()->update();
    if (!FRows.empty()) EnableApply();
}

// ------------------------------------------------------------ playlist files

// The entries, one "path=value" line each, every line ended by CR LF. The
// file is replaced only when written whole.
void TfmScrConfig::SavePlaylist(const std::string& fileName) {
    std::string text;
    for (const TCatalogRow& row : FRows) text += row.Entry() + "\r\n";
    WriteFileAtomic(fileName, text);
}

// The settings' playlist becomes the file's: its order and its values; a
// line without "=" is an enabled path. The settings file itself is written
// only by Apply or OK.
void TfmScrConfig::LoadPlaylist(const std::string& fileName) {
    const std::vector<std::string> lines = SplitLines(ReadFileToString(fileName));
    FConfig->ClearCatalog();
    for (const std::string& line : lines)
        if (!PathOf(line).empty()) FConfig->AddCatalog(PathOf(line));
    for (const std::string& line : lines) {
        const std::string path = PathOf(line);
        if (path.empty()) continue;
        FConfig->SetCatalog(path, line.size() > path.size() ? line.substr(path.size() + 1) : std::string());
    }
    RefreshCatalog();
}

void TfmScrConfig::SavePlaylist1Click() {
    AutoPreviewOff();
    const QString file = ChoosePlaylistToSave();
    if (file.isEmpty()) return;
    std::string name = FromQPath(file);
    if (ExtractFileExt(name).empty()) name += ".opl";
    try {
        SavePlaylist(name);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Unable to save the playlist ") + FromStored(name) + QStringLiteral("\r\n") +
                  QString::fromLocal8Bit(e.what()));
    }
}

void TfmScrConfig::LoadPlaylist2Click() {
    AutoPreviewOff();
    TCatalogWalk walk(*this);
    const QString file = ChoosePlaylistToLoad();
    if (file.isEmpty()) return;
    const std::string name = FromQPath(file);
    try {
        LoadPlaylist(name);  // reads the whole file before anything changes
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Unable to load the playlist ") + FromStored(name) + QStringLiteral("\r\n") +
                  QString::fromLocal8Bit(e.what()));
        return;
    }
    EnableApply();
}

// ------------------------------------------------------- studio, wallpaper

// Studio: the studio editor with the selected project; the download prompt
// when the studio is not installed.
void TfmScrConfig::ToolButton10Click() {
    AutoPreviewOff();
    const std::string studio = GetStudioDir() + "GaldrinStudio";
    if (!FileExists(studio)) {
        ShowStudioDownload();
        return;
    }
    const QString project = SelectedRow() >= 0 ? ToQPath(SelectedPath()) : ui->txtPath->text();
    if (!StartProgram(ToQPath(studio), {project}))
        ShowError(QStringLiteral("Unable to start ") + FromStored(studio) + QStringLiteral("."));
}

// Wallpaper: the selected picture fitted to the screen, stretched (tag 2)
// or keeping its shape (tag 1), written as "OVWallpaper.bmp" in the user's
// folder for the player and made the desktop's wallpaper.
void TfmScrConfig::Center1Click(int tag) {
    AutoPreviewOff();
    const std::string path = SelectedPath();
    if (FRows.empty() || path.empty()) return;
    if (!LoadScratchProject(path)) {
        ReportCorruptLater(path);
        return;
    }
    const QSize screen = ScreenSize();
    const std::string file = WallpaperFile();
    TWallpaperResult result;
    try {
        ResizeProject(tag == 1, *FProject, screen.width(), screen.height());
        result = SaveAsWallpaper(FProject->Picture, TUserFile(file).ToWrite());
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Unable to set the wallpaper.\r\n") + QString::fromLocal8Bit(e.what()));
        return;
    }
    if (result != TWallpaperResult::Set) TellWallpaperLeftAlone(result, file);
}

std::string TfmScrConfig::WallpaperFile() { return GetUserPlayerDir() + "OVWallpaper.bmp"; }

// The picture is written but the desktop did not change: said once per
// window, not at every click.
void TfmScrConfig::TellWallpaperLeftAlone(TWallpaperResult result, const std::string& file) {
    if (FWallpaperNoticeShown) return;
    FWallpaperNoticeShown = true;
    const QString why = result == TWallpaperResult::Unsupported
                            ? QStringLiteral("This desktop's wallpaper cannot be set from here, so the desktop "
                                             "was left as it was.")
                            : QStringLiteral("The desktop did not accept it as its wallpaper, so the wallpaper "
                                             "may not have changed.");
    MessageDlg(QStringLiteral("The picture was saved as\r\n") + FromStored(file) + QStringLiteral("\r\n\r\n") + why +
                   QStringLiteral("\r\nYou can choose this picture as the wallpaper in your desktop's own settings."),
               TDlgKind::Information, QMessageBox::Ok, this);
}
