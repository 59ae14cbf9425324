/*
 * Fills the generated form in the constructor with drawn pictures, the product's texts and the
 * link captions, so PreviewImage works before the box is ever shown. Showing the box may then
 * replace the name in Label8, while the banner keeps the product's name. Each click reads the
 * links again instead of using those the constructor read.
 */
#include "FAbout.h"

#include "DialogLook.h"
#include "LinkLabel.h"
#include "OrvaneApplication.h"
#include "PlayerArt.h"
#include "WebLinks.h"
#include "ui_FAbout.h"

#include <QApplication>
#include <QPixmap>

TfmAbout::TfmAbout(QWidget* parent)
    : TfmAbout({QStringLiteral("Orvane Screensaver"), QStringLiteral("Living pictures for your desktop"),
                QStringLiteral("Version: 2.80")},
               parent) {}

TfmAbout::TfmAbout(const TAboutProduct& product, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmAbout>()) {
    ui->setupUi(this);
    SetWhiteBackground(*this);

    ui->Image1->setPixmap(QPixmap::fromImage(MakeBanner(550, 146, product.Name, product.Tagline)));
    ui->Label8->setText(product.Name);
    ui->Label3->setText(product.Version);
    ui->imgPreview->setPixmap(QPixmap::fromImage(LakePictureImage(152, 112)));

    const TWebLinks links = ReadWebLinks();
    ui->Label9->setText(QString::fromStdString(links.HomePage));
    ui->Label17->setText(QStringLiteral("Technical support form"));
    connect(ui->Label9, &TLinkLabel::clicked, this, [this] { Label9Click(); });
    connect(ui->Label17, &TLinkLabel::clicked, this, [this] { Label17Click(); });
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here because unique_ptr can delete the form only where Ui::TfmAbout is complete; the
// header merely declares it.
TfmAbout::~TfmAbout() = default;

void TfmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QString title = TOrvaneApplication::Title();
    // With an empty title, Label8 keeps the product's name.
    if (!title.isEmpty()) ui->Label8->setText(title);
}

QImage TfmAbout::PreviewImage() const { return ui->imgPreview->pixmap().toImage(); }

void TfmAbout::Label9Click() { OpenWebPage(ReadWebLinks().HomePage); }

void TfmAbout::Label17Click() { OpenWebPage(ReadWebLinks().SupportPage); }
