// A black widget that shows one TBitmap32 frame, either at an offset (cut
// at the edges when larger) or stretched over the whole widget. It paints
// the frame's own memory straight into the window's buffer: showing a frame
// costs one copy, of the part that was asked to be painted.
#pragma once

#include "TBitmap32.h"

#include <QWidget>

#include <memory>

class TFrameStats;

class TFrameWidget : public QWidget {
    Q_OBJECT
public:
    explicit TFrameWidget(QWidget* parent = nullptr);
    ~TFrameWidget() override;

    // The frame to show (borrowed; nullptr shows black). It must keep
    // living, with its size, until another frame is set. Call update() or
    // ShowFrame after the frame's content changed.
    void SetFrame(const TBitmap32* frame) { FFrame = frame; }
    const TBitmap32* Frame() const { return FFrame; }
    void SetOffset(int x, int y) { FOffsetX = x; FOffsetY = y; }
    void SetStretched(bool on) { FStretched = on; }
    bool Stretched() const { return FStretched; }
    // Sets the frame and asks for the whole widget to be painted.
    void ShowFrame(const TBitmap32* frame);
    // The frame shown changed inside changed only (in the frame's pixels):
    // asks for that part of the widget to be painted (nothing when empty).
    void ShowChanged(const TRect& changed);
    // Where a part of the frame lands on the widget, at the frame's offset
    // or stretched, clipped to the widget; a stretched part is widened to
    // whole widget pixels.
    QRect WidgetRectOf(const TRect& changed) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TBitmap32* FFrame = nullptr;
    int FOffsetX = 0;
    int FOffsetY = 0;
    bool FStretched = false;
    std::unique_ptr<TFrameStats> FStats;  // only when asked for by the environment
};
