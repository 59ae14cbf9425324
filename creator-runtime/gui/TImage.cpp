/*
 * Keeps the picture as it was given and a second image that is really painted, with the corner
 * colour taken out when both FTransparent and FKeyColour are set. Setters that change the pixels
 * run Prepare to rebuild that copy, while the layout setters only repaint, because paintEvent asks
 * DestRect for the place each time.
 */
#include "TImage.h"

#include <QPainter>
#include <QPixmap>
#include <QBitmap>

QImage WithTransparentCorner(const QImage& image) {
    if (image.isNull()) return image;
    QPixmap pixmap = QPixmap::fromImage(image);
    const QColor key = image.pixelColor(0, image.height() - 1);
    // The mask makes the pixels of exactly the key colour transparent; near shades stay.
    pixmap.setMask(pixmap.createMaskFromColor(key, Qt::MaskInColor));
    return pixmap.toImage();
}

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const QImage& picture, bool keyColour) {
    FPicture = picture;
    FKeyColour = keyColour;
    Prepare();
    if (FAutoSize && !FPicture.isNull()) resize(FPicture.size());
    update();
}

void TImage::SetStretch(bool stretch) {
    FStretch = stretch;
    update();
}

void TImage::SetCenter(bool center) {
    FCenter = center;
    update();
}

void TImage::SetProportional(bool proportional) {
    FProportional = proportional;
    update();
}

void TImage::SetTransparent(bool transparent) {
    FTransparent = transparent;
    Prepare();
    update();
}

void TImage::SetAutoSize(bool autoSize) {
    FAutoSize = autoSize;
    // Switching this off leaves the control at its last size.
    if (FAutoSize && !FPicture.isNull()) resize(FPicture.size());
}

void TImage::Prepare() { FDrawn = FTransparent && FKeyColour ? WithTransparentCorner(FPicture) : FPicture; }

QRect TImage::DestRect() const {
    const int cw = width(), ch = height();
    int w = FPicture.width(), h = FPicture.height();
    // Without FStretch, a proportional picture is only ever shrunk. The longer side is fitted
    // first: 200 x 100 in a 100 x 100 control becomes 100 x 50. If the control is just 30 high, 50
    // is too much, and the height decides instead: 60 x 30.
    if (FStretch || (FProportional && (w > cw || h > ch))) {
        if (FProportional && w > 0 && h > 0) {
            const double aspect = double(w) / h;
            if (w > h) {
                w = cw;
                h = int(cw / aspect);
                if (h > ch) {
                    h = ch;
                    w = int(ch * aspect);
                }
            } else {
                h = ch;
                w = int(ch * aspect);
                if (w > cw) {
                    w = cw;
                    h = int(cw / aspect);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    int x = 0, y = 0;
    if (FCenter) {
        // Negative for a picture larger than the control, which cuts both sides alike.
        x = (cw - w) / 2;
        y = (ch - h) / 2;
    }
    return QRect(x, y, w, h);
}

void TImage::paintEvent(QPaintEvent*) {
    if (FDrawn.isNull()) return;
    QPainter painter(this);
    const QRect dest = DestRect();
    if (dest.size() != FDrawn.size()) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(dest, FDrawn);
}

void TImage::mousePressEvent(QMouseEvent* event) { TrackClickPress(event); }

void TImage::mouseReleaseEvent(QMouseEvent* event) { TrackClickRelease(event); }
