// The File commands (New, Open, Open Recent, Save, Save As, Close,
// Properties), the recent list, the welcome panel's sample links, dropped
// files and the command line.
#include "FMain.h"

#include "BitmapImage.h"
#include "CommonFiles.h"
#include "FNewProject.h"
#include "FWorkSheet.h"
#include "FileUtil.h"
#include "MessageBoxes.h"
#include "ProjectLoad.h"
#include "TextCase.h"
#include "uRecentFiles.h"
#include "uWelcomePanel.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <filesystem>

namespace {

// The sample projects of the welcome panel's links, in their order.
constexpr const char* kSampleFiles[4] = {"cascadingwaterfall.ovp", "waterfallpond.ovp", "sunsetlake.ovp",
                                         "snowymountainlake.ovp"};

std::string ToPath(const QString& name) { return QFile::encodeName(name).toStdString(); }
QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

void ShowError(const QString& text, QWidget* parent) { MessageDlg(text, TDlgKind::Error, QMessageBox::Ok, parent); }
void ShowError(const std::string& text, QWidget* parent) { ShowError(FromStored(text), parent); }

// The extension of a filter such as "Screen Saver Files (*.scr)" ("scr");
// empty for one that takes every name.
QString FilterExtension(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)\\)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool IsProjectName(const std::string& path) { return UpperCase(ExtractFileExt(path)) == ".OVP"; }

bool SamePixels(const TBitmap32& a, const TBitmap32& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Bits(), a.Bits() + a.ByteCount() / sizeof(TColor32), b.Bits());
}

}  // namespace

// ------------------------------------------------------------ loading

bool TfmStudio::SaveChangesFirst() {
    if (!Modified) return true;
    const QString question = FileExists(Project.FileName)
                                 ? QStringLiteral("You have made some changes on current project\r\nDo you want to save the changes?")
                                 : QStringLiteral("You have not saved your new project\r\nDo you want to save it?");
    if (!Confirmed(question, this)) return true;
    return Save1Click();
}

bool TfmStudio::LoadProject(const std::string& path) {
    TProject scratch;
    TLoadOutcome outcome = LoadProjectFile(scratch, path);
    // A project without a picture cannot be shown or painted.
    if (outcome && scratch.Picture.Empty()) outcome = {false, "the project holds no picture"};
    if (!outcome) {
        ShowError("Unable to open the project " + path + "\r\n" + outcome.Reason +
                      "\r\nThe file is damaged or is not a Galdrin project.",
                  this);
        return false;
    }
    Project = std::move(scratch);  // the same object, refilled
    return true;
}

void TfmStudio::OpenCommandLineProject() {
    if (FArgs.empty()) return;
    std::string path = FArgs.front();
    if (!FileExists(path) || !IsProjectName(path)) return;
    path = std::filesystem::absolute(path).lexically_normal().string();
    StopAutoPreview();
    if (LoadProject(path)) ProjectReplaced();
}

// ------------------------------------------------------------ File commands

void TfmStudio::New1Click() {
    StopAutoPreview();
    if (!SaveChangesFirst()) return;
    if (ShowNewProject(Project, std::string(), this)) ProjectReplaced();
}

void TfmStudio::Open1Click() {
    StopAutoPreview();
    if (!SaveChangesFirst()) return;
    const std::string path = RunOpenDlg();
    if (path.empty()) return;
    if (!IsProjectName(path)) {
        ShowError(QStringLiteral("Can't open file.\r\nFile is not Galdrin Project files (.ovp)"), this);
        return;
    }
    if (!FileExists(path)) {
        ShowError(QStringLiteral("File does not exist!"), this);
        return;
    }
    if (!LoadProject(path)) return;
    ProjectReplaced();
    AddRecentFile(path);
}

void TfmStudio::RecentClick(const std::string& path) {
    if (!FileExists(path)) {
        ShowError(QStringLiteral("File does not exist!"), this);
        return;
    }
    StopAutoPreview();
    if (!SaveChangesFirst()) return;
    if (!LoadProject(path)) return;
    ProjectReplaced();
    AddRecentFile(path);
}

