/*
 * Moves three texts between the project's settings and their edit fields. The first show loads
 * them, and later shows leave the fields alone, so typed text survives leaving the page and coming
 * back. Both directions do nothing while Setting is null, so SetSetting has to come before the
 * first show, and settings replaced after that need a LoadFromProject call of their own.
 */
#include "FGeneral.h"

#include "BitmapImage.h"
#include "CreatorPage.h"
#include "uCreatorProject.h"
#include "ui_FGeneral.h"

#include <QShowEvent>

TfmGeneral::TfmGeneral(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TfmGeneral>()) {
    ui->setupUi(this);
    MakeWhitePage(this);
    ui->ScrollBox1->viewport()->setAutoFillBackground(false);
    ui->ScrollBoxContents->setAutoFillBackground(false);
    for (QLabel* reference : {ui->lblRefName, ui->lblRefCompany, ui->lblRefWebsite}) {
        QPalette blue = reference->palette();
        blue.setColor(QPalette::WindowText, QColor(64, 0, 128));
        reference->setPalette(blue);
    }
    for (QLabel* caption : {ui->Label1, ui->Label2, ui->Label3}) {
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
    }
    QPalette grey = ui->lblNote->palette();
    grey.setColor(QPalette::WindowText, QColor(96, 96, 96));
    ui->lblNote->setPalette(grey);
}

TfmGeneral::~TfmGeneral() = default;

void TfmGeneral::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored, and do not count as the first one.
    if (FShown || event->spontaneous()) return;
    FShown = true;
    LoadFromProject();
    move(0, 0);
}

void TfmGeneral::LoadFromProject() {
    if (!Setting) return;
    ui->txtProductName->setText(FromStored(Setting->ProductName));
    ui->txtPublisher->setText(FromStored(Setting->Publisher));
    ui->txtWebsite->setText(FromStored(Setting->Website));
}

void TfmGeneral::StoreToProject() {
    if (!Setting) return;
    Setting->ProductName = ToStoredKeeping(ui->txtProductName->text(), Setting->ProductName);
    Setting->Publisher = ToStoredKeeping(ui->txtPublisher->text(), Setting->Publisher);
    Setting->Website = ToStoredKeeping(ui->txtWebsite->text(), Setting->Website);
}
