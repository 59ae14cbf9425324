/*
 * Turns the three file names on the page into a built screensaver and, after that, an installer.
 * Edits run through the text fields' change handlers, which propose the installer name and show
 * the icon; LoadBuildSettings and StoreBuildSettings carry the names between the fields and the
 * project. A build checks its inputs, writes the project to a temporary file, loads a second
 * project from it and hands that one to BuildSaverFile, so the open project is not what the
 * builder works on. FBuilding and the disabled buttons keep a second command out until the result
 * window has closed.
 */
#include "FBuild.h"

#include "BitmapImage.h"
#include "CreatorGlyphs.h"
#include "CreatorPage.h"
#include "Errors.h"
#include "FBuildDone.h"
#include "FBuildProgress.h"
#include "FInstaller.h"
#include "FileUtil.h"
#include "MessageBoxes.h"
#include "PictureLoader.h"
#include "uBuildSaver.h"
#include "uCommonUtil.h"
#include "uCreatorFiles.h"
#include "uCreatorProject.h"
#include "uCreatorTools.h"
#include "ui_FBuild.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QShowEvent>

#include <exception>
#include <filesystem>

namespace {

// Where the progress and result windows of a build stand on the page.
const QPoint kBuildWindowsAt(63, 134);

// An icon file is a few KB; a larger one is no icon.
constexpr uint64_t kMaxIconFileBytes = 16 << 20;

// The picture of an icon file nearest to 32 x 32 (the larger one when two
// are as near), made 32 x 32; a null image when the file holds none or is
// no regular file.
QImage IconPicture(const std::string& file) {
    // Declared outside the try block because the QBuffer below reads from this array without
    // copying it, so it must outlive the reader.
    QByteArray bytes;
    try {
        const std::vector<uint8_t> read = ReadFileBytes(file, kMaxIconFileBytes);
        bytes = QByteArray(reinterpret_cast<const char*>(read.data()), qsizetype(read.size()));
    } catch (const EOrvaneError&) {
        return {};
    }
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    QImage best;
    // imageCount is 0 when the format cannot tell its count, so at least one read is tried.
    const int count = qMax(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i)) break;
        const QImage picture = reader.read();
        if (picture.isNull()) continue;
        // Nearness goes by width alone. With pictures 16, 24 and 48 wide the distances are 16, 8
        // and 16, so 24 wins; with just 16 and 48 the tie goes to 48, since shrinking keeps more
        // detail than enlarging.
        const auto distance = [](const QImage& p) { return qAbs(p.width() - 32); };
        if (best.isNull() || distance(picture) < distance(best) ||
            (distance(picture) == distance(best) && picture.width() > best.width()))
            best = picture;
    }
    if (best.isNull() || best.size() == QSize(32, 32)) return best;
    return best.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Deletes the build's copy of the project however the build ends.
struct TTempProject {
    std::string Path;
    ~TTempProject() {
        // The error_code form of remove does not throw for a file that is missing or cannot be
        // deleted, which matters in a destructor that may run while an exception is on its way.
        std::error_code ec;
        if (!Path.empty()) std::filesystem::remove(Path, ec);
    }
};

// The hourglass while a build runs.
struct TWaitCursor {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The flag lets
    // Restore be called early and again by the destructor without popping a cursor set elsewhere.
    bool Set = true;
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    void Restore() {
        if (Set) QApplication::restoreOverrideCursor();
        Set = false;
    }
    ~TWaitCursor() { Restore(); }
};

}  // namespace

