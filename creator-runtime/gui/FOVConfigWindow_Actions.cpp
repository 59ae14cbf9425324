// What a click on a designed window's control does: the action stored under
// the control's name, by its kind.
#include "FOVConfigWindow.h"

#include "ActionAddress.h"
#include "BitmapImage.h"
#include "DesignedWindowHost.h"
#include "FSettingWindow.h"
#include "IniText.h"
#include "ItemKind.h"
#include "MessageBoxes.h"
#include "PictureLoader.h"
#include "uAction.h"
#include "uCreatorProject.h"
#include "uGraphicUtil.h"
#include "uOVForms.h"
#include "uOVProject.h"
#include "uUserSettings.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QPointer>
#include <exception>

namespace {

const char* const kWallpaperQuestion = "You are about to set selected picture as a wallpaper.\r\nDo you want to proceed?";

// The current project's file at index, empty when there is none.
std::string ProjectFile(int index) {
    // Callers take the empty name as "no picture" and do nothing, which covers an empty project
    // too.
    const TOVCProject* project = DesignedWindowHost().Project;
    if (!project || index < 0 || size_t(index) >= project->FileList.Files.size()) return {};
    return project->FileList.Files[size_t(index)];
}

}  // namespace

void TfmOVCOnfigWindow::ExecuteAction(QWidget* sender) {
    const TDesignedWindowHost& host = DesignedWindowHost();
    if (!sender || !host.Forms || !host.Project) return;
    // Everything the action raises ends here as a message, because the handler is called from a
    // click inside Qt's event handling, which exceptions must not cross.
    try {
        // The window's object name is the key to its stored form, and the sender's object name the
        // key to the action within it; a control without an action ignores the click.
        const TOVForm& form = host.Forms->FindForm(ToStored(objectName()));
        const TAction* action = form.Actions.FindAction(ToStored(sender->objectName()));
        if (!action) return;
        // Only the first parameter is used by any kind.
        std::string param1 = action->Param1;
        // Works on a copy, so the stored action keeps its placeholders and each click fills them
        // in from the project as it then is.
        ReplacePlaceholders(param1, *host.Project, TPlaceholderUse::ActionParameter);
        RunAction(action->Kind, param1);
    } catch (const std::exception& e) {
        MessageDlg(FromStored(e.what()), TDlgKind::Error, QMessageBox::Ok, this);
    }
}

void TfmOVCOnfigWindow::RunAction(uint8_t kind, const std::string& param1) {
    TDesignedWindowHost& host = DesignedWindowHost();
    switch (kind) {
        case akOpenUrl: OpenAddress(param1); break;
        case akShowWindow: {
            QImage unused;
            int width = 0, height = 0;
            // Runs a second modal window inside this click. It works on the same file and project,
            // and this window continues when it closes. The last three arguments are only filled
            // for thumbnails.
            ShowDesignedWindow(*host.Forms, *host.Project, param1, false, unused, width, height);
            break;
        }
        // SelectPicture limits the index, so a step past the last or before the first picture
        // stays where it is.
        case akNextPicture: SelectPicture(PictureIndex + 1); break;
        case akPreviousPicture: SelectPicture(PictureIndex - 1); break;
        case akPreviewSelected: {
            const std::string file = ProjectFile(PictureIndex);
            // Does nothing when the project has no picture at the index or the host was given no
            // player.
            if (!file.empty() && host.PreviewFile) host.PreviewFile(*host.Project, file);
            break;
        }
        case akOpenSetting: OpenSettingWindow(); break;
        case akCloseWindow:
            // After the click is handled: the clicked control lives until then.
            QMetaObject::invokeMethod(
                this, [window = QPointer<TfmOVCOnfigWindow>(this)] { if (window) window->close(); },
                Qt::QueuedConnection);
            break;
        case akSetWallpaper: SetWallpaper(); break;
        // The kind comes from the designed-window file, so a number without a case here is
        // ignored.
        default: break;
    }
}

void TfmOVCOnfigWindow::OpenAddress(const std::string& address) {
    // The parameter is checked before either opener sees it; a refused address comes back as an
    // invalid QUrl and ends in the message below.
    const QUrl url = OpenableAddress(address);
    // The messages quote the address as it was written, trimmed, and not the completed form with a
    // scheme added.
    const QString shown = FromStored(initext::Trim(address));
    if (!url.isValid()) {
        MessageDlg(QStringLiteral("The address \"%1\" is not opened: this window opens only web pages (http, https) "
                                  "and e-mail addresses (mailto).")
                       .arg(shown),
                   TDlgKind::Warning, QMessageBox::Ok, this);
        return;
    }
    const auto& opener = DesignedWindowHost().OpenAddress;
    // An opener set on the host takes the place of the desktop's; both report failure by returning
    // false.
    const bool opened = opener ? opener(url) : QDesktopServices::openUrl(url);
    if (!opened)
        MessageDlg(QStringLiteral("The address \"%1\" could not be opened.").arg(shown), TDlgKind::Warning,
                   QMessageBox::Ok, this);
}

void TfmOVCOnfigWindow::SetWallpaper() {
    if (!Confirmed(QString::fromLatin1(kWallpaperQuestion), this)) return;
    const std::string file = ProjectFile(PictureIndex);
    if (file.empty()) return;
    TBitmap32 picture;
    try {
        // A project item is loaded as a whole and its picture moved out, while any other file is
        // decoded straight into picture.
        if (ItemKindOf(file) == TItemKind::Project) {
            TProject project;
            // LoadFromFile reports failure by its result, so it is turned into an exception here
            // and gets the same message, with the file's name, as a picture that fails to decode.
            if (!project.LoadFromFile(file)) throw EOrvaneError(project.LoadError());
            picture = std::move(project.Picture);
        } else {
            LoadPictureFile(file, picture);
        }
    } catch (const std::exception& e) {
        throw EOrvaneError("The picture \"" + file + "\" could not be read: " + e.what());
    }
    // A separate try block, so that a failure to save is not reported as a picture that could not
    // be read. Both errors travel on to ExecuteAction, which shows them.
    try {
        SaveAsWallpaper(picture, WallpaperFileName());
    } catch (const std::exception& e) {
        throw EOrvaneError("The wallpaper could not be saved. " + std::string(e.what()));
    }
}

void TfmOVCOnfigWindow::OpenSettingWindow() {
    TfmSettingWindow dialog(this);
    TUserSettings values;
    // Fills values and decides whether the button is enabled in one call, so it must run before
    // SetValues. Without a settings file in use the dialog still shows the project's values.
    dialog.Button1->setEnabled(ReadUserSettings(*this, values));
    dialog.SetValues(values);
    if (dialog.exec() != QDialog::Accepted) return;
    // Caught here and not left to ExecuteAction, so that the user gets a warning saying that the
    // settings were not saved.
    try {
        WriteUserSettings(dialog.Values());
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("Your settings could not be saved. %1").arg(FromStored(e.what())), TDlgKind::Warning,
                   QMessageBox::Ok, this);
    }
}
