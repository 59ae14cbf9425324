#include "FUserInterface.h"

#include "BitmapImage.h"
#include "CreatorGlyphs.h"
#include "CreatorPage.h"
#include "DesignedWindowHost.h"
#include "FileUtil.h"
#include "FormReader.h"
#include "IniText.h"
#include "MessageBoxes.h"
#include "TempFiles.h"
#include "uCreatorFiles.h"
#include "uCreatorProject.h"
#include "uCreatorTools.h"
#include "uOVForms.h"
#include "ui_FUserInterface.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QShowEvent>
#include <QTimer>
#include <cmath>
#include <exception>
#include <functional>

namespace {

// How long after a choice the small preview is drawn, so that a quick run
// of choices draws it once.
constexpr int kSmallPreviewDelayMs = 100;

// The small preview: a window picture at most 240 x 180 under a caption
// strip 16 high.
constexpr int kPreviewMaxWidth = 240;
constexpr int kPreviewMaxHeight = 180;
constexpr int kCaptionHeight = 16;

const char* const kDesignerKey = "Designer";


// The preview panel of a window whose client area is w x h: 180 high when
// it is at most 4:3, else 240 wide (halves rounded to even).
QSize PreviewPanelSize(int w, int h) {
    if (int64_t(w) * 3 <= int64_t(h) * 4)
        return {int(std::nearbyint(double(w) / h * kPreviewMaxHeight)), kPreviewMaxHeight};
    return {kPreviewMaxWidth, int(std::nearbyint(double(h) / w * kPreviewMaxWidth))};
}

}  // namespace

TfmUserInterface::TfmUserInterface(const TCreatorServices& services, QWidget* parent, const std::string& creatorDir)
    : QWidget(parent),
      ui(std::make_unique<Ui::TfmUserInterface>()),
      FServices(services),
      FCreatorDir(IncludeTrailingPathDelimiter(creatorDir)),
      DesignedForms(std::make_unique<TOVForms>()) {
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("User Interface"));
    MakeWhitePage(this);
    ui->txtUIFile->lineEdit()->setReadOnly(true);  // chosen from the list, never typed
    ui->txtUIFile->setInsertPolicy(QComboBox::NoInsert);
    ui->SpeedButton3->setIcon(QIcon(QPixmap::fromImage(SmallGlyph(TSmallGlyph::Browse))));

    // The silver frame and, inside it, a window in miniature: the caption
    // strip in the desktop's active-caption colours over the picture.
    ui->pnlPreviewBevel->setFrameShape(QFrame::StyledPanel);
    ui->pnlPreviewBevel->setFrameShadow(QFrame::Sunken);
    QPalette silver = ui->pnlPreviewBevel->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    ui->pnlPreviewBevel->setPalette(silver);
    ui->pnlPreviewBevel->setAutoFillBackground(true);
    QPalette caption = ui->lblCaption->palette();
    caption.setColor(QPalette::Window, palette().color(QPalette::Active, QPalette::Highlight));
    caption.setColor(QPalette::WindowText, palette().color(QPalette::Active, QPalette::HighlightedText));
    ui->lblCaption->setPalette(caption);
    ui->lblCaption->setAutoFillBackground(true);
    ui->lblCaption->setContentsMargins(4, 0, 2, 0);
    QFont bold = ui->lblCaption->font();
    bold.setBold(true);
    ui->lblCaption->setFont(bold);
    ui->ImgPreview->setAutoFillBackground(true);
    // Window renderings are placed in this small panel while they are drawn
    // off screen; it shows nothing itself.
    ui->Panel1->hide();

    tmrShowSmallPreview = new QTimer(this);
    tmrShowSmallPreview->setSingleShot(true);
    tmrShowSmallPreview->setInterval(kSmallPreviewDelayMs);
    connect(tmrShowSmallPreview, &QTimer::timeout, this, [this] { tmrShowSmallPreviewTimer(); });

    connect(ui->SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(ui->txtUIFile, &QComboBox::textActivated, this, [this](const QString& text) { txtUIFileChange(text); });
    connect(ui->txtWindows, &QListWidget::currentRowChanged, this, [this] { txtWindowsClick(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { Button2Click(); });

    // The default file; a damaged one is said when a project is loaded.
    FQuiet = true;
    LoadUIFile("CoolBlue.oui");
    FQuiet = false;
}

TfmUserInterface::~TfmUserInterface() {
    if (!FDesigner) return;
    // The designer is the user's own program now: it keeps running, and its
    // process object goes when it ends.
    QProcess* designer = FDesigner.data();
    designer->disconnect(this);
    connect(designer, &QProcess::finished, designer, &QObject::deleteLater);
    connect(designer, &QProcess::errorOccurred, designer, [designer](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) designer->deleteLater();
    });
}

void TfmUserInterface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (FShown || event->spontaneous()) return;
    FShown = true;
    LoadFromProject();
}

