// The main window's command table: the menu bar, the toolbar beside it and
// the status bar, and which handler each command runs.
#include "FMain.h"

#include "BitmapImage.h"
#include "WebLinks.h"
#include "uWelcomePanel.h"
#include "LinkLabel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

// The key arrives as a plain int so that callers can compute it, as the mask items do with
// Qt::Key_1 + i.
QKeySequence Ctrl(int key) { return QKeySequence(Qt::CTRL | key); }
QKeySequence CtrlShift(int key) { return QKeySequence(Qt::CTRL | Qt::SHIFT | key); }

// The caption of the web site item: the site's host name.
QString WebSiteCaption() {
    const QString home = QString::fromStdString(ReadWebLinks().HomePage);
    // QUrl finds a host only when the text has a scheme; without one the text is read as a path,
    // host() is empty and the whole stored text becomes the caption.
    const QString host = QUrl(home).host();
    return host.isEmpty() ? home : host;
}

}  // namespace

// Makes one command, owned by the window, and records it in FCommands with its scope. An action
// made elsewhere is not in that table, so nothing that walks the table reaches it. The enabled
// state is not set here.
QAction* TfmStudio::AddCommand(QMenu* menu, const char* name, const QString& caption, TScope scope,
                               const QList<QKeySequence>& keys) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    // With several keys each one works, and the menu shows the first.
    if (!keys.isEmpty()) action->setShortcuts(keys);
    // Toolbar commands pass a null menu and are placed by the caller. They also pass no keys: the
    // shortcut stays with the menu's action, since two actions with the same key would make it
    // ambiguous.
    if (menu) menu->addAction(action);
    FCommands.emplace_back(action, scope);
    return action;
}

