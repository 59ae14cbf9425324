// Page 4 of the creator's wizard: the designed-window file (".oui") that
// gives the built screensaver its settings windows, the list of its
// windows, a small picture of the chosen window, its full preview, and the
// outside window designer that edits the file or makes a new one. A file
// named without a folder lies in "GUI" beside the creator.
//
// The designer is the command of key "Designer", section "Tools" of
// "OVCreatorPro.ini" (uCreatorTools.h). While it runs, Edit and New are
// disabled and the rest of the creator stays usable; when it ends, the file
// is read again with its changes.
#pragma once

#include "CreatorServices.h"

#include <QPointer>
#include <QProcess>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QTimer;
class TOVCProject;
class TOVForms;

namespace Ui {
class TfmUserInterface;
}

class TfmUserInterface : public QWidget {
    Q_OBJECT
public:
    // creatorDir: the creator's folder, ending in "/". services: the open
    // dialog of the browse button and the slideshow the previewed windows
    // play pictures with.
    TfmUserInterface(const TCreatorServices& services, QWidget* parent, const std::string& creatorDir);
    // A designer still running is left running; the page no longer hears
    // of its end.
    ~TfmUserInterface() override;

    // The project (borrowed; replaced after every new project).
    void SetCreatorProject(TOVCProject* project) { CreatorProject = project; }
    // The list of the "GUI" folder's files, then the project's file.
    void LoadFromProject();
    // The file's full path into the project: a name without a folder (an
    // empty one too) is taken from "GUI" beside the creator.
    void StoreToProject();
    // Draws the small preview of the chosen window shortly (when the page is
    // chosen, a window is clicked or a file loaded).
    void StartSmallPreview();

    // Reads a designed-window file (a name without a folder from "GUI") and
    // lists its windows, the first chosen. A missing file empties the field
    // and the list; a file that cannot be read, or holds a window whose form
    // text cannot be read, is shown as a message and leaves the list empty.
    void LoadUIFile(std::string path);

    // State, for the tests.
    const TOVForms& Forms() const { return *DesignedForms; }
    bool DesignerRunning() const { return FDesigner != nullptr; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillUIFileList();
    std::string GuiDir() const;
    // A path without a folder part is taken from "GUI" beside the creator.
    std::string InGuiDir(const std::string& path) const;
    bool LoadWindowList(const std::string& path);
    void UpdatePreviewPanel();
    // The selected window's name; empty with a message when none is.
    bool SelectedWindow(std::string& name);

    void SpeedButton3Click();
    void txtUIFileChange(const QString& text);
    void txtWindowsClick();
    void Button3Click();
    void Button1Click();
    void Button2Click();
    void tmrShowSmallPreviewTimer();

    // The project written where the designer finds it, in the creator's
    // folder, where it outlives the creator; empty (after a message) when it
    // could not be written.
    std::string WriteTemporaryProject();
    // Writes the project for the designer, starts it with the arguments
    // made from the project's path and watches it; false (after a message)
    // when none is set up or the project could not be written.
    bool RunDesigner(const std::function<QStringList(const QString& project)>& arguments);
    void DesignerFinished();
    void SetDesignerCommandsEnabled(bool enabled);
    void ShowError(const std::string& text) const;

    std::unique_ptr<Ui::TfmUserInterface> ui;
    TCreatorServices FServices;
    std::string FCreatorDir;
    std::unique_ptr<TOVForms> DesignedForms;
    TOVCProject* CreatorProject = nullptr;
    QTimer* tmrShowSmallPreview = nullptr;
    QPointer<QProcess> FDesigner;
    bool FShown = false;
    bool FQuiet = false;  // no messages (while the page is made)
};
