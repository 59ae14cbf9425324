#include "TBevel.h"

#include "FormValues.h"

#include <QPainter>

namespace {

// The top and left edges of (l, t) .. (r, b) in c1, the right and bottom
// ones in c2 (corners inclusive).
void BevelRect(QPainter& p, int l, int t, int r, int b, const QColor& c1, const QColor& c2) {
    p.fillRect(QRect(QPoint(l, t), QPoint(r, t)), c1);
    p.fillRect(QRect(QPoint(l, t), QPoint(l, b)), c1);
    p.fillRect(QRect(QPoint(r, t), QPoint(r, b)), c2);
    p.fillRect(QRect(QPoint(l, b), QPoint(r, b)), c2);
}

}  // namespace

TBevel::TBevel(QWidget* parent) : QWidget(parent) {}

void TBevel::SetShape(TBevelShape shape) {
    FShape = shape;
    update();
}

void TBevel::SetStyle(TBevelStyle style) {
    FStyle = style;
    update();
}

void TBevel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor c1 = ToQColor(clBtnShadow), c2 = ToQColor(clBtnHighlight);
    if (FStyle == bsRaised) std::swap(c1, c2);
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return;
    switch (FShape) {
        case bsBox: BevelRect(p, 0, 0, w - 1, h - 1, c1, c2); break;
        case bsFrame:
            // Etched: the light outline one pixel down and right under the dark one.
            BevelRect(p, 1, 1, w - 1, h - 1, c2, c2);
            BevelRect(p, 0, 0, w - 2, h - 2, c1, c1);
            break;
        case bsTopLine:
            p.fillRect(QRect(0, 0, w, 1), c1);
            p.fillRect(QRect(0, 1, w, 1), c2);
            break;
        case bsBottomLine:
            p.fillRect(QRect(0, h - 2, w, 1), c1);
            p.fillRect(QRect(0, h - 1, w, 1), c2);
            break;
        case bsLeftLine:
            p.fillRect(QRect(0, 0, 1, h), c1);
            p.fillRect(QRect(1, 0, 1, h), c2);
            break;
        case bsRightLine:
            p.fillRect(QRect(w - 2, 0, 1, h), c1);
            p.fillRect(QRect(w - 1, 0, 1, h), c2);
            break;
        case bsSpacer: break;
    }
}
