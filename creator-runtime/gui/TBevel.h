// A raised or lowered 3D box, etched frame or single line on its parent.
// It takes no clicks (TMyBevel does).
#pragma once

#include "TDesignedControl.h"

#include <QWidget>

class TBevel : public QWidget, public TDesignedControl {
    Q_OBJECT
public:
    enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
    enum TBevelStyle { bsLowered, bsRaised };

    explicit TBevel(QWidget* parent = nullptr);
    QWidget* Widget() override { return this; }

    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape shape);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Clicks stop here: they do not reach the control underneath.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};
