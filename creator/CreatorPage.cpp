#include "CreatorPage.h"

#include <QPalette>
#include <QWidget>

void MakeWhitePage(QWidget* page) {
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    page->setPalette(white);
    page->setAutoFillBackground(true);
}
