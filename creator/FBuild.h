// Page 6 of the creator's wizard: the screensaver file to build, its icon
// and the installer to make for it. "Build Screensaver" builds the file
// from a copy of the project, with a progress window while it runs and a
// result window after it; "Build Installer" opens the installer builder for
// the file built.
#pragma once

#include "CreatorServices.h"

#include <QWidget>
#include <memory>
#include <string>

class TOVCProject;

namespace Ui {
class TfmBuild;
}

class TfmBuild : public QWidget {
    Q_OBJECT
public:
    // creatorDir: the creator's folder, ending in "/" (its default icon, its
    // designed windows, "OVCreatorPro.ini").
    TfmBuild(const TCreatorServices& services, QWidget* parent, const std::string& creatorDir);
    ~TfmBuild() override;

    // The project (borrowed) and its file ("" for a project never saved).
    void SetCreatorProject(TOVCProject* project) { CreatorProject = project; }
    void SetProjectFileName(const std::string& path) { ProjectFileName = path; }

    // The three files from the project: the screensaver file proposes the
    // installer, which a stored installer file then replaces; without a
    // stored icon, the creator's "images/Default.ico".
    void LoadBuildSettings();
    void StoreBuildSettings();

    // True while a build runs (its commands are disabled then).
    bool Building() const { return FBuilding; }

    // "TempPrj.ovc" in the program's temporary folder: the copy of the
    // project a build works on, there only while the build runs.
    static std::string TempProjectFile();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // "Build Screensaver": checks the file name and the designed-window
    // file, then builds.
    void JetButton1Click();
    // "Build Installer": the installer builder, once the screensaver exists.
    void btnBuild1Click();
    // Opens the installer builder for the screensaver file, with the
    // options kept for this project.
    void CustomizedBuild1Click();
    // The installer proposed for the screensaver file: its folder +
    // "setup/" + its name without the extension + ".exe".
    void txtFileNameChange();
    // The icon shows beside its file name when the file can be read.
    void txtIcoChange();
    // The browse buttons: the screensaver file (SpeedButton1), the icon
    // (SpeedButton5) and the installer file (SpeedButton3).
    void BrowseScreensaverClick();
    void SpeedButton1Click();
    void SpeedButton3Click();

    // A file the page names (the screensaver, the installer): a path that
    // is not absolute is taken from the project's folder, the user's home
    // for a project without a file, never from the folder the creator was
    // started in. Empty stays empty.
    std::string PathOnPage(const QString& typed) const;
    // Builds the screensaver target (a whole path) from a copy of the
    // project; the result window names the whole path.
    void BuildScreensaver(const std::string& target);
    void SetCommandsEnabled(bool enabled);

    std::unique_ptr<Ui::TfmBuild> ui;
    const TCreatorServices& FServices;
    std::string FCreatorDir;
    TOVCProject* CreatorProject = nullptr;
    std::string ProjectFileName;
    bool FBuilding = false;
};
