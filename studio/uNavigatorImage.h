// The navigator's image: the whole picture stretched to the widget's size,
// with the area rectangle (the part the worksheet shows) drawn over it. The
// mouse is handed to the owner, which moves the rectangle.
#pragma once

#include "uNavigatorArea.h"

#include <QImage>
#include <QWidget>

#include <functional>

class TNavigatorImage : public QWidget {
    Q_OBJECT
public:
    explicit TNavigatorImage(QWidget* parent = nullptr);

    void SetPicture(QImage picture);
    // The area rectangle ("shpArea") in the image's pixels.
    void SetArea(const TNavRect& area);
    const TNavRect& Area() const { return FArea; }
    bool AreaContains(const QPoint& p) const;

    std::function<void(QPoint)> OnMouseDown;
    std::function<void(QPoint)> OnMouseMove;
    std::function<void(QPoint)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage FPicture;
    TNavRect FArea;
};
