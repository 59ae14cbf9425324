// What a full-screen playing window shows: the frame it showed last, kept
// in one buffer that its frame widget paints (through a QImage over the
// buffer's memory). In window drawing the buffer has the screen's size and
// each frame is placed in it; stretched ("DirectX"), the buffer is the frame
// at the size it was rendered at and the widget stretches it over the
// window. The buffer is also the old picture of the next transition: the
// screen cannot be read back on every display.
#pragma once

#include "ScreenSize.h"
#include "TBitmap32.h"

class QWidget;
class TFrameWidget;

class TFrameScreen {
public:
    // Makes the frame widget over the whole of window; pointer and keys
    // still go to the window.
    explicit TFrameScreen(QWidget* window);
    TFrameScreen(const TFrameScreen&) = delete;
    TFrameScreen& operator=(const TFrameScreen&) = delete;

    void SetStretched(bool on);
    bool Stretched() const { return FStretched; }
    // Keeps the widget over the whole window (from the window's resize).
    void FitWindow();

    // A frame, painted at the next paint: stretched, the frame as it is;
    // else placed at (x, y) on a screen-sized buffer (cut at its edges;
    // black where no frame was ever drawn).
    void ShowFrame(int x, int y, const TBitmap32& frame, TScreenSize screen);
    // A picture painted at once (a transition step, timed with its
    // painting): the whole buffer when it is drawn at (0, 0) with the
    // buffer's size (or stretched, or nothing shown yet), else placed.
    void ShowGraphic(int x, int y, const TBitmap32& picture);
    // Black all over, painted at the next paint (window drawing: at the
    // screen's size; stretched: at the size shown).
    void ShowBlack(TScreenSize screen);

    const TBitmap32& Shown() const { return FBuffer; }
    // The size a transition from the frame shown works at: the screen's in
    // window drawing; stretched, the shown frame's, or the next frame's
    // when nothing was shown yet.
    TScreenSize TransitionSize(TScreenSize screen, TScreenSize next) const;

private:
    void FitScreen(TScreenSize screen);

    TBitmap32 FBuffer;
    TFrameWidget* FWidget = nullptr;
    bool FStretched = false;
};