// The sample links show only while no project is open. A sample opens
// without going into the recent list, then plays full screen.
void TfmStudio::OpenSampleProject(int index) {
    const std::string path = CommonFilesDir("files") + kSampleFiles[index];
    if (!FileExists(path)) {
        ShowError("File " + path + " does not exist!", this);
        return;
    }
    StopAutoPreview();
    if (!SaveChangesFirst()) return;
    if (!LoadProject(path)) return;
    ProjectReplaced();
    if (FullPreview1->isEnabled()) FullPreview1->trigger();
}

// Writes the project to its file. The write decides: a failed playlist
// entry afterwards is said but the project counts as saved.
bool TfmStudio::Save1Click() {
    if (Project.FileName.empty()) return SaveAsClick(TSaveAsFilter::Project);
    try {
        Project.SaveToFile(Project.FileName);
    } catch (const std::exception& e) {
        ShowError(QString::fromLocal8Bit(e.what()), this);
        return false;
    }
    Project.Saved = true;
    SetModified(false);
    AddRecentFile(Project.FileName);
    if (Project.AutoCatalog) {
        try {
            Project.AddToCatalog();
        } catch (const std::exception& e) {
            ShowError(QString::fromLocal8Bit(e.what()), this);
        }
    }
    return true;
}

bool TfmStudio::SaveAsClick(TSaveAsFilter filter) {
    const QString project = QStringLiteral("Galdrin Project Files (*.ovp)");
    const QString saver = QStringLiteral("Screen Saver Files (*.scr)");
    const QString program = QStringLiteral("Executable Files (*.exe)");
    const QString all = QStringLiteral("All Files (*)");
    switch (filter) {
        case TSaveAsFilter::Project: return SaveAs1Click({project, saver, all});
        case TSaveAsFilter::ScreenSaver: return SaveAs1Click({saver, program, project, all});
        case TSaveAsFilter::Executable: return SaveAs1Click({program, saver, project, all});
    }
    return false;
}

// The chosen name's extension decides: a project file, a screensaver build,
// or (any other) nothing is written. An existing file is asked about once,
// whichever is written.
bool TfmStudio::SaveAs1Click(const QStringList& filters) {
    const std::string name = RunSaveDlg(filters);
    if (name.empty()) return false;
    const std::string ext = UpperCase(ExtractFileExt(name));
    const bool project = ext == ".OVP", saver = ext == ".SCR" || ext == ".EXE";
    if (!project && !saver) return false;
    if (FileExists(name) &&
        !Confirmed(QStringLiteral("File ") + FromPath(name) + QStringLiteral(" already exists.\r\nDo you want to overwrite ?"),
                   this))
        return false;
    if (project) return SaveProjectAs(name);
    BuildScreenSaverAs(name);
    return false;
}

bool TfmStudio::SaveProjectAs(const std::string& fileName) {
    try {
        Project.SaveToFile(fileName);
    } catch (const std::exception& e) {
        ShowError(QString::fromLocal8Bit(e.what()), this);
        return false;
    }
    Project.FileName = fileName;
    Project.Saved = true;  // the project has a file now (the playlist takes it)
    SetModified(false);
    AddRecentFile(fileName);
    return true;
}

// Nothing is asked or saved: the project keeps its content and its modified
// flag, so the exit question still covers it.
void TfmStudio::Close1Click() {
    StopAutoPreview();
    fmWorksheet->History().Clear();
    EnableProjectCommands(false);
    SetLeftPanelVisible(false);
    fmWorksheet->DetachProject();
    UpdateUndoCommands();
    pnlWelcome->show();
    pnlWelcome->raise();
}

// The project is shown again afterwards; it counts as changed when the
// dialog changed something.
void TfmStudio::Properties1Click() {
    StopAutoPreview();
    const std::string title = Project.Title, description = Project.Description;
    const bool autoCatalog = Project.AutoCatalog;
    const TBitmap32 picture = Project.Picture;
    ShowProjectProperties(Project, this);
    const bool changed = title != Project.Title || description != Project.Description ||
                         autoCatalog != Project.AutoCatalog || !SamePixels(picture, Project.Picture);
    ShowProject();
    if (changed) SetModified(true);
}

