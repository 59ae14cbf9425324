// The main window's life: creation, FormShow, FormClose, resizing, showing
// a project, the command states and the worksheet's notifications.
#include "FMain.h"

#include "BitmapImage.h"
#include "CommonFiles.h"
#include "FAddEditSound.h"
#include "FMain_Panel.h"
#include "FWorkSheet.h"
#include "FileUtil.h"
#include "FrameLoop.h"
#include "MessageBoxes.h"
#include "LinkLabel.h"
#include "uRecentFiles.h"
#include "uWavePresetMenu.h"
#include "uWaveSettingManager.h"
#include "uWelcomePanel.h"
#include "WindowCaption.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>

namespace {

constexpr int kLeftPanelWidth = 260;
constexpr const char* kHandledProperty = "handled";

}  // namespace

// FormCreate: the project, the engine and the preset store live as long as
// the window; the left panel starts hidden.
TfmStudio::TfmStudio(std::vector<std::string> args, std::string studioDir, QWidget* parent)
    : QMainWindow(parent),
      FStudioDir(IncludeTrailingPathDelimiter(studioDir.empty() ? ExtractFilePath(ExecutablePath()) : studioDir)),
      FArgs(std::move(args)) {
    setObjectName("fmStudio");
    setWindowTitle(QStringLiteral("Galdrin Studio[*]"));
    resize(1024, 720);
    Zoom = 100;
    WaveSettings = std::make_unique<TWaveSettingManager>(StudioFile("WaveSetting.ini"));
    FRecent = std::make_unique<TRecentFiles>(StudioFile("recent.ini"));

    fmWorksheet = new TfmWorksheet(this);
    setCentralWidget(fmWorksheet);
    connect(fmWorksheet, &QWidget::windowTitleChanged, this, [this] { UpdateCaption(); });
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    CreateLeftPanel();
    CreateWelcomePanel();
    mnuWaveSetting = new TWavePresetMenu(*WaveSettings, this);
    mnuWaveSetting->SelectedWave = [this]() -> TWaveParam* {
        return FProjectShown ? &Project.GetWaveParam(fmWorksheet->MaskIndex()) : nullptr;
    };
    mnuWaveSetting->OnWaveLoaded = [this](const TWaveParam& loaded) { Panel->PresetLoaded(loaded); };
    Panel->SetPresetMenu(mnuWaveSetting->Menu());
    ConnectCommands();
    ConnectPreviewCommands();
    SetLeftPanelVisible(false);
    UpdateCommandStates();
}

// FormDestroy: the preset store, the engine and the project go, in this order.
TfmStudio::~TfmStudio() {
    // The worksheet (a child, freed after the members) lets go of the project first.
    fmWorksheet->OnViewChanged = nullptr;
    fmWorksheet->OnMaskEdited = nullptr;
    fmWorksheet->OnMaskErased = nullptr;
    fmWorksheet->DetachProject();
    delete mnuWaveSetting;
    WaveSettings.reset();
}

TUserFile TfmStudio::StudioFile(const std::string& name) const {
    return TUserFile(GetUserStudioDir(), FStudioDir, name);
}

std::string TfmStudio::HelpFileName() const { return FStudioDir + "help/index.html"; }

void TfmStudio::CreateLeftPanel() {
    dockLeft = new QDockWidget(this);
    dockLeft->setObjectName("dockLeft");
    dockLeft->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dockLeft->setTitleBarWidget(new QWidget(dockLeft));  // no title bar
    pnlLeft = new QWidget(dockLeft);
    pnlLeft->setObjectName("pnlLeft");
    pnlLeft->setFixedWidth(kLeftPanelWidth);
    auto* layout = new QVBoxLayout(pnlLeft);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(6);
    dockLeft->setWidget(pnlLeft);
    addDockWidget(Qt::LeftDockWidgetArea, dockLeft);
    Panel = new TLeftPanel(*this, pnlLeft);
}

void TfmStudio::CreateWelcomePanel() {
    pnlWelcome = new TWelcomePanel(this);
    pnlWelcome->raise();
}

// ------------------------------------------------------------ show and close

void TfmStudio::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (FShownOnce) return;
    FShownOnce = true;
    RunGuarded([this] { FormShow(); });
}

void TfmStudio::FormShow() {
    PreviewStopped = true;
    setAcceptDrops(true);
    Modified = false;
    fmWorksheet->OnViewChanged = [this] { WorksheetViewChanged(); };
    fmWorksheet->OnMaskEdited = [this] { WorksheetMaskEdited(); };
    fmWorksheet->OnMaskErased = [this] { WorksheetMaskErased(); };
    setWindowState(windowState() | Qt::WindowMaximized);
    mnuWaveSetting->BuildPresetMenus();
    EnableProjectCommands(false);
    UpdateUndoCommands();
    fmWorksheet->SetTool(ToolPen, 2 * PenSize);
    SaveDlgFolder = OpenDlgFolder = QFile::decodeName(QByteArray::fromStdString(CommonFilesDir("Files")));
    for (int region = 0; region < kRegionCount; ++region) TWaveSettingManager::SetDefaults(Project.GetWaveParam(region));
    OpenCommandLineProject();
    if (!AddEditSound) AddEditSound = new TfmAddEditSound(this);
    pnlWelcome->CreateRecentLabels();
    for (TLinkLabel* label : pnlWelcome->RecentLabels)
        connect(label, &TLinkLabel::clicked, this,
                [this, label] { RunGuarded([&] { RecentClick(TWelcomePanel::RecentPath(label)); }); });
    ShowRecentFiles();
}

