// The main window's File menu: new project, open, save, save as, recent
// files, templates and exit; and the pages' load and store around them.
#include "FCreator.h"

#include "BitmapImage.h"
#include "FBuild.h"
#include "FFileList.h"
#include "FGeneral.h"
#include "FPreview.h"
#include "FScrSetting.h"
#include "FTemplate.h"
#include "FUserInterface.h"
#include "FileUtil.h"
#include "MessageBoxes.h"
#include "uCreatorFiles.h"
#include "uCreatorProject.h"
#include "uRecentFiles.h"
#include "uTemplateFiles.h"
#include "ui_FCreator.h"
#include "WindowCaption.h"

#include <QMenu>

#include <exception>

namespace {

// A stored path as a menu caption: Qt would take a single "&" for a
// shortcut mark.
QString MenuCaption(const std::string& text) {
    QString caption = FromStored(text);
    // A file named "A&B" becomes "A&&B", which the menu draws as "A&B"; a single "&" would vanish
    // and underline the B.
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

QString ErrorText(const std::exception& e) { return FromStored(e.what()); }

}  // namespace

// Builds the fixed part of the menu. The two submenus kept in members stay empty here;
// FillRecentMenu and FillTemplateMenu fill them later and use the pointers unchecked, so this has
// to run before either.
void TfmOVCreator::BuildFileMenu() {
    PopupFile = new QMenu(this);
    PopupFile->setObjectName("PopupFile");
    // Passing this as the connection's context ends each connection with the window, so no handler
    // can run on a destroyed one.
    auto add = [this](QMenu* menu, const char* name, const QString& text, auto handler) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add(PopupFile, "NewProject", QStringLiteral("New Project"), [this] { NewProjectClick(); });
    PopupFile->addSeparator();
    QMenu* templates = PopupFile->addMenu(QStringLiteral("Template"));
    templates->setObjectName("Template1");
    NewProjectFromTemplate = templates->addMenu(QStringLiteral("New Project From Template"));
    NewProjectFromTemplate->setObjectName("NewProjectFromTemplate");
    add(templates, "SaveCurrentSettingsasaTemplate1", QStringLiteral("Save Current Settings as a Template"),
        [this] { SaveCurrentSettingsasaTemplate1Click(); });
    add(templates, "ManageTemplates1", QStringLiteral("Manage Template"), [this] { ManageTemplates1Click(); });
    PopupFile->addSeparator();
    add(PopupFile, "OpenProject", QStringLiteral("Open Project"), [this] { OpenProjectClick(); });
    OpenRecentFiles = PopupFile->addMenu(QStringLiteral("Open Recent Files"));
    OpenRecentFiles->setObjectName("OpenRecentFiles");
    PopupFile->addSeparator();
    add(PopupFile, "SaveProject", QStringLiteral("Save Project"), [this] { SaveProjectClick(); });
    add(PopupFile, "SaveProjectAs", QStringLiteral("Save Project As.."), [this] { SaveProjectAsClick(); });
    PopupFile->addSeparator();
    // Goes through close() so that Exit raises the same close event as the window's own close
    // button.
    add(PopupFile, "Exit2", QStringLiteral("Exit"), [this] { close(); });
}

// ------------------------------------------------------------ pages and project

void TfmOVCreator::StorePages() {
    // The preview page has no part here: it is only handed the project and stores nothing back.
    fmGeneral->StoreToProject();
    fmUserInterface->StoreToProject();
    fmFileList->StoreToProject();
    fmScrSetting->StoreToProject();
    fmBuild->StoreBuildSettings();
}

// Overwrites what the controls hold, so edits not yet stored are lost. The menu commands therefore
// call SaveChangesFirst before they get here; OpenProjectFile itself does not ask.
void TfmOVCreator::LoadPages() {
    fmGeneral->LoadFromProject();
    fmScrSetting->LoadFromProject();
    fmUserInterface->LoadFromProject();
    fmFileList->LoadFromProject();
    fmBuild->LoadBuildSettings();
}

// The pages keep raw pointers to the project and its parts. They stay good only while
// FCreatorProject owns the same object, which is why opening a file assigns into that object
// instead of replacing it.
void TfmOVCreator::GivePagesTheProject() {
    fmFileList->SetFileList(&FCreatorProject->FileList);
    fmFileList->ClearList();
    fmScrSetting->SetSetting(&FCreatorProject->Setting);
    fmGeneral->SetSetting(&FCreatorProject->Setting);
    fmUserInterface->SetCreatorProject(FCreatorProject.get());
    fmPreview->SetCreatorProject(FCreatorProject.get());
    fmBuild->SetCreatorProject(FCreatorProject.get());
}

// Keeps the window's name and the build page's in step. An empty name means the project has no
// file yet, and SaveProjectClick then asks for one.
void TfmOVCreator::SetProjectFileName(const std::string& path) {
    FProjectFileName = path;
    fmBuild->SetProjectFileName(path);
}

// Every failure shows one message and returns false. Nothing restores into after a failed read, so
// callers pass a scratch copy and drop it.
bool TfmOVCreator::ReadProjectFile(const std::string& path, TOVCProject& into) {
    const QString shown = FromStored(path);
    if (!FileExists(path)) {
        MessageDlg(QStringLiteral("The file \"%1\" does not exist.").arg(shown), TDlgKind::Error, QMessageBox::Ok,
                   this);
        return false;
    }
    bool whole = false;
    try {
        // Reading can fail in two ways: an exception, reported with its text, or a false result,
        // reported below as not being a whole project.
        whole = into.LoadFromFile(path);
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("The file \"%1\" could not be read.\n%2").arg(shown, ErrorText(e)), TDlgKind::Error,
                   QMessageBox::Ok, this);
        return false;
    }
    if (!whole)
        MessageDlg(QStringLiteral("The file \"%1\" cannot be opened: it is not an Orvane Creator project, or it is "
                                  "damaged or unreadable.\nNothing was changed.")
                       .arg(shown),
                   TDlgKind::Error, QMessageBox::Ok, this);
    return whole;
}

