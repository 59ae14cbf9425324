/*
 * Draws a translucent white rounded rectangle with a brighter outline over what lies beneath.
 */
#include "NavHighlight.h"

#include <QPainter>

TNavHighlight::TNavHighlight(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TNavHighlight::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.4));
    p.setBrush(QColor(255, 255, 255, 36));
    // Inset by half the pen's width of 1.4, so the outline is not clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.7, 0.7, -0.7, -0.7), 6, 6);
}
