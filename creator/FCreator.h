// The creator's main window: a wizard of six pages over one creator project
// (general, images list, settings, user interface, preview, build), a
// navigation column and Back and Next to move between them, and the project
// commands of the File menu (new, open, save, recent files, templates),
// help, about and the maker's home page.
//
// Each page copies its controls into the project when it is left and fills
// them from the project when it is entered; before every save all pages
// store, after every new project, open or template all pages load.
//
// The window's sources are split by concern: FCreator.cpp (life, navigation,
// help and links) and FCreator_Files.cpp (the File menu's commands).
#pragma once

#include "CreatorServices.h"
#include "uCreatorTools.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <string>

class QLabel;
class QMenu;
class TfmBuild;
class TfmFileList;
class TfmGeneral;
class TfmPreview;
class TfmScrSetting;
class TfmUserInterface;
class TNavLabel;
class TOVCProject;

namespace Ui {
class TfmOVCreator;
}

class TfmOVCreator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageCount = 6;
    static constexpr const char* kNewProjectCaption = "Orvane Screensaver Creator - [New Project]";

    // creatorDir: the folder of the creator's own files ("OVCreator.ini",
    // "OVCreatorPro.ini", "GUI", "Templates", "help"), ending in "/".
    explicit TfmOVCreator(TCreatorServices services = DefaultCreatorServices(), QWidget* parent = nullptr,
                          const std::string& creatorDir = CreatorDir());
    ~TfmOVCreator() override;

    // The window's operations.
    // Reads the file over a copy of the project, which replaces the project
    // only when the file is a whole creator project; otherwise a message,
    // and project, pages, caption, file name and recent list stay. True
    // when opened.
    bool OpenProjectFile(const std::string& path);
    // Stores the pages and writes the project; false (with a message) when
    // it could not be written, the file name and caption then unchanged.
    bool SaveProjectFile(const std::string& path);
    void StorePages();
    void LoadPages();
    // Shows page 1 .. 6 as a click on its number does.
    void NavClick(int page);
    // True when the pages hold something the last open, new project,
    // template or save did not (the pages are stored to find out).
    bool IsModified();
    // The session ends: the window closes without asking about changes,
    // since no answer can be waited for.
    void EndSession();

    // State, for the pages' owner and the tests.
    TOVCProject& Project() const { return *FCreatorProject; }
    const std::string& ProjectFileName() const { return FProjectFileName; }
    int CurrentPageNo() const { return FCurrentPageNo; }
    QWidget* CurrentPage() const { return FCurrentPage; }
    QWidget* Page(int page) const;
    TfmGeneral* General() const { return fmGeneral; }
    TfmFileList* FileList() const { return fmFileList; }
    TfmScrSetting* ScrSetting() const { return fmScrSetting; }
    TfmUserInterface* UserInterface() const { return fmUserInterface; }
    TfmPreview* Preview() const { return fmPreview; }
    TfmBuild* Build() const { return fmBuild; }
    QMenu* FileMenu() const { return PopupFile; }
    const std::string& CreatorFolder() const { return FCreatorDir; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Life and navigation (FCreator.cpp).
    void SetupControls();
    void FitNavigationNames();
    void FormShow();
    void FormClose();
    void ShowPage(QWidget* page);
    void SetNavSelected(QLabel* label, bool bold);
    void SetNavHover(QLabel* label, bool over);
    void NavMouseEnter(int tag);
    void NavMouseLeave(int tag);
    void btnBackClick();
    void btnNextClick();
    void Button1Click();
    void btnFileMouseUp();
    void btnHelpClick();
    void btnHomeClick();
    void SpeedButton1Click();

    // The File menu (FCreator_Files.cpp).
    void BuildFileMenu();
    void NewProjectClick();
    void OpenProjectClick();
    // True when the project was written.
    bool SaveProjectClick();
    bool SaveProjectAsClick();
    void NewProjectFromTemplateClick(const std::string& templateFile);
    void SaveCurrentSettingsasaTemplate1Click();
    void ManageTemplates1Click();
    void RecentFileClick(const std::string& path);
    void FillRecentMenu();
    void FillTemplateMenu();
    void AddToRecentFiles(const std::string& path);
    // Offers to save unsaved changes before they would be dropped: Yes
    // saves, No drops them, Cancel keeps everything as it is. True when
    // the caller may go on.
    bool SaveChangesFirst();
    // What the pages hold now counts as unchanged.
    void MarkUnchanged();
    // Hands the pages the project's parts (after it was made anew).
    void GivePagesTheProject();
    void SetProjectFileName(const std::string& path);
    // Reads a project or template file into a copy of the project; false
    // with a message when it is no whole creator project.
    bool ReadProjectFile(const std::string& path, TOVCProject& into);

    std::unique_ptr<Ui::TfmOVCreator> ui;
    TCreatorServices FServices;
    std::string FCreatorDir;
    std::unique_ptr<TOVCProject> FCreatorProject;
    // The project as the last open, new project, template or save left it.
    std::unique_ptr<TOVCProject> FUnchangedProject;
    bool FEndingSession = false;
    // The pages and project of a window closed over a modal window, until
    // that window's caller has returned.
    QPointer<QObject> FClosedParts;
    std::string FProjectFileName;
    QWidget* FCurrentPage = nullptr;
    int FCurrentPageNo = 1;
    bool FShown = false;

    TfmGeneral* fmGeneral = nullptr;
    TfmFileList* fmFileList = nullptr;
    TfmScrSetting* fmScrSetting = nullptr;
    TfmUserInterface* fmUserInterface = nullptr;
    TfmPreview* fmPreview = nullptr;
    TfmBuild* fmBuild = nullptr;

    std::array<TNavLabel*, kPageCount> FNumberLabels{};
    std::array<QLabel*, kPageCount> FNameLabels{};

    QMenu* PopupFile = nullptr;
    QMenu* NewProjectFromTemplate = nullptr;
    QMenu* OpenRecentFiles = nullptr;
};