// The list (the user's, which starts as the program folder's default)
// takes path first in the user's folder.
void TfmOVCreator::AddToRecentFiles(const std::string& path) {
    // The leading :: picks the free function; without it the name would find this one-argument
    // member. Exceptions stop here so that an open or save that worked is still reported as done.
    try {
        ::AddToRecentFiles(CreatorFile(FCreatorDir, kRecentFilesIni).ToWrite(), path);
    } catch (const std::exception&) {
        // The list of recent files is a convenience: a folder that cannot be
        // written costs only the entry.
    }
}

// Not a pure query: it first writes the controls into the project. The comparison is by value, so
// an edit that was undone by hand does not count as a change.
bool TfmOVCreator::IsModified() {
    if (!FCreatorProject || !FUnchangedProject) return false;
    StorePages();
    return !(*FCreatorProject == *FUnchangedProject);
}

// Stores the pages before copying, so a value that a control changes slightly on loading is the
// same on both sides. Without that, a freshly opened project could count as modified.
void TfmOVCreator::MarkUnchanged() {
    StorePages();
    FUnchangedProject = std::make_unique<TOVCProject>(*FCreatorProject);
}

bool TfmOVCreator::SaveChangesFirst() {
    if (!IsModified()) return true;
    const QString question = FProjectFileName.empty()
                                 ? QStringLiteral("You have not saved your new project\r\nDo you want to save it?")
                                 : QStringLiteral("You have made some changes on current project\r\nDo you want to save the changes?");
    switch (MessageDlg(question, TDlgKind::Confirmation, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                       this)) {
        // A cancelled file dialog or a failed write returns false here too, so the caller stops
        // and the changes are not dropped.
        case QMessageBox::Yes: return SaveProjectClick();
        case QMessageBox::No: return true;
        default: return false;
    }
}

// ---------------------------------------------------------------- commands

void TfmOVCreator::NewProjectClick() {
    if (!SaveChangesFirst()) return;
    // Has to follow the question above: answering Yes for an unnamed project moves this temporary
    // file beside the saved project, and deleting it earlier would lose the options.
    DeleteTemporaryInstallerOptions();
    SetProjectFileName({});
    FCreatorProject->Clear();
    GivePagesTheProject();
    // Set after Clear and before LoadPages, so the pages show the default and MarkUnchanged counts
    // it as part of the untouched project.
    FCreatorProject->UISetting.UIFile = DefaultUIFile(FCreatorDir);
    LoadPages();
    MarkUnchanged();
    setWindowTitle(QString::fromLatin1(kNewProjectCaption));
}

void TfmOVCreator::OpenProjectClick() {
    if (!SaveChangesFirst()) return;
    const QString path = FServices.ChooseProjectToOpen(this);
    if (!path.isEmpty()) OpenProjectFile(PathFromQt(path));
}

bool TfmOVCreator::OpenProjectFile(const std::string& path) {
    if (!FCreatorProject) return false;  // closed while the dialog was open
    // Reading goes into a copy, so a bad file leaves the open project as it was.
    TOVCProject read = *FCreatorProject;
    if (!ReadProjectFile(path, read)) return false;
    AddToRecentFiles(path);
    fmFileList->ClearList();
    *FCreatorProject = std::move(read);
    LoadPages();
    // Must come after LoadPages: it stores the pages first, and with the old values still in the
    // controls it would write them over the project just read.
    MarkUnchanged();
    SetProjectFileName(path);
    SetWindowCaption(*this, QStringLiteral("Orvane Screensaver Creator - ") + FromStored(ExtractFileName(path)));
    return true;
}

bool TfmOVCreator::SaveProjectClick() {
    // Passes the member itself by reference, so SaveProjectFile must not change FProjectFileName
    // before its last use of path.
    if (!FProjectFileName.empty()) return SaveProjectFile(FProjectFileName);
    return SaveProjectAsClick();
}

