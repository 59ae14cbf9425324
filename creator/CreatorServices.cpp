#include "CreatorServices.h"

#include "FOVScrSvr.h"
#include "WebLinks.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString kProjectFilter = QStringLiteral("Orvane Creator Project Files (*.ovc *.OVC)");
const QString kImageFilter =
    QStringLiteral("All Files (*.jpg *.ovp *.gif *.bmp *.JPG *.OVP *.GIF *.BMP);;"
                   "Picture Files (*.jpg *.gif *.bmp *.JPG *.GIF *.BMP);;Orvane Files (*.ovp *.OVP)");
const QString kMusicFilter =
    QStringLiteral("Music Files (*.mid *.wav *.mp3 *.wma *.MID *.WAV *.MP3 *.WMA)");
const QString kUIFileFilter = QStringLiteral("User interface file (*.oui *.OUI);;All Files (*)");
const QString kPictureFilter = QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.GIF *.JPG *.JPEG *.BMP)");

// The path chosen in a save dialog, with ".ovc" added when it has no
// extension of its own.
QString WithDefaultExtension(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + QStringLiteral(".ovc");
}

}  // namespace

TCreatorServices DefaultCreatorServices() {
    TCreatorServices s;
    s.ChooseProjectToOpen = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Open Project"), QString(), kProjectFilter);
    };
    s.ChooseProjectToSave = [](QWidget* parent) {
        QFileDialog dialog(parent, QStringLiteral("Save Project"), QString(), kProjectFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("ovc"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return WithDefaultExtension(dialog.selectedFiles().first());
    };
    s.ChooseImageFiles = [](QWidget* parent, const QString& folder) {
        return QFileDialog::getOpenFileNames(parent, QStringLiteral("Add Image"), folder, kImageFilter);
    };
    s.ChooseMusicFiles = [](QWidget* parent) {
        return QFileDialog::getOpenFileNames(parent, QStringLiteral("Add Music"), QString(), kMusicFilter);
    };
    s.ChooseUIFile = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), QString(), kUIFileFilter);
    };
    s.ChoosePreviewPicture = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Preview Image"), QString(), kPictureFilter);
    };
    s.OpenDocument = [](const QString& localFile) { return QDesktopServices::openUrl(QUrl::fromLocalFile(localFile)); };
    s.OpenWebPage = [](const std::string& address) { return ::OpenWebPage(address); };
    s.PreviewFile = [](const TOVCProject& project, const std::string& file) { RunSlideShowOnFile(project, file); };
    s.Clock = GetTickCount64;
    return s;
}
