/*
 * Gives pages a white background and supplies the messages about a GUI file that is unset or not
 * found.
 */
#include "CreatorPage.h"

#include "BitmapImage.h"

#include <QPalette>
#include <QWidget>

void MakeWhitePage(QWidget* page) {
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    page->setPalette(white);
    // A plain child widget does not paint its palette's window colour unless this is on.
    page->setAutoFillBackground(true);
}

QString NoGuiFileMessage() {
    return QStringLiteral("You have not selected a GUI file.\r\nYou can select a GUI file in User Interface page!");
}

QString GuiFileNotFoundMessage(const std::string& uiFile) {
    return QStringLiteral("GUI file '%1' not found.\r\nPlease configure it in User Interface page!")
        .arg(FromStored(uiFile));
}
