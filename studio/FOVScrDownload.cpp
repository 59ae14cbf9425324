/*
 * Fills a prompt with artwork drawn at run time, and either opens the player's download page or
 * just closes.
 */
#include "FOVScrDownload.h"

#include "DialogLook.h"
#include "PlayerArt.h"
#include "WebLinks.h"
#include "ui_FOVScrDownload.h"

#include <QPixmap>

TfmOVScrDownload::TfmOVScrDownload(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfmOVScrDownload>()) {
    ui->setupUi(this);
    SetWhiteBackground(*this);

    ui->Image1->setPixmap(QPixmap::fromImage(MakeBanner(499, 80, QStringLiteral("Orvane Screensaver"),
                                                        QStringLiteral("Animated nature pictures on your desktop"))));
    const QPixmap bullet = QPixmap::fromImage(MakeBullet(12, qRgb(30, 140, 90)));
    for (QLabel* label : {ui->Image2, ui->Image3, ui->Image4}) label->setPixmap(bullet);
    ui->Image6->setPixmap(QPixmap::fromImage(LakePictureImage(150, 110)));

    // The download button ends the dialog through close, which a QDialog treats as rejected; the
    // other button accepts it.
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here, where the Ui class is complete, because the header only declares it and unique_ptr
// must be able to delete it.
TfmOVScrDownload::~TfmOVScrDownload() = default;

void TfmOVScrDownload::BitBtn1Click() {
    OpenWebPage(ReadWebLinks().PlayerDownloadPage);
    // Closed once the click has been handled.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}
