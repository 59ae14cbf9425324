// Page 6 of the creator's wizard: the screensaver file to build, its icon
// and the installer to make for it.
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
    // creatorDir: the creator's folder, ending in "/" (its default icon).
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

private:
    // The installer proposed for the screensaver file: its folder +
    // "setup/" + its name without the extension + ".exe".
    void txtFileNameChange();

    std::unique_ptr<Ui::TfmBuild> ui;
    const TCreatorServices& FServices;
    std::string FCreatorDir;
    TOVCProject* CreatorProject = nullptr;
    std::string ProjectFileName;
};