std::string TfmUserInterface::GuiDir() const { return FCreatorDir + "GUI/"; }

std::string TfmUserInterface::InGuiDir(const std::string& path) const {
    return ExtractFilePath(path).empty() ? GuiDir() + path : path;
}

void TfmUserInterface::ShowError(const std::string& text) const {
    if (!FQuiet) MessageDlg(QString::fromStdString(text), TDlgKind::Error);
}

// ------------------------------------------------------------ file and list

// The designed-window files of the "GUI" folder, by name.
void TfmUserInterface::FillUIFileList() {
    const QString current = ui->txtUIFile->currentText();
    ui->txtUIFile->clear();
    const QStringList files =
        QDir(PathToQt(GuiDir())).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : files)
        if (initext::SameText(ExtractFileExt(PathFromQt(name)), ".oui")) ui->txtUIFile->addItem(name);
    ui->txtUIFile->setEditText(current);
}

void TfmUserInterface::LoadFromProject() {
    if (!CreatorProject) return;
    FillUIFileList();
    ui->txtUIFile->setEditText(PathToQt(CreatorProject->UISetting.UIFile));
    LoadUIFile(CreatorProject->UISetting.UIFile);
    StartSmallPreview();
}

void TfmUserInterface::StoreToProject() {
    if (!CreatorProject) return;
    CreatorProject->UISetting.UIFile = InGuiDir(PathFromQt(ui->txtUIFile->currentText()));
}

void TfmUserInterface::LoadUIFile(std::string path) {
    if (!path.empty()) path = InGuiDir(path);
    ui->txtWindows->clear();
    if (!path.empty() && FileExists(path)) {
        LoadWindowList(path);
        ui->txtUIFile->setEditText(PathToQt(path));
    } else {
        DesignedForms->Clear();
        ui->txtUIFile->setEditText(QString());
    }
    UpdatePreviewPanel();
}

// The windows of the file into the list, the first chosen. A file the
// reader rejects, or a window whose form text cannot be read, gives its
// message (with the line where the form reader stopped) and no windows.
bool TfmUserInterface::LoadWindowList(const std::string& path) {
    try {
        DesignedForms->LoadFromFile(path);
    } catch (const std::exception& e) {
        DesignedForms->Clear();
        ShowError("The user interface file \"" + path + "\" cannot be read: " + e.what());
        return false;
    }
    for (const auto& form : DesignedForms->Forms) {
        try {
            FormTreeFromText(PrepareFormText(*form));
        } catch (const std::exception& e) {
            const std::string name = form->Name;
            DesignedForms->Clear();
            ShowError("The window \"" + name + "\" of the user interface file \"" + path +
                      "\" cannot be read: " + e.what());
            return false;
        }
    }
    const QSignalBlocker quiet(ui->txtWindows);
    // Each entry keeps the name's bytes as the file has them.
    for (const auto& form : DesignedForms->Forms) {
        auto* item = new QListWidgetItem(FromStored(form->Name), ui->txtWindows);
        item->setData(Qt::UserRole, QByteArray::fromStdString(form->Name));
    }
    if (ui->txtWindows->count() > 0) {
        ui->txtWindows->setCurrentRow(0);
        StartSmallPreview();
    }
    return true;
}

// The preview stands only for a file that exists and has windows.
void TfmUserInterface::UpdatePreviewPanel() {
    const std::string file = PathFromQt(ui->txtUIFile->currentText());
    ui->pnlPreview->setVisible(!file.empty() && FileExists(file) && ui->txtWindows->count() > 0);
}

bool TfmUserInterface::SelectedWindow(std::string& name) {
    QListWidgetItem* item = ui->txtWindows->currentItem();
    if (!item || ui->txtWindows->currentRow() < 0) {
        MessageDlg(QStringLiteral("Choose a window of the list first."), TDlgKind::Information);
        return false;
    }
    name = item->data(Qt::UserRole).toByteArray().toStdString();
    return true;
}

void TfmUserInterface::SpeedButton3Click() {
    if (!FServices.ChooseUIFile) return;
    const QString chosen = FServices.ChooseUIFile(this);
    if (!chosen.isEmpty()) LoadUIFile(PathFromQt(chosen));
}

void TfmUserInterface::txtUIFileChange(const QString& text) { LoadUIFile(PathFromQt(text)); }

void TfmUserInterface::txtWindowsClick() { StartSmallPreview(); }

// ------------------------------------------------------------ previews

void TfmUserInterface::StartSmallPreview() { tmrShowSmallPreview->start(); }

