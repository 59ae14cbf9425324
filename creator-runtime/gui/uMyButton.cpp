/*
 * Tracks whether the pointer is over the button and whether a press is held, and works out the
 * look from these two, Down and the enabled state at each paint. Mouse events change that state
 * and start or stop the repeat timer; a release over the button, or its shortcut, ends in Click.
 * Each picture setter also stores a keyed copy of its picture, so painting only has to pick one of
 * the two.
 */
#include "uMyButton.h"

#include "TImage.h"

#include <QEnterEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <qdrawutil.h>

TMyButton::TMyButton(QWidget* parent) : QWidget(parent) {}

void TMyButton::SetButtonUp(const QImage& picture) {
    FButtonUp = picture;
    FUpKeyed = WithTransparentCorner(picture);
    // Only ButtonUp decides the size; the other pictures are drawn at their own size and never
    // resize the button.
    FitToPicture();
    update();
}

void TMyButton::SetButtonDown(const QImage& picture) {
    FButtonDown = picture;
    FDownKeyed = WithTransparentCorner(picture);
    update();
}

void TMyButton::SetButtonOver(const QImage& picture) {
    FButtonOver = picture;
    FOverKeyed = WithTransparentCorner(picture);
    update();
}

void TMyButton::SetButtonDisable(const QImage& picture) {
    FButtonDisable = picture;
    FDisableKeyed = WithTransparentCorner(picture);
    update();
}

void TMyButton::SetAutoSize(bool autoSize) {
    FAutoSize = autoSize;
    FitToPicture();
    update();
}

void TMyButton::FitToPicture() {
    if (FAutoSize && !FButtonUp.isNull()) resize(FButtonUp.size());
}

void TMyButton::SetDown(bool down) {
    if (!FAllowDown || down == FDown) return;
    FDown = down;
    update();
}

void TMyButton::SetAllowDown(bool allow) {
    FAllowDown = allow;
    if (!allow && FDown) {
        FDown = false;
        update();
    }
}

void TMyButton::SetShowCaption(bool show) {
    FShowCaption = show;
    update();
}

void TMyButton::SetTransparent(bool transparent) {
    FTransparent = transparent;
    update();
}

void TMyButton::SetCaption(const QString& caption) {
    FCaption = caption;
    // The old shortcut is given back first, or the accelerator of the previous caption would stay
    // grabbed. An id of 0 means none is held; a caption such as "&Open" grabs Alt+O.
    if (FShortcutId != 0) releaseShortcut(FShortcutId);
    const QKeySequence accelerator = QKeySequence::mnemonic(caption);
    FShortcutId = accelerator.isEmpty() ? 0 : grabShortcut(accelerator);
    update();
}

TMyButton::TLook TMyButton::Look() const {
    if (!isEnabled()) return TLook::Disabled;
    // The order of these tests is the precedence. A held press dragged off the button shows Up
    // again, unless FDown keeps it down, and dragging back shows Down.
    if (FDown || (FMouseInControl && FPressed)) return TLook::Down;
    if (FMouseInControl) return TLook::Over;
    return TLook::Up;
}

void TMyButton::DrawPicture(QPainter& painter, const QImage& picture, const QImage& transparent) const {
    painter.drawImage(0, 0, FTransparent ? transparent : picture);
}

void TMyButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TLook look = Look();
    switch (look) {
        case TLook::Disabled:
            if (!FButtonDisable.isNull())
                DrawPicture(painter, FButtonDisable, FDisableKeyed);
            else
                qDrawWinButton(&painter, rect(), palette(), false);
            return;  // no caption on a disabled button
        case TLook::Up:
            if (!FButtonUp.isNull())
                DrawPicture(painter, FButtonUp, FUpKeyed);
            else
                qDrawWinButton(&painter, rect(), palette(), false);
            break;
        case TLook::Down:
            if (!FButtonDown.isNull())
                DrawPicture(painter, FButtonDown, FDownKeyed);
            else if (!FButtonUp.isNull())
                DrawPicture(painter, FButtonUp, FUpKeyed);
            else
                qDrawShadeRect(&painter, rect(), palette(), true, 1);
            break;
        case TLook::Over:
            if (!FButtonOver.isNull())
                DrawPicture(painter, FButtonOver, FOverKeyed);
            else if (!FButtonUp.isNull())
                DrawPicture(painter, FButtonUp, FUpKeyed);
            else
                qDrawWinButton(&painter, rect(), palette(), false);
            break;
    }
    if (!FShowCaption) return;
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, FCaption);
}

void TMyButton::PointerEntered() {
    // mouseMoveEvent calls this for each move inside a held button, so the guard lets only the
    // crossing of the edge start the timer.
    if (FMouseInControl) return;
    // Coming back with the button held resumes the repeats. The interval is not set again: it is
    // still kFirstRepeatMs if no repeat has come yet, else kRepeatMs.
    if (FPressed && FTimer) FTimer->Start();
    FMouseInControl = true;
    update();
}

void TMyButton::PointerLeft() {
    if (!FMouseInControl) return;
    if (FTimer) FTimer->Stop();
    FMouseInControl = false;
    update();
}

void TMyButton::enterEvent(QEnterEvent*) { PointerEntered(); }

void TMyButton::leaveEvent(QEvent*) {
    // While the button is held the pointer's moves decide (the press keeps
    // the mouse); Qt's own leave comes at the release.
    if (!FPressed) PointerLeft();
}

void TMyButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    FMouseInControl = true;
    if (!FPressed) {
        if (!FTimer) {
            FTimer = new TRepeatTimer(FClock, this);
            // The first tick shortens the interval for the ones that follow: a press at 0 ms is
            // reported at once, then at about 500, 550 and 600 ms.
            FTimer->OnTimer = [this] {
                FTimer->SetInterval(kRepeatMs);
                emit mousePressed(FTimer);
            };
        }
        FTimer->SetInterval(kFirstRepeatMs);
        FTimer->Start();
        // This report goes out before FPressed is set, so a directly connected handler that asks
        // for Look gets Over, or Down when FDown is set.
        emit mousePressed(this);
        FPressed = true;
        update();
    }
}

void TMyButton::mouseMoveEvent(QMouseEvent* event) {
    // Without a held press the enter and leave events track the pointer, so plain hovering is
    // ignored here.
    if (!FPressed) return;
    if (rect().contains(event->position().toPoint()))
        PointerEntered();
    else
        PointerLeft();
}

void TMyButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !FPressed) return;
    if (FTimer) FTimer->Stop();
    if (FAllowDown) FDown = !FDown;
    FPressed = false;
    const bool over = rect().contains(event->position().toPoint());
    // leaveEvent does nothing while the button is held, so a release outside settles the pointer
    // state here.
    if (!over) PointerLeft();
    update();
    // Click comes last so that its handlers find the timer stopped, the press ended and Down
    // already toggled.
    if (over) Click();
}

bool TMyButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (shortcut->shortcutId() == FShortcutId && isEnabled() && isVisible()) Click();
        // The event counts as handled even when the button is disabled or hidden and does not
        // click.
        return true;
    }
    return QWidget::event(event);
}

void TMyButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}