// ------------------------------------------------------------ file dialogs

// Each use gets a fresh dialog in the folder where the last one ended.
std::string TfmStudio::RunOpenDlg() {
    QFileDialog dlg(this, QStringLiteral("Open"), OpenDlgFolder);
    dlg.setObjectName("OpenDlg");
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters({QStringLiteral("Galdrin Project Files (*.ovp)"), QStringLiteral("All Files (*)")});
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    OpenDlgFolder = dlg.directory().absolutePath();
    return ToPath(dlg.selectedFiles().front());
}

// The entry's own extension is that of its first filter: the dialog
// proposes the project's name with it, and a name typed without one gets
// the selected filter's (the entry's own under "All Files"). The dialog
// asks nothing: the extension of the name chosen decides what the
// question is about.
std::string TfmStudio::RunSaveDlg(const QStringList& filters) {
    QFileDialog dlg(this, QStringLiteral("Save As"), SaveDlgFolder);
    dlg.setObjectName("SaveDlg");
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setNameFilters(filters);
    const QString entryExt = FilterExtension(filters.front());
    dlg.setDefaultSuffix(entryExt);
    connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, entryExt](const QString& filter) {
        const QString ext = FilterExtension(filter);
        dlg.setDefaultSuffix(ext.isEmpty() ? entryExt : ext);
    });
    if (!Project.FileName.empty())
        dlg.selectFile(FromPath(ChangeFileExt(Project.FileName, "." + entryExt.toStdString())));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    SaveDlgFolder = dlg.directory().absolutePath();
    return ToPath(dlg.selectedFiles().front());
}

// ------------------------------------------------------------ recent list

void TfmStudio::AddRecentFile(const std::string& path) {
    try {
        FRecent->Add(path);
    } catch (const std::exception& e) {
        ShowError(QString::fromLocal8Bit(e.what()), this);
    }
    ShowRecentFiles();
}

void TfmStudio::ShowRecentFiles() {
    const std::vector<std::string> paths = FRecent->Load();
    fOpenRecent->menuAction()->setEnabled(!paths.empty());
    fOpenRecent->clear();
    for (const std::string& path : paths) {
        // Qt reads "&" in a caption as a shortcut mark: the path is the data.
        QAction* item = fOpenRecent->addAction(FromStored(path).replace('&', QStringLiteral("&&")));
        item->setData(QByteArray::fromStdString(path));
        connect(item, &QAction::triggered, this, [this, path] { RunGuarded([&] { RecentClick(path); }); });
    }
    pnlWelcome->ShowRecentFiles(paths);
    FormResize();
}

// ------------------------------------------------------------ dropped files

void TfmStudio::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TfmStudio::dropEvent(QDropEvent* event) {
    QStringList paths;
    // Only local files can be opened; anything else counts as a file of an
    // unsupported kind.
    for (const QUrl& url : event->mimeData()->urls()) paths << (url.isLocalFile() ? url.toLocalFile() : QString());
    event->acceptProposedAction();
    RunGuarded([&] { FilesDropped(paths); });
}

void TfmStudio::FilesDropped(const QStringList& paths) {
    if (paths.isEmpty()) return;
    if (paths.size() >= 2) {
        MessageDlg(QStringLiteral("You can drop only one image file at a time!"), TDlgKind::Plain, QMessageBox::Ok, this);
        return;
    }
    const std::string path = ToPath(paths.front());
    const std::string ext = UpperCase(ExtractFileExt(path));
    if (ext != ".BMP" && ext != ".JPG" && ext != ".OVP") {
        ShowError(QStringLiteral("Please drop a JPEG or a Bitmap or a Ovp file."), this);
        return;
    }
    StopAutoPreview();
    if (!SaveChangesFirst()) return;
    if (ext == ".OVP") {
        // A dropped project is not added to the recent list.
        if (LoadProject(path)) ProjectReplaced();
        return;
    }
    if (ShowNewProject(Project, path, this)) ProjectReplaced();
}
