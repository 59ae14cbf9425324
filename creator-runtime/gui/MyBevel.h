// A bevel that takes clicks, so that a designed window can use it as a
// button.
#pragma once

#include "TBevel.h"

class TMyBevel : public TBevel {
    Q_OBJECT
public:
    using TBevel::TBevel;

protected:
    void mousePressEvent(QMouseEvent* event) override { TrackClickPress(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { TrackClickRelease(event); }
};
