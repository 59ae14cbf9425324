/*
 * Turns mouse events on a label into signals, remembering a left press until the next button
 * release.
 */
#include "NavLabel.h"

#include <QMouseEvent>

TNavLabel::TNavLabel(QWidget* parent) : QLabel(parent) {}

void TNavLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) FPressed = true;
    event->accept();
}

// A click is a left button pressed and released over the label.
void TNavLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared on every release, so a press dragged off the label cannot turn a later release into
    // a click.
    FPressed = false;
    event->accept();
    if (click) emit clicked();
}

void TNavLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    emit entered();
}

void TNavLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    emit left();
}
