/*
 * Fills the prompt's form with generated pictures and connects its buttons: BitBtn1 opens the
 * download page and closes the prompt, BitBtn2 only accepts it.
 */
#include "FGalStudioDownload.h"

#include "DialogLook.h"
#include "PlayerArt.h"
#include "WebLinks.h"
#include "ui_FGalStudioDownload.h"

#include <QPixmap>

TfmGalStudioDownload::TfmGalStudioDownload(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmGalStudioDownload>()) {
    ui->setupUi(this);
    SetWhiteBackground(*this);

    ui->Image1->setPixmap(QPixmap::fromImage(
        MakeBanner(499, 80, QStringLiteral("Galdrin Studio"), QStringLiteral("Make your own living pictures"))));
    const QPixmap bullet = QPixmap::fromImage(MakeBullet(12, qRgb(40, 110, 200)));
    for (QLabel* label : {ui->Image2, ui->Image3, ui->Image4, ui->Image5}) label->setPixmap(bullet);
    ui->Image6->setPixmap(QPixmap::fromImage(LakePictureImage(150, 110)));
    ui->Image6->setAlignment(Qt::AlignCenter);

    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here because the header only declares the Ui class, and unique_ptr needs the complete
// type to delete it.
TfmGalStudioDownload::~TfmGalStudioDownload() = default;

void TfmGalStudioDownload::BitBtn1Click() {
    OpenWebPage(ReadWebLinks().StudioDownloadPage);
    // Queued, so the prompt closes after the click handler has returned to the event loop.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}
