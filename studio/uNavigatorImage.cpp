/*
 * Shows a picture with a red rectangle over it and passes mouse positions on to callbacks. The
 * setters store their value and request a repaint, and paintEvent draws from what is stored. The
 * widget does not move the rectangle itself: a callback's owner does so by calling SetArea.
 */
#include "uNavigatorImage.h"

#include <QMouseEvent>
#include <QPainter>

TNavigatorImage::TNavigatorImage(QWidget* parent) : QWidget(parent) {}

void TNavigatorImage::SetPicture(QImage picture) {
    FPicture = std::move(picture);
    update();
}

void TNavigatorImage::SetArea(const TNavRect& area) {
    FArea = area;
    update();
}

// Half-open on both axes: with Left 10 and Width 5, x from 10 to 14 is inside.
bool TNavigatorImage::AreaContains(const QPoint& p) const {
    return p.x() >= FArea.Left && p.x() < FArea.Left + FArea.Width && p.y() >= FArea.Top &&
           p.y() < FArea.Top + FArea.Height;
}

void TNavigatorImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!FPicture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), FPicture);
    }
    if (FArea.Width > 0 && FArea.Height > 0) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::red, 1));
        painter.setBrush(Qt::NoBrush);
        // A one pixel outline covers one pixel more than the size given, hence the - 1.
        painter.drawRect(FArea.Left, FArea.Top, FArea.Width - 1, FArea.Height - 1);
    }
}

void TNavigatorImage::mousePressEvent(QMouseEvent* event) {
    // Calling an empty std::function throws, so a callback that is not set is skipped.
    if (OnMouseDown) OnMouseDown(event->position().toPoint());
}

void TNavigatorImage::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) OnMouseMove(event->position().toPoint());
}

void TNavigatorImage::mouseReleaseEvent(QMouseEvent* event) {
    if (OnMouseUp) OnMouseUp(event->position().toPoint());
}