// Fills the action members that ConnectCommands reads, so it has to run first.
void TfmStudio::CreateMenus() {
    QMenuBar* bar = menuBar();

    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName("mnuFile");
    New1 = AddCommand(mnuFile, "New1", QStringLiteral("&New..."), TScope::Always, {Ctrl(Qt::Key_N)});
    Open1 = AddCommand(mnuFile, "Open1", QStringLiteral("&Open..."), TScope::Always, {Ctrl(Qt::Key_O)});
    fOpenRecent = mnuFile->addMenu(QStringLiteral("Open Recent"));
    fOpenRecent->setObjectName("fOpenRecent");
    // This submenu is not made by AddCommand and has no scope. It stays disabled until
    // ShowRecentFiles finds at least one path, and that method sets its state from then on.
    fOpenRecent->menuAction()->setEnabled(false);
    mnuFile->addSeparator();
    Save1 = AddCommand(mnuFile, "Save1", QStringLiteral("&Save"), TScope::Project, {Ctrl(Qt::Key_S)});
    SaveAs1 = AddCommand(mnuFile, "SaveAs1", QStringLiteral("Save &As..."), TScope::Project, {CtrlShift(Qt::Key_S)});
    Close1 = AddCommand(mnuFile, "Close1", QStringLiteral("&Close"), TScope::Project);
    mnuFile->addSeparator();
    Properties1 = AddCommand(mnuFile, "Properties1", QStringLiteral("&Properties..."), TScope::Project);
    mnuFile->addSeparator();
    Exit1 = AddCommand(mnuFile, "Exit1", QStringLiteral("E&xit"), TScope::Always);

    mnuEdit = bar->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName("mnuEdit");
    // Undo and Redo have scopes of their own because an open project is not enough: the mask
    // history must also have a step to take. Undo1Click and Redo1Click check the history again
    // themselves.
    Undo1 = AddCommand(mnuEdit, "Undo1", QStringLiteral("&Undo"), TScope::Undo, {Ctrl(Qt::Key_Z)});
    Redo1 = AddCommand(mnuEdit, "Redo1", QStringLiteral("&Redo"), TScope::Redo, {CtrlShift(Qt::Key_Z)});
    mnuEdit->addSeparator();
    // An action group is exclusive by default, so when btnMaskClick checks one item the others
    // lose their mark. setChecked emits no triggered signal.
    MaskGroup = new QActionGroup(this);
    // The array counts from 0, while names, captions, keys and data count from 1. For i = 2 the
    // item is mnuMask3 with Ctrl+3 and data 3, and btnMaskClick(3) turns that back into mask index
    // 2. The key sum works because Qt's digit key codes are consecutive.
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "mnuMask" + QByteArray::number(i + 1);
        QAction* item = AddCommand(mnuEdit, name.constData(), QStringLiteral("Select Water Mask %1").arg(i + 1),
                                   TScope::Project, {Ctrl(Qt::Key_1 + i)});
        item->setData(i + 1);  // the region number, as the region buttons' Tag
        item->setCheckable(true);
        MaskGroup->addAction(item);
        mnuMask[i] = item;
    }
    // Region 1 starts checked here and on the panel's button separately; both must name the same
    // region, as no handler runs to bring them together.
    mnuMask[0]->setChecked(true);
    mnuEdit->addSeparator();
    ToolGroup = new QActionGroup(this);
    mnuPen = AddCommand(mnuEdit, "mnuPen", QStringLiteral("Select Pen Tool"), TScope::Project, {Ctrl(Qt::Key_Q)});
    mnuFill = AddCommand(mnuEdit, "mnuFill", QStringLiteral("Select Fill Tool"), TScope::Project, {Ctrl(Qt::Key_W)});
    for (QAction* item : {mnuPen, mnuFill}) {
        item->setCheckable(true);
        ToolGroup->addAction(item);
    }
    // The pen is also the tool the left panel checks at the start, so the two defaults have to
    // change together.
    mnuPen->setChecked(true);
    mnuEdit->addSeparator();
    ClearAll1 = AddCommand(mnuEdit, "ClearAll1", QStringLiteral("&Clear Mask"), TScope::Project, {CtrlShift(Qt::Key_C)});

    mnuView = bar->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName("mnuView");
    // On many keyboards plus is Shift with the equals key, so Ctrl+= zooms in without Shift and
    // Ctrl++ serves the rest, such as the number pad.
    mnuZoomIn = AddCommand(mnuView, "mnuZoomIn", QStringLiteral("Zoom In"), TScope::Project,
                           {Ctrl(Qt::Key_Equal), Ctrl(Qt::Key_Plus)});
    mnuZoomOut = AddCommand(mnuView, "mnuZoomOut", QStringLiteral("Zoom Out"), TScope::Project, {Ctrl(Qt::Key_Minus)});
    mnuZoomSize = AddCommand(mnuView, "mnuZoomSize", QStringLiteral("Actual Size"), TScope::Project, {Ctrl(Qt::Key_0)});
    mnuView->addSeparator();
    TBXItem7 = AddCommand(mnuView, "TBXItem7", QStringLiteral("Auto Preview"), TScope::Project, {QKeySequence(Qt::Key_F9)});
    // Auto preview has two checkable actions, this one and tbAuto, with no group between them: a
    // mark set on one does not move the other. The left panel reads tbAuto.
    TBXItem7->setCheckable(true);
    mnuFullScreen = mnuView->addMenu(QStringLiteral("Full Screen Preview"));
    mnuFullScreen->setObjectName("TBXItem8");
    const QString fullCaptions[3] = {QStringLiteral("Stretch - Full Screen"), QStringLiteral("Stretch - Keep Aspect Ratio"),
                                     QStringLiteral("Original Size")};
    const Qt::Key fullKeys[3] = {Qt::Key_F4, Qt::Key_F5, Qt::Key_F6};
    // These items are plain commands without a check mark, each carrying its own mode: i = 1 gives
    // mnuFullPreview2 with F5 and data 2. The toolbar's Preview button keeps a chosen mode
    // instead.
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = "mnuFullPreview" + QByteArray::number(i + 1);
        mnuFullPreview[i] = AddCommand(mnuFullScreen, name.constData(), fullCaptions[i], TScope::Project,
                                       {QKeySequence(fullKeys[i])});
        mnuFullPreview[i]->setData(i + 1);  // the mode's Tag
    }
    mnuView->addSeparator();
    InvertMaskColor1 = AddCommand(mnuView, "InvertMaskColor1", QStringLiteral("&Invert Mask Color"), TScope::Project,
                                  {Ctrl(Qt::Key_I)});
    // Qt flips the mark itself on a click; InvertMaskColor1Click then sets it again from the
    // worksheet, whose state decides.
    InvertMaskColor1->setCheckable(true);

    mnuBuild = bar->addMenu(QStringLiteral("&Build"));
    mnuBuild->setObjectName("mnuBuild");
    btnSCR = AddCommand(mnuBuild, "btnSCR", QStringLiteral("Screensaver (.scr) ..."), TScope::Project);
    btnExe = AddCommand(mnuBuild, "btnExe", QStringLiteral("Executable File (.exe) ..."), TScope::Project);
    mnuBuild->addSeparator();
    btnAVI = AddCommand(mnuBuild, "btnAVI", QStringLiteral("Video (.avi) ..."), TScope::Project);
    CreateAnimatedGIF1 = AddCommand(mnuBuild, "CreateAnimatedGIF1", QStringLiteral("Animated GIF (.gif) ..."), TScope::Project);

    mnuHelp = bar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName("mnuHelp");
    Content1 = AddCommand(mnuHelp, "Content1", QStringLiteral("&Help Contents"), TScope::Always, {QKeySequence(Qt::Key_F1)});
    mnuHelp->addSeparator();
    TBXItem3 = AddCommand(mnuHelp, "TBXItem3", QStringLiteral("Share Galdrin Studio with Friends"), TScope::Always);
    // The caption is read once, when the menu is built, while a click reads the links again.
    TBXItem2 = AddCommand(mnuHelp, "TBXItem2", WebSiteCaption(), TScope::Always);
    mnuHelp->addSeparator();
    About1 = AddCommand(mnuHelp, "About1", QStringLiteral("&About..."), TScope::Always);

    bar->addSeparator();
    mnuPlayer = bar->addMenu(QStringLiteral("&Orvane Screensaver"));
    mnuPlayer->setObjectName("mnuPlayer");
    Catalog1 = AddCommand(mnuPlayer, "Catalog1", QStringLiteral("Orvane Screensaver Settings..."), TScope::Always);
    AddtoCatalog1 = AddCommand(mnuPlayer, "AddtoCatalog1",
                               QStringLiteral("Add Current Project to Orvane Screensaver Playlist"), TScope::Project);
}

