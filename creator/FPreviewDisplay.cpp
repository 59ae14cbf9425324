/*
 * Layers the mock from a drawn picture of the dialog, a black label lying in its monitor, and two
 * clickable labels that close it. The window size is fixed, so the labels keep matching the
 * drawing. A caller runs LoadPreview first and then the dialog.
 */
#include "FPreviewDisplay.h"

#include "BitmapImage.h"
#include "NavLabel.h"
#include "PictureLoader.h"
#include "PreviewPictures.h"
#include "ui_FPreviewDisplay.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

const QColor kDialogFace(239, 235, 222);

}  // namespace

TfmDPPreview::TfmDPPreview(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), ui(std::make_unique<Ui::TfmDPPreview>()) {
    ui->setupUi(this);
    setFixedSize(400, 422);
    QPalette face = palette();
    face.setColor(QPalette::Window, kDialogFace);
    setPalette(face);
    setAutoFillBackground(true);
    ui->Image1->setPixmap(QPixmap::fromImage(DisplaySettingsPicture()));
    ui->ImgPreview->setAutoFillBackground(true);
    QPalette black = ui->ImgPreview->palette();
    // The black shows wherever a picture is smaller than the monitor.
    black.setColor(QPalette::Window, Qt::black);
    ui->ImgPreview->setPalette(black);
    connect(ui->Label1, &TNavLabel::clicked, this, [this] { Label1Click(); });
    connect(ui->Label2, &TNavLabel::clicked, this, [this] { Label1Click(); });
}

TfmDPPreview::~TfmDPPreview() = default;

QLabel* TfmDPPreview::ImgPreview() const { return ui->ImgPreview; }

void TfmDPPreview::LoadPreview(const std::string& path) {
    TBitmap32 picture;
    // A failure throws here, before the label is touched.
    LoadPictureFile(path, picture);
    // Only the part the monitor holds is kept.
    const QImage whole = WrapBitmap(picture);
    // The smaller size counts in each direction, because copying past the picture's edge would add
    // blank pixels.
    ui->ImgPreview->setPixmap(QPixmap::fromImage(whole.copy(0, 0, qMin(whole.width(), ui->ImgPreview->width()),
                                                            qMin(whole.height(), ui->ImgPreview->height()))));
}

// Centred on the screen.
void TfmDPPreview::showEvent(QShowEvent* event) {
    // On a free area of 1920 x 1040 at the origin, centre (959, 519) less the dialog's (199, 210)
    // puts the corner at (760, 309).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

// Both labels end here, so the dialog's result does not tell which was clicked.
void TfmDPPreview::Label1Click() { reject(); }
