#include "FrameWidget.h"

#include "BitmapImage.h"

#include <QPaintEvent>
#include <QPainter>

TFrameWidget::TFrameWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void TFrameWidget::ShowFrame(const TBitmap32* frame) {
    FFrame = frame;
    update();
}

void TFrameWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QImage image = FFrame ? WrapBitmap(*FFrame) : QImage();
    if (image.isNull()) {
        p.fillRect(event->rect(), Qt::black);
        return;
    }
    if (FStretched) {
        p.drawImage(rect(), image);
        return;
    }
    const QRect target(FOffsetX, FOffsetY, image.width(), image.height());
    // Black around the picture only; the picture itself is copied opaque.
    const QRegion outside = QRegion(event->rect()).subtracted(QRegion(target));
    for (const QRect& r : outside) p.fillRect(r, Qt::black);
    p.drawImage(target.topLeft(), image);
}