void TfmUserInterface::tmrShowSmallPreviewTimer() {
    tmrShowSmallPreview->stop();
    QListWidgetItem* item = ui->txtWindows->currentItem();
    if (!item || !CreatorProject) return;
    const std::string name = item->data(Qt::UserRole).toByteArray().toStdString();
    ui->lblCaption->setText(item->text());

    QImage picture;
    int w = 0, h = 0;
    DesignedWindowHost().ThumbnailParent = ui->Panel1;
    try {
        ShowDesignedWindow(*DesignedForms, *CreatorProject, name, true, picture, w, h);
    } catch (const std::exception& e) {
        ui->pnlPreview->hide();
        ShowError(e.what());
        return;
    }
    if (w <= 0 || h <= 0) return;
    ui->ImgPreview->setPixmap(QPixmap::fromImage(picture));
    const QSize panel = PreviewPanelSize(w, h);
    ui->pnlPreview->resize(panel);
    ui->lblCaption->resize(panel.width(), kCaptionHeight);
    ui->ImgPreview->setGeometry(0, kCaptionHeight, panel.width(), panel.height() - kCaptionHeight);
    ui->pnlPreview->move((ui->pnlPreviewBevel->width() - panel.width()) / 2,
                         (ui->pnlPreviewBevel->height() - panel.height()) / 2);
    UpdatePreviewPanel();
    ui->ImgPreview->repaint();
}

// The chosen window as the built screensaver shows it, over the project as
// the page stores it; its "play this picture" button plays with the
// creator's slideshow (the main window hands that to every designed window).
void TfmUserInterface::Button2Click() {
    StoreToProject();
    std::string name;
    if (!CreatorProject || !SelectedWindow(name)) return;
    try {
        ShowConfigWindow(*DesignedForms, *CreatorProject, name);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

// ------------------------------------------------------------ the designer

// "Edit": the shown file, the project and the chosen window to the designer.
void TfmUserInterface::Button1Click() {
    std::string file = PathFromQt(ui->txtUIFile->currentText());
    if (file.empty() || !CreatorProject) return;
    file = InGuiDir(file);
    std::string window;
    if (!SelectedWindow(window)) return;
    RunDesigner([&](const QString& project) {
        return QStringList{PathToQt(file), project, PathToQt(window)};
    });
}

// "New": the designer makes a new file; the page keeps its own.
void TfmUserInterface::Button3Click() {
    if (!CreatorProject) return;
    RunDesigner([](const QString& project) { return QStringList{QStringLiteral("nil"), project}; });
}

std::string TfmUserInterface::WriteTemporaryProject() {
    try {
        const std::string path = DesignerProjectFile(ForceCreatorUserDir());
        CreatorProject->SaveToFile(path);
        return path;
    } catch (const std::exception& e) {
        ShowError(std::string("The project cannot be handed to the window designer: ") + e.what());
        return {};
    }
}

bool TfmUserInterface::RunDesigner(const std::function<QStringList(const QString& project)>& arguments) {
    const TCreatorTool tool = FindCreatorTool(FCreatorDir, kDesignerKey);
    if (tool.State == TToolState::NotSet) {
        MessageDlg(QStringLiteral("No window designer is set up. Name its program under \"Designer\" in the "
                                  "section [Tools] of \"%1\".")
                       .arg(PathToQt(CreatorIniPath())),
                   TDlgKind::Information);
        return false;
    }
    if (tool.State == TToolState::NotFound) {
        MessageDlg(QStringLiteral("The window designer \"%1\" cannot be found.").arg(tool.Command),
                   TDlgKind::Error);
        return false;
    }
    // The designer reads the project as the pages last stored it.
    const std::string project = WriteTemporaryProject();
    if (project.empty()) return false;
    auto* designer = new QProcess;
    designer->setProgram(tool.Program);
    designer->setArguments(tool.Arguments + arguments(PathToQt(project)));
    designer->setProcessChannelMode(QProcess::ForwardedChannels);
    designer->setStandardInputFile(QProcess::nullDevice());
    connect(designer, &QProcess::finished, this, [this] { DesignerFinished(); });
    connect(designer, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) DesignerFinished();
    });
    FDesigner = designer;
    SetDesignerCommandsEnabled(false);
    // The designer shares the hold on its project: no creator started
    // meanwhile removes it while the designer runs, also after this one ended.
    const TFileHold hold(project);
    designer->start();
    return true;
}

// The designer ended (or never started): the shown file is read again.
void TfmUserInterface::DesignerFinished() {
    QProcess* designer = FDesigner.data();
    if (!designer) return;
    FDesigner = nullptr;
    const bool started = designer->error() != QProcess::FailedToStart;
    const QString why = designer->errorString();
    designer->disconnect(this);
    designer->deleteLater();
    DeleteFile(DesignerProjectFile(CreatorUserDir()));  // the designer is done with it
    SetDesignerCommandsEnabled(true);
    if (!started) MessageDlg(QStringLiteral("The window designer could not be started: %1").arg(why), TDlgKind::Error);
    LoadUIFile(PathFromQt(ui->txtUIFile->currentText()));
}

void TfmUserInterface::SetDesignerCommandsEnabled(bool enabled) {
    ui->BitBtn1->setEnabled(enabled);
    ui->BitBtn2->setEnabled(enabled);
}
