/*
 * Supplies the creator's working set of services: file dialogs, opening documents and web pages,
 * previews and a clock. DefaultCreatorServices stores them as callables in a TCreatorServices, so
 * its user calls through the fields and needs no knowledge of the dialogs behind them. The
 * single-file choosers return an empty string when the user cancels, and save paths pass through
 * WithDefaultExtension. Both previews take their options from PreviewOptions.
 */
#include "CreatorServices.h"

#include "FOVScrSvr.h"
#include "uCreatorProject.h"
#include "WebLinks.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace {

// The filters here list lower and upper case because a file dialog may match names by case.
const QString kProjectFilter = QStringLiteral("Orvane Creator Project Files (*.ovc *.OVC)");
const QString kImageFilter =
    QStringLiteral("All Files (*.jpg *.ovp *.gif *.bmp *.JPG *.OVP *.GIF *.BMP);;"
                   "Picture Files (*.jpg *.gif *.bmp *.JPG *.GIF *.BMP);;Orvane Files (*.ovp *.OVP)");
const QString kMusicFilter =
    QStringLiteral("Music Files (*.mid *.wav *.mp3 *.wma *.MID *.WAV *.MP3 *.WMA)");
const QString kUIFileFilter = QStringLiteral("User interface file (*.oui *.OUI);;All Files (*)");
const QString kPictureFilter = QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.GIF *.JPG *.JPEG *.BMP)");

// The path chosen in a save dialog, with the default extension added when
// it has no extension of its own.
QString WithDefaultExtension(const QString& path, const QString& extension = QStringLiteral(".ovc")) {
    // An empty path means a cancelled dialog and must stay empty, or it would become a file named
    // only by its extension. "show" becomes "show.ovc", while "show.old" is kept, since any suffix
    // counts.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + extension;
}

// The build page's file dialogs: the screensaver and the setup program are
// saved, the icon opened.
QString ChooseBuildFile(QWidget* parent, TBuildFileKind kind, const QString& current) {
    if (kind == TBuildFileKind::Icon)
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Icon"), current,
                                            QStringLiteral("Icons (*.ico *.ICO)"));
    // Past this point the kind is either the screensaver or, for any other value, the setup
    // program; this flag picks title, filter and extension together.
    const bool saver = kind == TBuildFileKind::Screensaver;
    QFileDialog dialog(parent, saver ? QStringLiteral("Screensaver File") : QStringLiteral("Installer File"), current,
                       saver ? QStringLiteral("Screensaver files (*.scr *.SCR)")
                             : QStringLiteral("Executable File (*.exe *.EXE)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QString extension = saver ? QStringLiteral(".scr") : QStringLiteral(".exe");
    // The extension is kept with its dot for WithDefaultExtension, while the dialog gets it
    // without: ".scr" becomes "scr".
    dialog.setDefaultSuffix(extension.mid(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return WithDefaultExtension(dialog.selectedFiles().first(), extension);
}

// The creator's previews play the project as it stands: the per-user
// settings file belongs to a built screensaver, not to the creator.
TSlideShowOptions PreviewOptions() {
    TSlideShowOptions options;
    options.UserSettings = false;
    return options;
}

}  // namespace

// Builds a new set on each call. The lambdas capture nothing, so they depend only on their
// arguments and can outlive this function.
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
    // Returns a list, which is empty when the user cancels; folder is where the dialog starts.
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
    s.PreviewFile = [](const TOVCProject& project, const std::string& file) {
        RunSlideShowOnFile(project, file, PreviewOptions());
    };
    // A copy plays: the preview leaves the project as the user made it.
    s.RunSlideShow = [](TOVCProject& project) {
        // The service receives a project it could change, so the show is given this local copy,
        // which is dropped when the show returns.
        TOVCProject shown = project;
        ::RunSlideShow(shown, PreviewOptions());
    };
    s.ChooseBuildFile = ChooseBuildFile;
    // Counts milliseconds since the system started, so it serves to measure intervals and not to
    // tell the time of day.
    s.Clock = GetTickCount64;
    return s;
}
