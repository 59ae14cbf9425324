#include "FrameScreen.h"

#include "FrameWidget.h"

TFrameScreen::TFrameScreen(QWidget* window) : FWidget(new TFrameWidget(window)) {
    FWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
    FWidget->setFocusPolicy(Qt::NoFocus);
    FWidget->SetFrame(&FBuffer);
    FitWindow();
}

void TFrameScreen::SetStretched(bool on) {
    FStretched = on;
    FWidget->SetStretched(on);
}

void TFrameScreen::FitWindow() {
    if (QWidget* window = FWidget->parentWidget()) FWidget->setGeometry(window->rect());
}

void TFrameScreen::FitScreen(TScreenSize screen) {
    if (FBuffer.Width() == screen.Width && FBuffer.Height() == screen.Height) return;
    FBuffer.SetSize(screen.Width, screen.Height);
    FBuffer.Clear(Color32(0, 0, 0));
}

void TFrameScreen::ShowFrame(int x, int y, const TBitmap32& frame, TScreenSize screen) {
    if (FStretched) {
        FBuffer.Assign(frame);
    } else {
        FitScreen(screen);
        frame.DrawTo(FBuffer, x, y);
    }
    FWidget->update();
}

void TFrameScreen::ShowGraphic(int x, int y, const TBitmap32& picture) {
    const bool sameSize = picture.Width() == FBuffer.Width() && picture.Height() == FBuffer.Height();
    if (x == 0 && y == 0 && (FStretched || FBuffer.Empty() || sameSize))
        FBuffer.Assign(picture);
    else
        picture.DrawTo(FBuffer, x, y);
    FWidget->repaint();
}

void TFrameScreen::ShowBlack(TScreenSize screen) {
    if (!FStretched) FitScreen(screen);
    FBuffer.Clear(Color32(0, 0, 0));
    FWidget->update();
}

TScreenSize TFrameScreen::TransitionSize(TScreenSize screen, TScreenSize next) const {
    if (!FStretched) return screen;
    return FBuffer.Empty() ? next : TScreenSize{FBuffer.Width(), FBuffer.Height()};
}
