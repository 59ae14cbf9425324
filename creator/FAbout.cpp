/*
 * Runs a small fixed-size dialog that paints its own frame and background and ends when its button
 * accepts it. ShowCreatorAbout keeps the dialog on the stack and blocks in exec until then. A show
 * made by the program goes through showEvent to FormShow, which puts the version into the label.
 * The version comes from two macros, and compilation stops when either is undefined.
 */
#include "FAbout.h"

#include "CreatorArt.h"
#include "ui_FAbout.h"

#include <QPainter>
#include <QPixmap>
#include <QShowEvent>

#if !defined(OVCREATOR_VERSION_MAJOR) || !defined(OVCREATOR_VERSION_MINOR)
#error "the build sets the creator's version (OVCREATOR_VERSION_MAJOR, OVCREATOR_VERSION_MINOR)"
#endif

namespace {

const QColor kNavigationBlue(102, 123, 216);
const QColor kFrame(44, 58, 128);
constexpr int kFrameWidth = 2;

}  // namespace

QString GetVersionText() {
    return QStringLiteral("%1.%2").arg(OVCREATOR_VERSION_MAJOR).arg(OVCREATOR_VERSION_MINOR);
}

TfmAbout::TfmAbout(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfmAbout>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(384, 150);

    QFont title = ui->Label1->font();
    title.setPixelSize(16);
    ui->Label1->setFont(title);
    QFont version = ui->Label3->font();
    version.setPixelSize(13);
    ui->Label3->setFont(version);
    QPalette text = ui->Label1->palette();
    text.setColor(QPalette::WindowText, Qt::white);
    ui->Label1->setPalette(text);
    ui->Label3->setPalette(text);

    ui->Image1->setPixmap(QPixmap::fromImage(CreatorLogo(ui->Image1->width())));
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TfmAbout::MyButton2Click);
}

TfmAbout::~TfmAbout() = default;

void TfmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising, and
    // the text is already set then.
    if (!event->spontaneous()) FormShow();
}

void TfmAbout::FormShow() { ui->Label3->setText(QStringLiteral("Version ") + GetVersionText()); }

void TfmAbout::MyButton2Click() { accept(); }

void TfmAbout::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The inner fill leaves a border of kFrameWidth: 380 x 146 inside 384 x 150.
    p.fillRect(rect(), kFrame);
    p.fillRect(rect().adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth), kNavigationBlue);
}

void ShowCreatorAbout(QWidget* parent) {
    TfmAbout about(parent);
    about.exec();
}
