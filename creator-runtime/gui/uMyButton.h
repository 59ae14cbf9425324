// The picture button of designed windows: a picture for each look (up,
// down, pointer over, disabled), drawn with its bottom-left colour left out
// when Transparent; system button frames where a picture is missing. Held
// with the left button it reports the press at once and then repeatedly,
// after half a second and then 20 times a second, pausing while the
// pointer is off the button. With AllowDown a click toggles Down.
#pragma once

#include "TDesignedControl.h"
#include "TRepeatTimer.h"
#include "Tick.h"

#include <QImage>
#include <QString>
#include <QWidget>

class TMyButton : public QWidget, public TDesignedControl {
    Q_OBJECT
public:
    static constexpr int kFirstRepeatMs = 500;
    static constexpr int kRepeatMs = 50;

    explicit TMyButton(QWidget* parent = nullptr);
    QWidget* Widget() override { return this; }

    const QImage& ButtonUp() const { return FButtonUp; }
    void SetButtonUp(const QImage& picture);
    const QImage& ButtonDown() const { return FButtonDown; }
    void SetButtonDown(const QImage& picture);
    const QImage& ButtonOver() const { return FButtonOver; }
    void SetButtonOver(const QImage& picture);
    const QImage& ButtonDisable() const { return FButtonDisable; }
    void SetButtonDisable(const QImage& picture);
    // The button takes the size of ButtonUp.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    bool Down() const { return FDown; }
    // Changes Down only while AllowDown is set.
    void SetDown(bool down);
    bool AllowDown() const { return FAllowDown; }
    // Clearing it also releases a held-down button.
    void SetAllowDown(bool allow);
    bool MouseInControl() const { return FMouseInControl; }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool show);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    QString Caption() const { return FCaption; }
    // "&" marks the accelerator: Alt and that letter click the button.
    void SetCaption(const QString& caption);

    // The clock of the repeat timer (tests use a fake one).
    void SetClock(TTickSource clock) { FClock = std::move(clock); }
    // The repeat timer, made at the first press; nullptr before.
    TRepeatTimer* RepeatTimer() const { return FTimer; }

    // The look the button shows now.
    enum class TLook { Up, Down, Over, Disabled };
    TLook Look() const;

signals:
    // At the press (sender: the button) and at each repeat (sender: the
    // repeat timer).
    void mousePressed(QObject* sender);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PointerEntered();
    void PointerLeft();
    void DrawPicture(QPainter& painter, const QImage& picture, const QImage& transparent) const;
    void FitToPicture();

    QImage FButtonUp, FButtonDown, FButtonOver, FButtonDisable;
    // The same with their transparent colour taken out.
    QImage FUpKeyed, FDownKeyed, FOverKeyed, FDisableKeyed;
    bool FAutoSize = true;
    bool FDown = false;
    bool FAllowDown = false;
    bool FMouseInControl = false;
    bool FShowCaption = false;
    bool FTransparent = true;
    QString FCaption;
    int FShortcutId = 0;
    bool FPressed = false;  // the left button held since a press on the button
    TTickSource FClock = GetTickCount64;
    TRepeatTimer* FTimer = nullptr;
};