bool TfmOVCreator::SaveProjectAsClick() {
    const QString path = FServices.ChooseProjectToSave(this);
    // Cancelling gives an empty path and so false, which SaveChangesFirst takes as a reason to
    // stop.
    return !path.isEmpty() && SaveProjectFile(PathFromQt(path));
}

bool TfmOVCreator::SaveProjectFile(const std::string& path) {
    if (!FCreatorProject) return false;  // closed while the dialog was open
    // If the write fails, these values stay in the project but FUnchangedProject is not renewed,
    // so the project still counts as modified.
    StorePages();
    try {
        FCreatorProject->SaveToFile(path);
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("The project could not be saved as \"%1\".\n%2").arg(FromStored(path), ErrorText(e)),
                   TDlgKind::Error, QMessageBox::Ok, this);
        return false;
    }
    AddToRecentFiles(path);
    // The installer options made before the project had a file move beside
    // it, under its name; a file already there stays as it is.
    if (FProjectFileName.empty()) {
        // This runs only on the first save, while the name is still empty, so SetProjectFileName
        // has to come later. A failure here does not undo the save, as the project is already
        // written.
        try {
            const std::string options = TemporaryInstallerOptionsFile();
            if (FileExists(options)) MoveFileNoReplace(options, InstallerOptionsFileOf(path));
        } catch (const std::exception&) {
            // No temporary folder: nothing to move.
        }
    }
    MarkUnchanged();
    SetProjectFileName(path);
    SetWindowCaption(*this, QStringLiteral("Orvane Screensaver Creator - ") + FromStored(ExtractFileName(path)));
    return true;
}

void TfmOVCreator::RecentFileClick(const std::string& path) {
    if (SaveChangesFirst()) OpenProjectFile(path);
}

// ---------------------------------------------------------------- templates

void TfmOVCreator::NewProjectFromTemplateClick(const std::string& templateFile) {
    // Works like OpenProjectFile, but the template's path is neither remembered nor added to the
    // recent files.
    if (!FCreatorProject || !SaveChangesFirst()) return;
    TOVCProject read = *FCreatorProject;
    if (!ReadProjectFile(templateFile, read)) return;
    fmFileList->ClearList();
    *FCreatorProject = std::move(read);
    LoadPages();
    MarkUnchanged();
    // With no name set, the next Save asks for a file instead of writing over the template.
    SetProjectFileName({});
    setWindowTitle(QString::fromLatin1(kNewProjectCaption));
}

void TfmOVCreator::SaveCurrentSettingsasaTemplate1Click() {
    std::string file;
    // The project is tested after the dialog, not before, because the window may have been closed
    // while it was open.
    if (!AskTemplateFile(this, file, FCreatorDir) || !FCreatorProject) return;
    // Neither the file name nor the unchanged copy is touched by saving a template, so unsaved
    // edits to the project still bring up the question later.
    StorePages();
    try {
        FCreatorProject->SaveToFile(file);
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("The template could not be saved as \"%1\".\n%2").arg(FromStored(file), ErrorText(e)),
                   TDlgKind::Error, QMessageBox::Ok, this);
    }
    FillTemplateMenu();
}

void TfmOVCreator::ManageTemplates1Click() {
    ManageTemplates(this, FCreatorDir);
    // The submenu is rebuilt because its entries hold template paths that may no longer match the
    // folder.
    FillTemplateMenu();
}

// ------------------------------------------------------------------- menus

// Read once, when the window is first shown: files opened or saved later
// appear at the next start.
void TfmOVCreator::FillRecentMenu() {
    OpenRecentFiles->clear();
    for (const std::string& path : ReadRecentFiles(CreatorFileToRead(FCreatorDir, kRecentFilesIni))) {
        QAction* item = OpenRecentFiles->addAction(MenuCaption(path));
        // The path is captured by copy: the list it comes from is gone once the loop ends, long
        // before a click.
        connect(item, &QAction::triggered, this, [this, path] { RecentFileClick(path); });
    }
    OpenRecentFiles->setEnabled(!OpenRecentFiles->actions().isEmpty());
}

void TfmOVCreator::FillTemplateMenu() {
    NewProjectFromTemplate->clear();
    const std::vector<TTemplateFile> templates = ListCreatorTemplates(FCreatorDir);
    if (templates.empty()) {
        // A disabled entry with no handler, so the submenu still opens and says why it is empty.
        NewProjectFromTemplate->addAction(QStringLiteral("No Template Available"))->setEnabled(false);
        return;
    }
    for (const TTemplateFile& t : templates) {
        QAction* item = NewProjectFromTemplate->addAction(MenuCaption(t.Name));
        // Copied for the handler, since t refers into a local list that ends with this function.
        const std::string file = t.Path;
        connect(item, &QAction::triggered, this, [this, file] { NewProjectFromTemplateClick(file); });
    }
}
