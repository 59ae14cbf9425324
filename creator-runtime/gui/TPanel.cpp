/*
 * Paints a panel from the outside in: outer bevel, border, inner bevel, then the middle and the
 * caption over it. Each ring shrinks one shared rectangle, so the next begins where the last
 * ended. ChildArea adds up the same widths without painting, so the two must change together.
 */
#include "TPanel.h"

#include "FormValues.h"

#include <QPainter>
#include <algorithm>

void Frame3D(QPainter& painter, QRect& r, const QColor& top, const QColor& bottom, int width) {
    // Stops early once r is used up: a 5 by 5 rectangle takes three rings, however large width is.
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), top);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), top);
        // Painted after the top and left edges, so the bottom colour wins the two corners they
        // share.
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottom);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottom);
        r.adjust(1, 1, -1, -1);
    }
}

TPanel::TPanel(QWidget* parent) : QWidget(parent) {}

// A bvSpace bevel takes room like the others. With a border of 2, both bevels set and a bevel
// width of 1, the inset is 4, and a 100 by 50 panel leaves 92 by 42.
QRect TPanel::ChildArea() {
    int inset = FBorderWidth;
    if (FBevelOuter != bvNone) inset += FBevelWidth;
    if (FBevelInner != bvNone) inset += FBevelWidth;
    return rect().adjusted(inset, inset, -inset, -inset);
}

void TPanel::SetCaption(const QString& caption) {
    FCaption = caption;
    update();
}

void TPanel::SetAlignment(Qt::Alignment alignment) {
    FAlignment = alignment;
    update();
}

void TPanel::SetBevelInner(TBevelCut cut) {
    FBevelInner = cut;
    update();
}

void TPanel::SetBevelOuter(TBevelCut cut) {
    FBevelOuter = cut;
    update();
}

void TPanel::SetBevelWidth(int width) {
    FBevelWidth = std::clamp(width, 1, 1000);
    update();
}

void TPanel::SetBorderWidth(int width) {
    FBorderWidth = std::clamp(width, 0, 1000);
    update();
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = palette().color(QPalette::Window);
    const QColor light = ToQColor(clBtnHighlight), shadow = ToQColor(clBtnShadow);
    const auto bevel = [&](QRect& r, TBevelCut cut) {
        if (cut == bvNone) return;
        if (cut == bvRaised) Frame3D(painter, r, light, shadow, FBevelWidth);
        if (cut == bvLowered) Frame3D(painter, r, shadow, light, FBevelWidth);
        if (cut == bvSpace) Frame3D(painter, r, color, color, FBevelWidth);
    };
    QRect r = rect();
    bevel(r, FBevelOuter);
    // A border width of 0 paints nothing and leaves r as it is.
    Frame3D(painter, r, color, color, FBorderWidth);
    bevel(r, FBevelInner);
    painter.fillRect(r, color);
    if (FCaption.isEmpty()) return;
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(r, int(FAlignment) | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextExpandTabs, FCaption);
}

void TPanel::mousePressEvent(QMouseEvent* event) { TrackClickPress(event); }

void TPanel::mouseReleaseEvent(QMouseEvent* event) { TrackClickRelease(event); }
