// The studio's main window: the one project being edited, shown on the
// worksheet (the central widget) with the left panel of settings beside it,
// or the welcome panel while no project is open; the menu bar, the toolbar
// and the status bar with every command; the project files (New, Open,
// Save, Save As, Close, Properties), the recent-projects list "recent.ini",
// dropped files, zoom, help and the about box.
//
// The window holds one TProject for its whole life: every loading command
// reads the file into a scratch project first and moves it into Project
// only when the whole load succeeded, so a damaged file never replaces what
// is shown. A command that replaces a project with unsaved changes first
// asks the exit question; Yes saves.
//
// The window's sources are split by concern: FMain.cpp (life: creation,
// FormShow, FormClose, resizing, showing a project, the command states and
// the worksheet's notifications), FMain_Menus.cpp (the menu bar, toolbar and
// status bar: the command table), FMain_Files.cpp (the File commands, the
// recent list, sample links, dropped files, the command line), FMain_Edit.cpp
// (undo, redo, regions, tools, clear and invert), FMain_View.cpp (zoom) and
// FMain_Help.cpp (help, web pages, about box), FMain_Preview.cpp (the auto
// preview in the worksheet and the full-screen preview). The left panel's
// pages, the builds and the exports connect their own commands with
// Handle() from files of their own.
#pragma once

#include "UserFiles.h"
#include "uAnimEngine.h"
#include "uOVProject.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QActionGroup;
class QDockWidget;
class QLabel;
class QMenu;
class QToolButton;
class TFrameLoop;
class TfmAddEditSound;
class TLeftPanel;
class TfmWorksheet;
class TRecentFiles;
class TWavePresetMenu;
class TWaveSettingManager;
class TWelcomePanel;

class TfmStudio : public QMainWindow {
    Q_OBJECT
    friend class TLeftPanel;  // the left panel edits the project as the window's own handlers do

public:
    // args: the command line after the program's name (a ".ovp" path opens
    // that project). studioDir: the studio's folder, where "GDScr.dat" and
    // the help live, and the defaults of the files the studio writes into
    // the user's folder for the studio ("recent.ini", "WaveSetting.ini",
    // "GDStudio.ini"); empty: the running program's.
    explicit TfmStudio(std::vector<std::string> args = {}, std::string studioDir = {}, QWidget* parent = nullptr);
    ~TfmStudio() override;

    static constexpr int InitialPenSize = 12;

    // What the window shows (for the other parts of the window and tests).
    TProject& CurrentProject() { return Project; }
    TAnimEngine& AnimEngine() { return Engine; }
    TfmWorksheet* Worksheet() const { return fmWorksheet; }
    bool ProjectShown() const { return FProjectShown; }
    bool IsModified() const { return Modified; }
    int ZoomPercent() const { return Zoom; }
    const std::string& StudioDir() const { return FStudioDir; }
    // A file the studio writes while it runs: the user's copy in
    // GetUserStudioDir(), the one in StudioDir() as the default.
    TUserFile StudioFile(const std::string& name) const;
    std::string HelpFileName() const;

    // Connects a command to its handler. The handler runs guarded (an error
    // becomes a message box) and the command counts as built: only built
    // commands are ever enabled, so the items of parts not yet built stay
    // grey.
    void Handle(QAction* action, std::function<void()> handler);
    bool Handled(const QAction* action) const;

    // ---- Controls (names are the form's) ----
    TfmWorksheet* fmWorksheet = nullptr;
    QDockWidget* dockLeft = nullptr;
    QWidget* pnlLeft = nullptr;
    TLeftPanel* Panel = nullptr;  // the left panel's controls and handlers (FMain_Panel.h)
    TWelcomePanel* pnlWelcome = nullptr;
    // The folders the open and save dialogs ("OpenDlg", "SaveDlg") start in:
    // the common "Files" folder at first, then where the last one ended.
    QString OpenDlgFolder;
    QString SaveDlgFolder;
    QLabel* StatusPanel = nullptr;
    TWavePresetMenu* mnuWaveSetting = nullptr;  // the "Preset" pop-up of the water page
    TfmAddEditSound* AddEditSound = nullptr;         // from FormShow to FormClose

