// A black widget that shows one TBitmap32 frame, either at an offset (cut
// at the edges when larger) or stretched over the whole widget.
#pragma once

#include "TBitmap32.h"

#include <QWidget>

class TFrameWidget : public QWidget {
    Q_OBJECT
public:
    explicit TFrameWidget(QWidget* parent = nullptr);

    // The frame to show (borrowed; nullptr shows black). Call update() or
    // ShowFrame after the frame's content changed.
    void SetFrame(const TBitmap32* frame) { FFrame = frame; }
    void SetOffset(int x, int y) { FOffsetX = x; FOffsetY = y; }
    void SetStretched(bool on) { FStretched = on; }
    // Sets the frame and paints it at once.
    void ShowFrame(const TBitmap32* frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TBitmap32* FFrame = nullptr;
    int FOffsetX = 0;
    int FOffsetY = 0;
    bool FStretched = false;
};