void TfmStudio::CreateToolBar() {
    auto* tools = new QToolBar(QStringLiteral("Commands"), this);
    tools->setObjectName("tbMain");
    tools->setMovable(false);
    tools->setFloatable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, tools);
    QStyle* look = style();
    // Toolbar buttons are separate actions from their menu twins, with shorter captions and an
    // icon. Each pair must be given the same scope, or one could be enabled while the other is
    // not.
    auto button = [&](const char* name, const QString& text, TScope scope, QStyle::StandardPixmap icon) {
        QAction* action = AddCommand(nullptr, name, text, scope);
        action->setIcon(look->standardIcon(icon));
        tools->addAction(action);
        return action;
    };
    tbNew = button("tbNew", QStringLiteral("New"), TScope::Always, QStyle::SP_FileIcon);
    tbOpen = button("tbOpen", QStringLiteral("Open"), TScope::Always, QStyle::SP_DialogOpenButton);
    tbSave = button("tbSave", QStringLiteral("Save"), TScope::Project, QStyle::SP_DialogSaveButton);
    tools->addSeparator();
    tbUndo = button("tbUndo", QStringLiteral("Undo"), TScope::Undo, QStyle::SP_ArrowBack);
    tbRedo = button("tbRedo", QStringLiteral("Redo"), TScope::Redo, QStyle::SP_ArrowForward);
    tools->addSeparator();
    tbBuildScr = button("tbBuildScr", QStringLiteral("Build Scr"), TScope::Project, QStyle::SP_DesktopIcon);
    tbBuildExe = button("tbBuildExe", QStringLiteral("Build Exe"), TScope::Project, QStyle::SP_ComputerIcon);
    tbBuildVideo = button("tbBuildVideo", QStringLiteral("Build Video"), TScope::Project, QStyle::SP_MediaPlay);
    tbBuildGif = button("tbBuildGif", QStringLiteral("Build Gif"), TScope::Project, QStyle::SP_FileDialogContentsView);
    tools->addSeparator();

    // "Preview": a split button whose own click previews with the mode
    // chosen among its three radio items.
    FullPreview1 = AddCommand(nullptr, "FullPreview1", QStringLiteral("Preview"), TScope::Project);
    FullPreview1->setIcon(look->standardIcon(QStyle::SP_TitleBarMaxButton));
    auto* modes = new QMenu(this);
    modes->setObjectName("mnuPreviewMode");
    auto* modeGroup = new QActionGroup(this);
    Stretch1 = modes->addAction(QStringLiteral("Stretch - Full Screen"));
    Stretch2 = modes->addAction(QStringLiteral("Stretch - Keep Aspect Ratio"));
    OriginalSize1 = modes->addAction(QStringLiteral("Original Size"));
    Stretch1->setObjectName("Stretch1");
    Stretch2->setObjectName("Stretch2");
    OriginalSize1->setObjectName("OriginalSize1");
    // The modes are radio items outside FCommands. They need no scope, because the button that
    // opens their menu follows the enabled state of FullPreview1.
    for (QAction* mode : {Stretch1, Stretch2, OriginalSize1}) {
        mode->setCheckable(true);
        modeGroup->addAction(mode);
    }
    Stretch1->setChecked(true);
    btnPreview = new QToolButton(tools);
    btnPreview->setObjectName("btnPreview");
    // The default action gives the button its text, icon and enabled state, and a click on the
    // main part triggers it. Only the arrow opens the mode menu.
    btnPreview->setDefaultAction(FullPreview1);
    btnPreview->setMenu(modes);
    btnPreview->setPopupMode(QToolButton::MenuButtonPopup);
    // Set again because the toolbar passes its style only to buttons it makes itself, not to a
    // widget added to it.
    btnPreview->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->addWidget(btnPreview);

    tbAuto = button("tbAuto", QStringLiteral("Auto View"), TScope::Project, QStyle::SP_BrowserReload);
    // The mark tells whether auto preview is on. Triggering flips it, which is why
    // RestartAutoPreview triggers the action only while it is unchecked.
    tbAuto->setCheckable(true);
}