    // Menus.
    QMenu* mnuFile = nullptr;
    QMenu* fOpenRecent = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuFullScreen = nullptr;
    QMenu* mnuBuild = nullptr;
    QMenu* mnuHelp = nullptr;
    QMenu* mnuPlayer = nullptr;
    // File.
    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* Close1 = nullptr;
    QAction* Properties1 = nullptr;
    QAction* Exit1 = nullptr;
    // Edit.
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* mnuMask[4] = {};  // "Select Water Mask 1" to "4", Tag 1 to 4 as data
    QAction* mnuPen = nullptr;
    QAction* mnuFill = nullptr;
    QAction* ClearAll1 = nullptr;
    QActionGroup* MaskGroup = nullptr;
    QActionGroup* ToolGroup = nullptr;
    // View.
    QAction* mnuZoomIn = nullptr;
    QAction* mnuZoomOut = nullptr;
    QAction* mnuZoomSize = nullptr;
    QAction* TBXItem7 = nullptr;        // "Auto Preview" (F9)
    QAction* mnuFullPreview[3] = {};  // "Full Screen Preview": Tag 1, 2, 3 as data (F4, F5, F6)
    QAction* InvertMaskColor1 = nullptr;
    // Build.
    QAction* btnSCR = nullptr;
    QAction* btnExe = nullptr;
    QAction* btnAVI = nullptr;
    QAction* CreateAnimatedGIF1 = nullptr;
    // Help.
    QAction* Content1 = nullptr;
    QAction* TBXItem3 = nullptr;  // "Share Galdrin Studio with Friends"
    QAction* TBXItem2 = nullptr;  // the maker's web site
    QAction* About1 = nullptr;
    // Orvane Screensaver.
    QAction* Catalog1 = nullptr;
    QAction* AddtoCatalog1 = nullptr;
    // Toolbar.
    QAction* tbNew = nullptr;
    QAction* tbOpen = nullptr;
    QAction* tbSave = nullptr;
    QAction* tbUndo = nullptr;
    QAction* tbRedo = nullptr;
    QAction* tbBuildScr = nullptr;
    QAction* tbBuildExe = nullptr;
    QAction* tbBuildVideo = nullptr;
    QAction* tbBuildGif = nullptr;
    QAction* FullPreview1 = nullptr;  // the "Preview" split button's own click
    QToolButton* btnPreview = nullptr;
    QAction* Stretch1 = nullptr;       // "Stretch - Full Screen" (checked at start)
    QAction* Stretch2 = nullptr;       // "Stretch - Keep Aspect Ratio"
    QAction* OriginalSize1 = nullptr;  // "Original Size"
    QAction* tbAuto = nullptr;         // "Auto View"

    // ---- Commands (handlers keep the form's names) ----
    // File.
    void New1Click();
    void Open1Click();
    void RecentClick(const std::string& path);
    // False when nothing was written (the save failed or was cancelled).
    bool Save1Click();
    // The three Save As entries set the save dialog's filter, then run
    // SaveAs1Click. False when no project file was written.
    enum class TSaveAsFilter { Project, ScreenSaver, Executable };
    bool SaveAsClick(TSaveAsFilter filter = TSaveAsFilter::Project);
    void Close1Click();
    void Properties1Click();
    void OpenSampleProject(int index);  // 0 to 3, the welcome panel's order
    void FilesDropped(const QStringList& paths);
    // Edit.
    void Undo1Click();
    void Redo1Click();
    void btnMaskClick(int region);  // 1 to 4
    void btnPenClick();
    void btnFillClick();
    void ClearAll1Click();
    void InvertMaskColor1Click();
    // View.
    void btnZoomInClick();
    void btnZoomOutClick();
    void btnZoomSizeClick();
    // Help.
    void Content1Click();
    void TBXItem3Click();
    void TBXItem2Click();
    void About1Click();
    // Build and the installed player (FMain_Build.cpp).
    void btnSCRClick();
    void btnExeClick();
    void btnAVIClick();
    void CreateAnimatedGIF1Click();
    void AddtoCatalog1Click();
    void Catalog1Click();
    // The installed screensaver player.
    static std::string PlayerFileName();

    // Shows the project in the whole window after it was created, loaded or
    // changed; the left panel is refreshed and the commands enabled.
    void ShowProject();
    void EnableProjectCommands(bool enabled);
    void UpdateUndoCommands();
    void AddRecentFile(const std::string& path);
    void ShowRecentFiles();
    // Ends the auto preview: the worksheet shows picture and mask again and
    // "Auto View" and "Auto Preview" are unchecked. Every command that
    // loads, replaces, closes or exports the project calls it first.
    void StopAutoPreview();

