// A rectangle, square, rounded rectangle or square, ellipse or circle drawn
// with a pen and filled with a brush; squares and circles sit in the middle
// of the control. It takes no clicks (TMyShape does).
#pragma once

#include "SystemColors.h"
#include "TDesignedControl.h"

#include <QWidget>

class TShape : public QWidget, public TDesignedControl {
    Q_OBJECT
public:
    enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

    struct TPen {
        TColor Color = clBlack;
        int Width = 1;
        Qt::PenStyle Style = Qt::SolidLine;
    };
    struct TBrush {
        TColor Color = clWhite;
        Qt::BrushStyle Style = Qt::SolidPattern;
    };

    explicit TShape(QWidget* parent = nullptr);
    QWidget* Widget() override { return this; }

    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType shape);
    const TPen& Pen() const { return FPen; }
    void SetPen(const TPen& pen);
    const TBrush& Brush() const { return FBrush; }
    void SetBrush(const TBrush& brush);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Clicks stop here: they do not reach the control underneath.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

private:
    TShapeType FShape = stRectangle;
    TPen FPen;
    TBrush FBrush;
};