void TfmStudio::CreateStatusBar() {
    StatusPanel = new QLabel(QStringLiteral("Galdrin Studio"), this);
    StatusPanel->setObjectName("StatusPanel");
    statusBar()->setObjectName("StatusBar");
    statusBar()->addWidget(StatusPanel, 1);
    statusBar()->setFocusPolicy(Qt::ClickFocus);  // commands give it the focus after a click
}

// Which handler each command runs. The parts of the window built later
// (the left panel's pages, previews, builds, player commands, exports)
// connect theirs with Handle from their own files.
void TfmStudio::ConnectCommands() {
    // The menu action and its toolbar twin share one handler. All these pointers, and the welcome
    // panel's labels below, must exist before this runs.
    for (QAction* a : {New1, tbNew}) Handle(a, [this] { New1Click(); });
    for (QAction* a : {Open1, tbOpen}) Handle(a, [this] { Open1Click(); });
    // The result of Save1Click is dropped here; SaveChangesFirst is the caller that needs it, to
    // stop when the save fails.
    for (QAction* a : {Save1, tbSave}) Handle(a, [this] { Save1Click(); });
    Handle(SaveAs1, [this] { SaveAsClick(TSaveAsFilter::Project); });
    Handle(Close1, [this] { Close1Click(); });
    Handle(Properties1, [this] { Properties1Click(); });
    // Exit goes through close(), so the window's close event can still refuse, just as with the
    // title bar's button.
    Handle(Exit1, [this] { close(); });

    for (QAction* a : {Undo1, tbUndo}) Handle(a, [this] { Undo1Click(); });
    for (QAction* a : {Redo1, tbRedo}) Handle(a, [this] { Redo1Click(); });
    // The item is captured by value because the loop variable is gone when the command runs. Its
    // data is the region number, 1 to 4, the same number the panel's buttons pass.
    for (QAction* item : mnuMask) Handle(item, [this, item] { btnMaskClick(item->data().toInt()); });
    Handle(mnuPen, [this] { btnPenClick(); });
    Handle(mnuFill, [this] { btnFillClick(); });
    Handle(ClearAll1, [this] { ClearAll1Click(); });

    Handle(mnuZoomIn, [this] { btnZoomInClick(); });
    Handle(mnuZoomOut, [this] { btnZoomOutClick(); });
    Handle(mnuZoomSize, [this] { btnZoomSizeClick(); });
    Handle(InvertMaskColor1, [this] { InvertMaskColor1Click(); });

    Handle(Content1, [this] { Content1Click(); });
    Handle(TBXItem3, [this] { TBXItem3Click(); });
    Handle(TBXItem2, [this] { TBXItem2Click(); });
    Handle(About1, [this] { About1Click(); });
    ConnectBuildCommands();

    // The handler is moved into the connection, as the local copy ends with this call. RunGuarded
    // wraps it like the other event handlers.
    auto link = [this](TLinkLabel* label, std::function<void()> handler) {
        connect(label, &TLinkLabel::clicked, this, [this, handler = std::move(handler)] { RunGuarded(handler); });
    };
    // New and Open go through the toolbar actions, so a link does exactly what the button does,
    // and nothing while that action is disabled.
    link(pnlWelcome->Label14, [this] { tbNew->trigger(); });
    link(pnlWelcome->Label22, [this] { tbOpen->trigger(); });
    // The number indexes kSampleFiles, which OpenSampleProject does not range check: keep it
    // within 0 to 3 and in the order of the links. Label32 passes 2 and opens sunsetlake.ovp.
    link(pnlWelcome->Label25, [this] { OpenSampleProject(0); });
    link(pnlWelcome->Label26, [this] { OpenSampleProject(1); });
    link(pnlWelcome->Label32, [this] { OpenSampleProject(2); });
    link(pnlWelcome->Label33, [this] { OpenSampleProject(3); });
    link(pnlWelcome->Label34, [this] { Content1Click(); });
}
