// The Help menu: the help pages, the maker's web pages and the about box.
#include "FMain.h"

#include "FAbout.h"
#include "FileUtil.h"
#include "MessageBoxes.h"
#include "WebLinks.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

namespace {

// What the studio's about box names.
TAboutProduct StudioProduct() {
    return {QStringLiteral("Galdrin Studio"), QStringLiteral("Bring your photos to life"), QStringLiteral("Version: 1.40")};
}

}  // namespace

// The help pages open in the desktop's browser.
void TfmStudio::Content1Click() {
    const std::string help = HelpFileName();
    const QString shown = QFile::decodeName(QByteArray::fromStdString(help));
    if (!FileExists(help)) {
        MessageDlg(QStringLiteral("The help file %1 cannot be found.").arg(shown), TDlgKind::Error, QMessageBox::Ok, this);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(shown)))
        MessageDlg(QStringLiteral("The help file %1 could not be opened.").arg(shown), TDlgKind::Error, QMessageBox::Ok,
                   this);
}

void TfmStudio::TBXItem3Click() { OpenWebPage(ReadWebLinks().TellFriendsPage); }

void TfmStudio::TBXItem2Click() { OpenWebPage(ReadWebLinks().HomePage); }

void TfmStudio::About1Click() {
    TfmAbout about(StudioProduct(), this);
    about.exec();
}
