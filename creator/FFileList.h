// Page 2 of the creator's wizard: the pictures and water projects the
// screensaver shows, in show order. They are added through a dialog or
// dropped from the file manager, removed or cleared, and shown either as a
// list with small thumbnails or as a grid of large ones; a click on the
// preview picture plays the selected file full screen. The page edits the
// project's file list, every entry checked.
#pragma once

#include "CreatorServices.h"
#include "uImageEntries.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QUrl;
class TFileListModel;
class TOVCFileList;
class TOVCProject;
class TOVThumbnail2;

namespace Ui {
class TfmFileList;
}

class TfmFileList : public QWidget {
    Q_OBJECT
public:
    explicit TfmFileList(const TCreatorServices& services, QWidget* parent = nullptr);
    ~TfmFileList() override;

    // The project's file list (borrowed; replaced after every new project);
    // the thumbnails view shows its files.
    TOVCFileList* FileList() const { return FFileList; }
    void SetFileList(TOVCFileList* list);
    // The project, for the preview's display settings (borrowed).
    void SetCreatorProject(const TOVCProject* project) { CreatorProject = project; }

    // Adds every listed file that exists (the page is empty beforehand) and
    // stores the list: missing files leave the project too. A file that
    // cannot be read keeps its row with a blank thumbnail.
    void LoadFromProject();
    // The rows' paths, in row order, each checked, into the file list.
    void StoreToProject();
    // Removes every entry and the preview picture, and stores the empty list.
    void ClearList();
    // Shows row's (1 .. ItemCount) large thumbnail as the preview picture;
    // none for another row.
    void sgFilesSelectCell(int row);
    // The same for the selected entry.
    void ShowSelectedRow();

    // Adds files as a choice in the dialog or a drop does: other kinds are
    // ignored, a path already listed or one a project file cannot store is
    // refused with a message, and a file that cannot be read is not added
    // ("Error while adding file." with the reason, one message each).
    void AddFiles(const std::vector<std::string>& paths);

    // State, for the window and the tests.
    int ItemCount() const { return int(FEntries.size()); }
    const std::vector<TImageEntry>& Entries() const { return FEntries; }
    // The selected entry, 1 .. ItemCount, 0 when there is none: the list's
    // current row, the cell the thumbnails highlight and the preview
    // picture show it, and Remove takes it out.
    int CurrentRow() const;
    TOVThumbnail2* Thumbnails() const { return FThumbnails; }
    bool ThumbnailsShown() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void AddPicture();
    void SpeedButton2Click();
    void Button1Click();
    void ViewList();
    void ViewThumbnail();
    void BtnPreviewClick();
    void GridFilesDropped(const QList<QUrl>& urls);
    void ThumbnailSelectItem(int index);
    void ListRowChanged(int row);

    void AppendEntries(const std::vector<std::string>& paths, bool keepUnreadable);
    void RemoveSelectedRows();
    void DeleteRow(int row);
    void RefreshThumbnails();
    void UpdateCountLabel();
    // Selects row (1 .. ItemCount; 0 for none, limited to the rows there
    // are) in the list, the thumbnails and the preview.
    void SelectEntry(int row);
    // Shows the entries anew after they changed, then selects row.
    void RefreshViews(int row);
    bool Listed(const std::string& path) const;

    std::unique_ptr<Ui::TfmFileList> ui;
    const TCreatorServices& FServices;
    TOVCFileList* FFileList = nullptr;
    const TOVCProject* CreatorProject = nullptr;
    std::vector<TImageEntry> FEntries;  // the rows, in order
    TFileListModel* FModel = nullptr;
    TOVThumbnail2* FThumbnails = nullptr;
    int FSelected = 0;      // the one selection: an entry, 1 .. ItemCount, or 0
    bool FSyncing = false;  // the views are being set to it
    bool FShown = false;
};
