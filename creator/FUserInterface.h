// Page 4 of the creator's wizard: the designed-window file (".oui") that
// gives the built screensaver its settings windows. A file named without a
// folder lies in "GUI" beside the creator.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

class TOVCProject;

namespace Ui {
class TfmUserInterface;
}

class TfmUserInterface : public QWidget {
    Q_OBJECT
public:
    // creatorDir: the creator's folder, ending in "/".
    TfmUserInterface(QWidget* parent, const std::string& creatorDir);
    ~TfmUserInterface() override;

    // The project (borrowed; replaced after every new project).
    void SetCreatorProject(TOVCProject* project) { CreatorProject = project; }
    // The list of the "GUI" folder's files, and the project's file.
    void LoadFromProject();
    // The file's full path into the project: a name without a folder (an
    // empty one too) is taken from "GUI" beside the creator.
    void StoreToProject();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillUIFileList();
    std::string GuiDir() const;

    std::unique_ptr<Ui::TfmUserInterface> ui;
    std::string FCreatorDir;
    TOVCProject* CreatorProject = nullptr;
    bool FShown = false;
};
