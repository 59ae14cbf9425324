/*
 * Keeps track of which frame the widget paints and where, and decides how much is repainted. All
 * ways of showing go through Show, which records the borrowed pointer, place and size and passes
 * them to the widget. FHeld is the screen's own buffer: Hold and Keep move the shown picture into
 * it, and the next other frame empties it.
 */
#include "FrameScreen.h"

#include "FrameWidget.h"

TFrameScreen::TFrameScreen(QWidget* window) : FWidget(new TFrameWidget(window)) {
    FWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
    FWidget->setFocusPolicy(Qt::NoFocus);
    FitWindow();
}

void TFrameScreen::SetStretched(bool on) {
    FStretched = on;
    FWidget->SetStretched(on);
    FWidget->update();
}

void TFrameScreen::FitWindow() {
    if (QWidget* window = FWidget->parentWidget()) FWidget->setGeometry(window->rect());
}

void TFrameScreen::Show(int x, int y, const TBitmap32* frame, TScreenSize screen, const TRect* changed) {
    if (FStretched) x = y = 0;
    // The old frame is known only by address and recorded size and is not read, since it may be
    // gone already. A matching address with another size still repaints everything.
    const bool same = frame && frame == FShown && x == FX && y == FY && frame->Width() == FShownWidth &&
                      frame->Height() == FShownHeight;
    FShown = frame;
    FX = x;
    FY = y;
    if (frame) {
        FShownWidth = frame->Width();
        FShownHeight = frame->Height();
    }
    // An empty size keeps the screen known before.
    if (screen.Width > 0 && screen.Height > 0) FScreen = screen;
    // A copy no longer shown is not kept: steady play holds no frame of the
    // screen's own.
    if (frame != &FHeld && !FHeld.Empty()) FHeld = TBitmap32();
    FWidget->SetFrame(frame);
    FWidget->SetOffset(x, y);
    if (same && changed)
        FWidget->ShowChanged(*changed);
    else
        FWidget->update();
}

void TFrameScreen::ShowFrame(int x, int y, const TBitmap32& frame, TScreenSize screen) {
    Show(x, y, &frame, screen, nullptr);
}

void TFrameScreen::ShowFrame(int x, int y, const TBitmap32& frame, TScreenSize screen, const TRect& changed) {
    Show(x, y, &frame, screen, &changed);
}

void TFrameScreen::ShowGraphic(int x, int y, const TBitmap32& picture) {
    // A picture that covers the screen from its corner sets the screen's
    // size when none was known yet.
    const TScreenSize screen = FScreen.Width > 0 ? FScreen : TScreenSize{picture.Width(), picture.Height()};
    Show(x, y, &picture, screen, nullptr);
    // Paints before returning, where update would wait for the event loop.
    FWidget->repaint();
}

void TFrameScreen::ShowBlack(TScreenSize screen) { Show(0, 0, nullptr, screen, nullptr); }

// No repaint is requested, because the copy looks the same and stays at the same place.
void TFrameScreen::Hold() {
    if (!FShown || FShown == &FHeld) return;
    FHeld.Assign(*FShown);
    FShown = &FHeld;
    FWidget->SetFrame(&FHeld);
}

void TFrameScreen::Keep(TBitmap32& shownPicture) {
    // Passing the screen's own buffer ends in Hold, which returns at once, and so avoids moving
    // FHeld into itself.
    if (FShown != &shownPicture || &shownPicture == &FHeld) {
        Hold();
        return;
    }
    FHeld = std::move(shownPicture);
    shownPicture = TBitmap32();
    FShown = &FHeld;
    FWidget->SetFrame(&FHeld);
}

// For a size of 800 x 600, a held 800 x 600 picture at (0, 0) is moved out; a 640 x 480 frame at
// (80, 60) is instead drawn onto a new black picture.
TBitmap32 TFrameScreen::TakeShown(TScreenSize size) {
    TBitmap32 shown;
    if (FShown == &FHeld && FX == 0 && FY == 0 && FHeld.Width() == size.Width && FHeld.Height() == size.Height) {
        shown = std::move(FHeld);
    } else {
        shown.SetSize(size.Width, size.Height);
        DrawShown(shown);
    }
    FHeld = TBitmap32();
    FShown = nullptr;
    FWidget->SetFrame(nullptr);
    return shown;
}

void TFrameScreen::DrawShown(TBitmap32& target) const {
    target.Clear(Color32(0, 0, 0));
    if (FShown) FShown->DrawTo(target, FX, FY);
}

// When stretched, black shown after a frame keeps that frame's size; before any frame the result
// has size 0 x 0.
TBitmap32 TFrameScreen::Shown() const {
    TBitmap32 shown;
    if (FStretched)
        shown.SetSize(FShownWidth, FShownHeight);
    else
        shown.SetSize(FScreen.Width, FScreen.Height);
    DrawShown(shown);
    return shown;
}

// The recorded size is used rather than the frame's, so it still answers after black was shown.
TScreenSize TFrameScreen::TransitionSize(TScreenSize screen, TScreenSize next) const {
    if (!FStretched) return screen;
    return FShownWidth > 0 && FShownHeight > 0 ? TScreenSize{FShownWidth, FShownHeight} : next;
}
