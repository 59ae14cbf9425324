// A shape that takes clicks, so that a designed window can use it as a
// button.
#pragma once

#include "TShape.h"

class TMyShape : public TShape {
    Q_OBJECT
public:
    using TShape::TShape;

protected:
    void mousePressEvent(QMouseEvent* event) override { TrackClickPress(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { TrackClickRelease(event); }
};