void TfmStudio::closeEvent(QCloseEvent* event) {
    if (FClosing) return QMainWindow::closeEvent(event);
    try {
        FormClose(event);
    } catch (const std::exception& e) {
        MessageDlg(QString::fromLocal8Bit(e.what()), TDlgKind::Error, QMessageBox::Ok, this);
        event->ignore();
    }
}

// Unsaved changes are offered to be saved; only a save that writes nothing
// keeps the window open.
void TfmStudio::FormClose(QCloseEvent* event) {
    StopAutoPreview();  // before the question, which is modal
    if (!SaveChangesFirst()) {
        event->ignore();
        return;
    }
    PreviewStopped = true;
    delete AddEditSound;
    AddEditSound = nullptr;
    FClosing = true;
    event->accept();
}

void TfmStudio::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

// The welcome panel sits in the middle of the window, a little above the
// centre, never over the menus and the toolbar.
void TfmStudio::FormResize() {
    if (!pnlWelcome) return;
    const QSize outer = frameGeometry().size();
    const int left = (outer.width() - pnlWelcome->width()) / 2;
    const int top = (outer.height() - pnlWelcome->height() - 50) / 2;
    pnlWelcome->move(std::max(left, 0), std::max(top, centralWidget()->y()));
}

// ------------------------------------------------------------ the project shown

void TfmStudio::ShowProject() {
    pnlWelcome->hide();
    Zoom = 100;
    fmWorksheet->History().Clear();
    UpdateUndoCommands();
    FProjectShown = true;
    EnableProjectCommands(true);
    fmWorksheet->AttachProject(Project);
    Engine.SetProject(Project);
    fmWorksheet->SetPreviewFrame(Engine.Output());
    Panel->ShowNavigatorPicture(Project.Picture);
    btnMaskClick(1);  // with region 1's wave settings
    Panel->ShowWeatherParam();
    Panel->ShowSoundList();
    Panel->ShowObjectList();
    btnPenClick();
    fmWorksheet->SetZoom(Zoom);
    UpdateUndoCommands();
}

void TfmStudio::ProjectReplaced() {
    SetLeftPanelVisible(true);
    ShowProject();
    SetModified(false);
}

void TfmStudio::SetLeftPanelVisible(bool visible) { dockLeft->setVisible(visible); }

void TfmStudio::SetModified(bool modified) {
    Modified = modified;
    UpdateCaption();
}

// The caption follows the project shown: its title (the worksheet's) and the
// modified mark while it has changes. With no project shown it is the
// program's name alone, although the closed project keeps its changes for
// the question on exit.
void TfmStudio::UpdateCaption() {
    const QString title = FProjectShown ? fmWorksheet->windowTitle().trimmed() : QString();
    SetWindowCaption(*this, title.isEmpty() ? QStringLiteral("Galdrin Studio[*]")
                                            : QStringLiteral("Galdrin Studio - [%1[*]]").arg(CaptionText(title)));
    setWindowModified(Modified && FProjectShown);
}

// ------------------------------------------------------------ command states

void TfmStudio::Handle(QAction* action, std::function<void()> handler) {
    action->setProperty(kHandledProperty, true);
    connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] { RunGuarded(handler); });
    UpdateCommandStates();
}

bool TfmStudio::Handled(const QAction* action) const { return action->property(kHandledProperty).toBool(); }

void TfmStudio::RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "GaldrinStudio: %s\n", e.what());
        MessageDlg(QString::fromLocal8Bit(e.what()), TDlgKind::Error, QMessageBox::Ok, this);
    } catch (...) {
        std::fprintf(stderr, "GaldrinStudio: unknown error\n");
    }
}

void TfmStudio::EnableProjectCommands(bool enabled) {
    FProjectShown = enabled;
    UpdateCommandStates();
    UpdateCaption();
}

void TfmStudio::UpdateUndoCommands() { UpdateCommandStates(); }

// Every command's enabled state in one place. A disabled menu still fires
// its items' shortcuts, so each item is enabled or disabled itself.
void TfmStudio::UpdateCommandStates() {
    const bool canUndo = FProjectShown && fmWorksheet->History().CanUndo();
    const bool canRedo = FProjectShown && fmWorksheet->History().CanRedo();
    for (const auto& [action, scope] : FCommands) {
        bool on = Handled(action);
        switch (scope) {
            case TScope::Always: break;
            case TScope::Project: on = on && FProjectShown; break;
            case TScope::Undo: on = on && canUndo; break;
            case TScope::Redo: on = on && canRedo; break;
        }
        action->setEnabled(on);
    }
    for (QMenu* menu : {mnuEdit, mnuView, mnuBuild}) menu->setEnabled(FProjectShown);
    btnPreview->setEnabled(FullPreview1->isEnabled());
}

// ------------------------------------------------------------ worksheet notifications

void TfmStudio::WorksheetViewChanged() {
    if (Panel) Panel->UpdateNavigatorArea();
}

// A stroke or fill ended (and undo, redo and clear, which change the mask
// as a stroke does): the project changed, and a running preview takes the
// new regions.
void TfmStudio::WorksheetMaskEdited() {
    SetModified(true);
    if (fmWorksheet->PreviewMode()) Engine.MaskChanged();
    UpdateUndoCommands();
}

// The engine is bound to the project shown but started only by the preview,
// which builds everything afresh; before that its geometry is another's.
void TfmStudio::WorksheetMaskErased() {
    SetModified(true);
    if (fmWorksheet->PreviewMode()) {
        Engine.ResetOutput();
        Engine.BuildRegionMap();
    }
}