// The services are kept by reference and must outlive the page; the folder name is copied.
TfmBuild::TfmBuild(const TCreatorServices& services, QWidget* parent, const std::string& creatorDir)
    : QWidget(parent), ui(std::make_unique<Ui::TfmBuild>()), FServices(services), FCreatorDir(creatorDir) {
    ui->setupUi(this);
    MakeWhitePage(this);
    for (QLabel* caption : {ui->Label1, ui->Label2, ui->Label3}) {
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
    }
    QPalette light = ui->Bevel1->palette();
    light.setColor(QPalette::WindowText, QColor(220, 222, 230));
    ui->Bevel1->setPalette(light);
    const QIcon browse(QPixmap::fromImage(SmallGlyph(TSmallGlyph::Browse)));
    for (QToolButton* button : {ui->SpeedButton1, ui->SpeedButton5, ui->SpeedButton3}) button->setIcon(browse);
    ui->BitBtn2->setIcon(QIcon(QPixmap::fromImage(SmallGlyph(TSmallGlyph::Play))));
    ui->BitBtn1->setIcon(QIcon(QPixmap::fromImage(SmallGlyph(TSmallGlyph::Next))));
    ui->ImgIco->hide();

    // textChanged also fires for setText, so names from a browse button or from the project take
    // the same path as typed ones. It does not fire when the new text equals the old.
    connect(ui->txtFileName, &QLineEdit::textChanged, this, [this] { txtFileNameChange(); });
    connect(ui->txtIco, &QLineEdit::textChanged, this, [this] { txtIcoChange(); });
    connect(ui->SpeedButton1, &QToolButton::clicked, this, [this] { BrowseScreensaverClick(); });
    connect(ui->SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(ui->SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { JetButton1Click(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { btnBuild1Click(); });
}

TfmBuild::~TfmBuild() = default;

std::string TfmBuild::TempProjectFile() { return GetAppTempDir() + "TempPrj.ovc"; }

void TfmBuild::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) move(0, 0);
}

// ------------------------------------------------------------------ fields

void TfmBuild::txtFileNameChange() {
    const std::string file = PathFromQt(ui->txtFileName->text());
    const std::string name = ExtractFileName(file);
    // The last dot starts the extension, so "/home/me/Sea.v2.scr" proposes
    // "/home/me/setup/Sea.v2.exe". A dot in first place counts as part of the name. The proposal
    // replaces whatever the installer field held, so a name chosen there lasts until the
    // screensaver name changes again.
    const size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    if (base.empty())
        ui->txtInstall->clear();
    else
        ui->txtInstall->setText(PathToQt(ExtractFilePath(file) + "setup/" + base + ".exe"));
}

void TfmBuild::txtIcoChange() {
    const std::string icon = PathFromQt(ui->txtIco->text());
    // Runs on each edit of the field, so a half-typed path simply hides the picture until the name
    // leads to a readable icon.
    QImage picture;
    if (FileExists(icon)) picture = IconPicture(icon);
    if (!picture.isNull()) ui->ImgIco->setPixmap(QPixmap::fromImage(picture));
    ui->ImgIco->setVisible(!picture.isNull());
}

void TfmBuild::LoadBuildSettings() {
    if (!CreatorProject) return;
    const TOVCSetting& s = CreatorProject->Setting;
    const QString file = PathToQt(s.BuildFileName);
    // Setting the same text again would emit no signal and leave the installer field with its old
    // content, so the handler is called directly in that case.
    if (ui->txtFileName->text() == file)
        txtFileNameChange();
    else
        ui->txtFileName->setText(file);
    // Must come after the file name is set, because that handler overwrites the installer field.
    if (!s.BuildInstall.empty()) ui->txtInstall->setText(PathToQt(s.BuildInstall));
    const QString icon = PathToQt(s.BuildIcon.empty() ? DefaultIconFile(FCreatorDir) : s.BuildIcon);
    // Calling the handler directly rereads the icon even if its path is unchanged, as the file
    // behind it may be a different one by now.
    if (ui->txtIco->text() == icon)
        txtIcoChange();
    else
        ui->txtIco->setText(icon);
}

// Names are stored as they stand in the fields; a relative one stays relative and is resolved by
// PathOnPage when it is used.
void TfmBuild::StoreBuildSettings() {
    if (!CreatorProject) return;
    TOVCSetting& s = CreatorProject->Setting;
    s.BuildFileName = PathFromQt(ui->txtFileName->text());
    s.BuildInstall = PathFromQt(ui->txtInstall->text());
    s.BuildIcon = PathFromQt(ui->txtIco->text());
}

void TfmBuild::BrowseScreensaverClick() {
    if (!FServices.ChooseBuildFile) return;
    const QString file = FServices.ChooseBuildFile(this, TBuildFileKind::Screensaver, ui->txtFileName->text());
    if (!file.isEmpty()) ui->txtFileName->setText(file);
}

void TfmBuild::SpeedButton1Click() {
    if (!FServices.ChooseBuildFile) return;
    const QString file = FServices.ChooseBuildFile(this, TBuildFileKind::Icon, ui->txtIco->text());
    if (!file.isEmpty()) ui->txtIco->setText(file);
}

void TfmBuild::SpeedButton3Click() {
    if (!FServices.ChooseBuildFile) return;
    const QString file = FServices.ChooseBuildFile(this, TBuildFileKind::Setup, ui->txtInstall->text());
    if (!file.isEmpty()) ui->txtInstall->setText(file);
}

// ------------------------------------------------------------------- build

std::string TfmBuild::PathOnPage(const QString& typed) const {
    // With the project "/home/me/sea/My.ovc", "Sea.scr" becomes "/home/me/sea/Sea.scr". An empty
    // result lets the callers tell that no name was given.
    const std::string path = PathFromQt(typed);
    if (path.empty() || path.front() == '/') return path;
    const std::string folder =
        ProjectFileName.empty() ? IncludeTrailingPathDelimiter(PathFromQt(QDir::homePath())) : ExtractFilePath(ProjectFileName);
    return folder + path;
}

void TfmBuild::JetButton1Click() {
    if (!CreatorProject || FBuilding) return;
    // The checks run from the cheapest to the one that looks at the disk, and each ends with its
    // own message before anything is written.
    const std::string target = PathOnPage(ui->txtFileName->text());
    if (target.empty()) {
        MessageDlg(QStringLiteral("You have not specified the file name"), TDlgKind::Information, QMessageBox::Ok,
                   this);
        return;
    }
    const std::string& uiFile = CreatorProject->UISetting.UIFile;
    if (uiFile.empty()) {
        MessageDlg(NoGuiFileMessage(), TDlgKind::Confirmation, QMessageBox::Ok, this);
        return;
    }
    // A file named without a folder is one of the creator's "GUI" folder.
    const std::string gui =
        ExtractFilePath(uiFile).empty() ? ResolveStoredName(FCreatorDir, "GUI/" + uiFile) : uiFile;
    if (!FileExists(gui)) {
        MessageDlg(GuiFileNotFoundMessage(uiFile), TDlgKind::Confirmation, QMessageBox::Ok, this);
        return;
    }
    BuildScreensaver(target);
}

// The text fields stay enabled; BuildScreensaver reads what it needs from them before the result
// window opens.
void TfmBuild::SetCommandsEnabled(bool enabled) {
    for (QWidget* command : std::initializer_list<QWidget*>{ui->BitBtn1, ui->BitBtn2, ui->SpeedButton1,
                                                            ui->SpeedButton5, ui->SpeedButton3})
        command->setEnabled(enabled);
}

// The build runs here on the main thread: between its steps the progress
// window is repainted, and nothing else runs (no event is handled), so no
// other command can touch the project or the page meanwhile.
//
// Both windows belong to the page. Should the page go while the result
// window is open (the creator closed at the end of the session), the window
// goes with it and nothing of the page is touched afterwards.
void TfmBuild::BuildScreensaver(const std::string& target) {
    FBuilding = true;
    SetCommandsEnabled(false);
    const QString name = PathToQt(ExtractFileName(target));
    const QString whole = PathToQt(target);
    TWaitCursor wait;
    std::unique_ptr<TfmBuildProgress> progress = std::make_unique<TfmBuildProgress>(this);
    // The page owns this window, and the QPointer turns null if the page's destruction deletes it
    // while it is open.
    QPointer<TfmBuildDone> done = new TfmBuildDone(this);
    // Both dialogs are top-level windows and are placed in screen coordinates, so the point on the
    // page has to be mapped.
    const QPoint at = mapToGlobal(kBuildWindowsAt);
    progress->move(at);
    done->move(at);
    progress->lblInfo()->setText(QStringLiteral("Building ") + name);
    progress->show();
    // Once, so that the window appears; clicks, keys and the session's end
    // wait until the build is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    QProgressBar* bar = progress->Progress();
    // The range grows with the project: 10 files give a maximum of 25. The steps after the first
    // two come from BuildSaverFile through the callback.
    bar->setMaximum(int(CreatorProject->FileList.Files.size()) + 15);
    bar->setValue(1);
    progress->repaint();

    QString error = QStringLiteral("Build %1 failed.").arg(name);
    bool failed = false;
    TSaverBuildReport report;
    {
        // The inner block ends before the result window opens, so the temporary copy is gone while
        // the user reads the result.
        TTempProject temp;
        try {
            // The path is set before saving, so a file left half written by a failed save is
            // deleted too.
            temp.Path = TempProjectFile();
            CreatorProject->SaveToFile(temp.Path);
            TOVCProject copy;
            bar->setValue(2);
            progress->repaint();
            // Throwing here sends an unreadable copy down the same failure path as an error from
            // saving or building.
            if (!copy.LoadFromFile(temp.Path))
                throw EOrvaneError("The copy of the project in \"" + temp.Path + "\" cannot be read.");
            report = BuildSaverFile(progress->ProgressCallback(), target, PathFromQt(ui->txtIco->text()), copy);
        } catch (const std::exception& e) {
            failed = true;
            error += QStringLiteral("\r\n") + FromStored(e.what());
        }
    }
    // The progress window goes first, so that it does not stand beside the result window at the
    // same spot.
    progress.reset();
    if (failed)
        done->SetFailed(error);
    else
        done->SetBuilt(whole, report);
    // The result window waits for the user, so the hourglass has to end before exec and not at the
    // end of the function.
    wait.Restore();
    // exec runs an event loop in which the page may be deleted. In that case the result window
    // went with it as its child, and touching a member or deleting the window afterwards would use
    // freed memory.
    const QPointer<TfmBuild> self(this);
    done->exec();
    if (!self) return;
    delete done;
    SetCommandsEnabled(true);
    FBuilding = false;
}

// --------------------------------------------------------------- installer

void TfmBuild::btnBuild1Click() {
    if (!CreatorProject || FBuilding) return;
    // The name is resolved the same way as for a build, so a relative name finds the file that
    // build wrote.
    if (FileExists(PathOnPage(ui->txtFileName->text()))) {
        CustomizedBuild1Click();
        return;
    }
    MessageDlg(QStringLiteral("Screensaver File not found.\rYou need to build the screensaver first!"),
               TDlgKind::Information, QMessageBox::Ok, this);
}

void TfmBuild::CustomizedBuild1Click() {
    const std::string saver = PathOnPage(ui->txtFileName->text());
    const std::string fileName = ExtractFileName(saver);
    // The program name stops at the first dot: "Sea.v2.scr" gives "Sea". A name without a dot
    // gives an empty one, and the project's product name, when set, replaces either.
    const size_t dot = fileName.find('.');
    TInstallerBuilderPresets presets;
    presets.SaverFile = saver;
    presets.SetupFile = PathOnPage(ui->txtInstall->text());
    presets.ProgName = dot == std::string::npos ? std::string() : fileName.substr(0, dot);
    // btnBuild1Click has already checked that there is a project.
    const TOVCSetting& s = CreatorProject->Setting;
    if (!s.ProductName.empty()) presets.ProgName = s.ProductName;
    presets.Publisher = s.Publisher;
    presets.Website = s.Website;
    // Qt does not support exceptions leaving a slot, so a failure is reported here in a message.
    try {
        ShowInstallerBuilder(presets, InstallerOptionsFileOf(ProjectFileName), this, FCreatorDir);
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("The installer builder cannot be opened.\n%1").arg(FromStored(e.what())),
                   TDlgKind::Error, QMessageBox::Ok, this);
    }
}
