// A container with raised or lowered bevels, a border of its own colour
// between them, and a caption in the middle. Its controls share what the
// bevels and border leave.
#pragma once

#include "TDesignedControl.h"

#include <QString>
#include <QWidget>

class QPainter;

class TPanel : public QWidget, public TDesignedControl {
    Q_OBJECT
public:
    enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

    explicit TPanel(QWidget* parent = nullptr);
    QWidget* Widget() override { return this; }
    QRect ChildArea() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    // Horizontal and vertical placement of the caption.
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment alignment);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut cut);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut cut);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString FCaption;
    Qt::Alignment FAlignment = Qt::AlignCenter;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
};

// Draws width nested rectangles, top and left edges in top, bottom and
// right edges in bottom, and shrinks r by width on every side.
void Frame3D(QPainter& painter, QRect& r, const QColor& top, const QColor& bottom, int width);