    // ---- Previews (FMain_Preview.cpp) ----
    // "Auto View" clicked (the button has checked itself) and "Auto Preview"
    // (F9 or the menu item): both show one on/off state, which the
    // worksheet's preview mode follows.
    void cbPreviewClick();
    void TBXItem7Click();
    // On: RunAutoPreview. Off: the loop ends before its next pass and the
    // worksheet shows picture and mask again. Starting while the loop runs
    // restarts it, so the weather type change calls SetAutoPreview(true)
    // while "Auto View" is checked to get the new overlay.
    void SetAutoPreview(bool on);
    // Prepares the engine, picks the frame the worksheet shows (with the
    // snow or rain when the project has weather) and runs the loop on the
    // event loop: each pass steps the engine and redraws the worksheet,
    // without a frame cap. Returns at once.
    void RunAutoPreview();
    bool AutoPreviewRunning() const;
    // The full-screen preview of a copy of the project: the "Preview" split
    // button's own click with its checked mode, the View menu's items with
    // their Tag (1 "Stretch - Full Screen", 2 "Stretch - Keep Aspect Ratio",
    // 3 "Original Size"). The auto preview pauses meanwhile.
    void FullPreview1Click();
    void TBXItem8Click(int tag);
    bool FullScreenPreviewShown() const { return FFullPreviewShown; }
    // The pen size setting (1 to 24): the pen is 2 x this in radius.
    int PenSize = InitialPenSize;

    // Sets the modified flag (every edit of the project does).
    void SetModified(bool modified);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What a command needs to be enabled.
    enum class TScope { Always, Project, Undo, Redo };

    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateLeftPanel();
    void CreateWelcomePanel();
    QAction* AddCommand(QMenu* menu, const char* name, const QString& caption, TScope scope,
                        const QList<QKeySequence>& keys = {});
    void UpdateCommandStates();
    void ConnectCommands();
    // Runs a command's handler; an error becomes a message box.
    void RunGuarded(const std::function<void()>& handler);

    void FormShow();
    void FormClose(QCloseEvent* event);
    void FormResize();
    void OpenCommandLineProject();
    void ConnectPreviewCommands();
    // One pass of the auto preview's loop.
    void AutoPreviewPass();

    // The exit question, asked before a command replaces or ends a project
    // with unsaved changes: Yes saves. False when the user said Yes and
    // nothing was written (the command stops).
    bool SaveChangesFirst();
    // Reads path into a scratch project and, when the whole load succeeded,
    // moves it into Project; otherwise a message naming the file, and the
    // project shown, its file name and Modified stay. True when loaded.
    bool LoadProject(const std::string& path);
    // A loaded or new project becomes the one shown, unmodified.
    void ProjectReplaced();
    // The open dialog; the chosen path, or empty when cancelled.
    std::string RunOpenDlg();
    // The save dialog with the filters of the Save As entry.
    std::string RunSaveDlg(const QStringList& filters);
    // The save dialog with the filters set; the name's extension decides.
    bool SaveAs1Click(const QStringList& filters);
    bool SaveProjectAs(const std::string& fileName);
    // A ".scr" or ".exe" name chosen in the save dialog: the screensaver build.
    void BuildScreenSaverAs(const std::string& fileName);
    void ConnectBuildCommands();
    // Stops the auto preview and offers a new project with changes the save.
    void PrepareBuild();
    // False (after the download prompt) when the player is not installed.
    bool PlayerInstalled();
    void SetLeftPanelVisible(bool visible);
    void UpdateCaption();

    // Worksheet notifications (installed by FormShow).
    void WorksheetViewChanged();
    void WorksheetMaskEdited();
    void WorksheetMaskErased();

    // State, in the form's order.
    int Zoom = 100;
    bool PreviewStopped = true;
    TAnimEngine Engine;
    std::unique_ptr<TWaveSettingManager> WaveSettings;
    TProject Project;
    bool Modified = false;

    std::string FStudioDir;
    std::vector<std::string> FArgs;
    std::unique_ptr<TRecentFiles> FRecent;
    bool FProjectShown = false;
    bool FShownOnce = false;
    bool FClosing = false;
    std::vector<std::pair<QAction*, TScope>> FCommands;
    // The auto preview's loop (made at its first start; freed before the
    // engine it steps).
    std::unique_ptr<TFrameLoop> FPreviewLoop;
    bool FFullPreviewShown = false;
};
