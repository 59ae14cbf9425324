#include "FAbout.h"

#include "PlayerArt.h"
#include "WebLinks.h"
#include "ui_FAbout.h"

#include <QPixmap>

namespace {

QString LinkText(const QString& text) {
    return QStringLiteral("<a href=\"link\" style=\"color:#0000ff; text-decoration:underline;\">%1</a>")
        .arg(text.toHtmlEscaped());
}

}  // namespace

TfmAbout::TfmAbout(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfmAbout>()) {
    ui->setupUi(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    ui->Image1->setPixmap(QPixmap::fromImage(MakeBanner(550, 146, QStringLiteral("Orvane Screensaver"),
                                                        QStringLiteral("Living pictures for your desktop"))));
    ui->imgPreview->setPixmap(QPixmap::fromImage(LakePictureImage(152, 112)));

    const TWebLinks links = ReadWebLinks();
    ui->Label9->setText(LinkText(QString::fromStdString(links.HomePage)));
    ui->Label17->setText(LinkText(QStringLiteral("Technical support form")));
    ui->Label9->setCursor(Qt::PointingHandCursor);
    ui->Label17->setCursor(Qt::PointingHandCursor);
    connect(ui->Label9, &QLabel::linkActivated, this, [this] { Label9Click(); });
    connect(ui->Label17, &QLabel::linkActivated, this, [this] { Label17Click(); });
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

TfmAbout::~TfmAbout() = default;

QImage TfmAbout::PreviewImage() const { return ui->imgPreview->pixmap().toImage(); }

void TfmAbout::Label9Click() { OpenWebPage(ReadWebLinks().HomePage); }

void TfmAbout::Label17Click() { OpenWebPage(ReadWebLinks().SupportPage); }
