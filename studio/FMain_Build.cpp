// The Build commands (screensaver, executable, video, animated GIF) and the
// two commands of the installed screensaver player: adding the project to
// its playlist and opening its settings window.
#include "FMain.h"

#include "BitmapImage.h"
#include "FCreateAVI.h"
#include "FCreateGIF.h"
#include "FOVScrDownload.h"
#include "FileUtil.h"
#include "Folders.h"
#include "MessageBoxes.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <exception>

namespace {

QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace

void TfmStudio::ConnectBuildCommands() {
    for (QAction* a : {btnSCR, tbBuildScr}) Handle(a, [this] { btnSCRClick(); });
    for (QAction* a : {btnExe, tbBuildExe}) Handle(a, [this] { btnExeClick(); });
    for (QAction* a : {btnAVI, tbBuildVideo}) Handle(a, [this] { btnAVIClick(); });
    for (QAction* a : {CreateAnimatedGIF1, tbBuildGif}) Handle(a, [this] { CreateAnimatedGIF1Click(); });
    Handle(AddtoCatalog1, [this] { AddtoCatalog1Click(); });
    Handle(Catalog1, [this] { Catalog1Click(); });
}

// What every build and export does first. The auto preview stops before
// anything modal opens; a new project with changes is offered the save,
// and either answer goes on.
void TfmStudio::PrepareBuild() {
    StopAutoPreview();
    if (Modified && !FileExists(Project.FileName) &&
        Confirmed(QStringLiteral("You haven't saved your new project\r\nDo you want to save it now?"), this))
        Save1Click();
}

// ------------------------------------------------------------ screensaver builds

void TfmStudio::btnSCRClick() {
    PrepareBuild();
    SaveAsClick(TSaveAsFilter::ScreenSaver);
}

void TfmStudio::btnExeClick() {
    PrepareBuild();
    SaveAsClick(TSaveAsFilter::Executable);
}

// The upper-cased extension chose this build; the file keeps the name the
// user gave it. The template beside the studio is copied to the name and
// the project (and, when asked for, its sounds) appended; the standalone
// screensaver decides by the name it runs under whether it is a screensaver
// or a windowed viewer. The file is written whole or not at all; Save As
// has asked about an existing one.
void TfmStudio::BuildScreenSaverAs(const std::string& fileName) {
    StopAutoPreview();
    const bool withSounds = Confirmed(QStringLiteral("Do you want to include sound effects?"), this);
    Project.BuildScreenSaver(fileName, withSounds, FStudioDir + "GDScr.dat");
}

// ------------------------------------------------------------ exports

void TfmStudio::btnAVIClick() {
    PrepareBuild();
    Engine.SetProject(Project);
    ShowCreateAVI(this, Engine, Project, StudioFile("GDStudio.ini"));
}

void TfmStudio::CreateAnimatedGIF1Click() {
    PrepareBuild();
    Engine.SetProject(Project);
    ShowCreateGIF(this, Engine, Project);
}

// ------------------------------------------------------------ the installed player

std::string TfmStudio::PlayerFileName() { return GetPlayerDir() + "OVScr"; }

// True when the player is installed; otherwise the download prompt shows.
bool TfmStudio::PlayerInstalled() {
    if (FileExists(PlayerFileName())) return true;
    StopAutoPreview();
    TfmOVScrDownload prompt(this);
    prompt.exec();
    return false;
}

// Only a project that has no file yet is offered the save; any other
// failure (the settings file cannot be written, say) is shown as it is and
// the playlist stays as it was.
void TfmStudio::AddtoCatalog1Click() {
    StopAutoPreview();
    if (!PlayerInstalled()) return;
    if (Project.Saved) {
        Project.AddToCatalog();
        MessageDlg(QStringLiteral("The current project has been added to screensaver playlist"), TDlgKind::Information,
                   QMessageBox::Ok, this);
        return;
    }
    if (!Confirmed(QStringLiteral("You must save the project before can be added to catalog.\r\nDo you want to save it now ?"),
                   this))
        return;
    // A project without a file name is given one by the Save command's
    // dialog; cancelled, nothing is written.
    if (Project.FileName.empty()) {
        if (!Save1Click()) return;
    } else {
        Project.Save();
    }
    if (Project.Saved) Project.AddToCatalog();
}

// The player opens its settings window when started with "/C"; the studio
// does not wait for it.
void TfmStudio::Catalog1Click() {
    if (!PlayerInstalled()) return;
    if (!QProcess::startDetached(FromPath(PlayerFileName()), {QStringLiteral("/C")}))
        MessageDlg(QStringLiteral("Orvane Screensaver could not be started."), TDlgKind::Error, QMessageBox::Ok, this);
}
