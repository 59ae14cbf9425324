#include "TShape.h"

#include "FormValues.h"

#include <QPainter>
#include <algorithm>

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetShape(TShapeType shape) {
    FShape = shape;
    update();
}

void TShape::SetPen(const TPen& pen) {
    FPen = pen;
    FPen.Width = std::clamp(FPen.Width, 0, 1000);
    update();
}

void TShape::SetBrush(const TBrush& brush) {
    FBrush = brush;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The outline runs along the middle of the pen, so the figure is inset
    // by half the pen width and keeps the whole pen inside the control.
    const int pw = FPen.Style == Qt::NoPen ? 0 : FPen.Width;
    int x = pw / 2, y = x;
    int w = width() - pw, h = height() - pw;
    const int s = std::min(w, h);
    if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    const QColor penColor = ToQColor(FPen.Color), brushColor = ToQColor(FBrush.Color);
    if (pw > 0 && penColor.isValid()) {
        QPen pen(penColor, std::max(pw, 1), FPen.Style);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(brushColor.isValid() ? QBrush(brushColor, FBrush.Style) : QBrush(Qt::NoBrush));
    // An odd pen centred on whole pixels needs the half-pixel offset.
    const double offset = pw % 2 == 1 ? 0.5 : 0.0;
    const QRectF r(x + offset, y + offset, std::max(w, 0), std::max(h, 0));
    switch (FShape) {
        case stRectangle:
        case stSquare: painter.drawRect(r); break;
        case stRoundRect:
        case stRoundSquare: {
            painter.setRenderHint(QPainter::Antialiasing);
            const double radius = std::min(w, h) / 8.0;
            painter.drawRoundedRect(r, radius, radius);
            break;
        }
        case stEllipse:
        case stCircle:
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawEllipse(r);
            break;
    }
}
