#include "FInstallProject.h"

#include "BitmapImage.h"
#include "CommonFiles.h"
#include "FileUtil.h"
#include "MessageBoxes.h"
#include "ProjectPackage.h"
#include "ReloadMessage.h"
#include "uConfig.h"
#include "ui_FInstallProject.h"

#include <QFileDialog>
#include <sys/stat.h>

#include <exception>
#include <utility>

namespace {

TfmProjectInstall::TFolderChooser& FolderChooser() {
    static TfmProjectInstall::TFolderChooser chooser;
    return chooser;
}

// Anything at the path, a dangling link included.
bool EntryExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

QString BrowseForFolder(const QString& title, int flags, QWidget* owner, const QString& start) {
    if (FolderChooser()) return FolderChooser()(owner, title, start);
    QFileDialog::Options options;
    if (flags & 1) options |= QFileDialog::ShowDirsOnly;
    return QFileDialog::getExistingDirectory(owner, title, start, options);
}

TfmProjectInstall::TfmProjectInstall(std::string packagePath, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmProjectInstall>()), FPackagePath(std::move(packagePath)) {
    ui->setupUi(this);
    connect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(ui->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

TfmProjectInstall::~TfmProjectInstall() = default;

TfmProjectInstall::TFolderChooser TfmProjectInstall::SetFolderChooser(TFolderChooser chooser) {
    return std::exchange(FolderChooser(), std::move(chooser));
}

void TfmProjectInstall::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (FShown) return;
    FShown = true;
    FormShow();
}

void TfmProjectInstall::CloseLater() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }

// Proposes the project's name from the package's name line and the common
// projects folder. A file that is no package is reported and the form closes.
void TfmProjectInstall::FormShow() {
    std::string nameLine;
    try {
        nameLine = ReadPackageNameLine(FPackagePath);
    } catch (const std::exception& e) {
        const QString text = QString::fromLocal8Bit(e.what());
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                MessageDlg(text, TDlgKind::Error, QMessageBox::Ok, this);
                close();
            },
            Qt::QueuedConnection);
        return;
    }
    ui->txtFileName->setText(FromStored(ProposedProjectFileName(nameLine)));
    ui->txtFolder->setText(FromStored(CommonFilesDir("files")));
}

// "&Change": choose the folder.
void TfmProjectInstall::Button3Click() {
    const QString chosen = BrowseForFolder(QStringLiteral("Select folder"), 1, this, ui->txtFolder->text());
    if (!chosen.isEmpty()) ui->txtFolder->setText(chosen);
}

// "OK": copy the project into the folder, add it to the playlist, tell a
// running settings window, and end. Every failure leaves the form open.
void TfmProjectInstall::Button1Click() {
    const std::string folder = IncludeTrailingPathDelimiter(ToStored(ui->txtFolder->text()));
    if (folder.empty() || !DirectoryExists(folder)) {
        MessageDlg(QStringLiteral("Directory doesn't exist."), TDlgKind::Error, QMessageBox::Ok, this);
        ui->txtFolder->setFocus();
        return;
    }
    // The name may come from the package: it never leaves the folder.
    const std::string name = BareFileName(ToStored(ui->txtFileName->text()));
    if (name.empty()) {
        MessageDlg(QStringLiteral("File name is empty or not valid."), TDlgKind::Warning, QMessageBox::Ok, this);
        ui->txtFileName->setFocus();
        return;
    }
    const std::string target = folder + name;
    if (EntryExists(target) &&
        !Confirmed(QStringLiteral("File ") + FromStored(target) +
                       QStringLiteral(" already exists.\r\nDo you want to overwrite ?"),
                   this))
        return;

    try {
        CopyPackageProject(FPackagePath, target);
    } catch (const std::exception& e) {
        MessageDlg(QString::fromLocal8Bit(e.what()), TDlgKind::Error, QMessageBox::Ok, this);
        return;
    }
    if (ui->CheckBox1->isChecked()) {
        try {
            TConfig config;
            config.AddCatalog(target);
            config.UpdateFile();
        } catch (const std::exception& e) {
            MessageDlg(QStringLiteral("The project was installed as %1, but the playlist could not be changed:\n%2")
                           .arg(FromStored(target), QString::fromLocal8Bit(e.what())),
                       TDlgKind::Error, QMessageBox::Ok, this);
            return;
        }
        // The settings file is written: a running settings window may read it now.
        PostAppMessage(kSettingsWindowClass, kReloadPlaylistMessage, kReloadPlaylistParam, kReloadPlaylistParam);
    }
    MessageDlg(QStringLiteral("Add picture successful."), TDlgKind::Plain, QMessageBox::Ok, this);
    CloseLater();
}

// "Cancel": end without writing anything.
void TfmProjectInstall::Button2Click() { CloseLater(); }
