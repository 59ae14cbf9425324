// What a full-screen playing window shows, and how it gets there: the frame
// widget paints the frame it is given (the engine's output, a still, a
// transition's work picture) straight from that frame's memory into the
// window's buffer, so a frame is copied once on its way to the window
// system. In window drawing the frame is placed on the black screen (cut at
// the screen's edges); stretched ("DirectX"), it is the frame at the size it
// was rendered at and the widget stretches it over the window.
//
// The frame shown is borrowed. Before it changes for another reason than
// the next frame (a project loaded into the engine, a still loaded, a
// transition's pictures freed, the engine freed), the window calls Hold:
// the screen then keeps a copy of what it shows in a buffer of its own, so
// that a repaint never reads a frame that is changing or gone, and the next
// transition starts from what the user saw.
//
// A frame that changed only in part (the water of a project without
// weather) is shown with the changed rectangle; the widget then repaints
// only that part. A new frame, a new place, a transition step, black, or a
// resize of the window repaints the whole window.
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

    // A frame (borrowed), painted at the next paint: stretched, the frame
    // as it is; else placed at (x, y) on the black screen of the given size.
    // The whole window is repainted.
    void ShowFrame(int x, int y, const TBitmap32& frame, TScreenSize screen);
    // The same, when the frame is the one shown last, at the same place and
    // size, and differs from what was shown only inside changed (frame
    // pixels): only that part is repainted. Anything else repaints the
    // whole window.
    void ShowFrame(int x, int y, const TBitmap32& frame, TScreenSize screen, const TRect& changed);
    // A picture (borrowed: a transition step) placed at (x, y) and painted
    // at once, so that the step is timed with its painting.
    void ShowGraphic(int x, int y, const TBitmap32& picture);
    // Black all over, painted at the next paint (stretched: at the size
    // shown last).
    void ShowBlack(TScreenSize screen);
    // Keeps a copy of what is shown and shows that from now on: call before
    // the frame shown changes or goes for another reason than the next
    // frame. Nothing is copied when the screen shows its own copy or black.
    void Hold();

    // The picture shown is about to go (a transition's last step): the
    // screen takes its pixels over (no copy) and shows them from now on.
    // Any other picture is kept as Hold keeps it.
    void Keep(TBitmap32& shownPicture);

    // What the window shows now, as the old picture of a transition: drawn
    // into target (sized by TransitionSize): in window drawing the frame at
    // its place on black, stretched the frame at (0, 0).
    void DrawShown(TBitmap32& target) const;
    // The same as a picture of the given size, for a transition that shows
    // its first step at once: the screen's own copy is handed over when it
    // is that picture already (no copy), and the screen lets go of what it
    // held (it paints black until something else is shown).
    TBitmap32 TakeShown(TScreenSize size);
    // What the window shows now as one picture: the screen's size in window
    // drawing, the frame's own size stretched.
    TBitmap32 Shown() const;
    // The size a transition from the frame shown works at: the screen's in
    // window drawing; stretched, the shown frame's, or the next frame's when
    // nothing was shown yet.
    TScreenSize TransitionSize(TScreenSize screen, TScreenSize next) const;

    // The frame the widget paints (null: black) and the widget.
    const TBitmap32* ShownFrame() const { return FShown; }
    bool Holding() const { return FShown == &FHeld; }
    TFrameWidget* Widget() const { return FWidget; }

private:
    void Show(int x, int y, const TBitmap32* frame, TScreenSize screen, const TRect* changed);

    TBitmap32 FHeld;  // the copy shown after Hold
    const TBitmap32* FShown = nullptr;
    int FX = 0, FY = 0;
    int FShownWidth = 0, FShownHeight = 0;  // the frame's size when it was shown
    TScreenSize FScreen;                    // window drawing: the screen it was placed on
    TFrameWidget* FWidget = nullptr;
    bool FStretched = false;
};
