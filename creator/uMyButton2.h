// A flat picture button drawn from one picture. The button derives three
// pictures from it: normal (tinted with Color, with a drop shadow when
// Shadow is on), hover (tinted with HoverColor, always shadowed) and pressed
// (tinted like hover, one pixel lower and further right), and shows the one
// that fits the mouse and Down, with an optional centred caption that
// darkens the picture beneath it.
//
// In every picture the colour of its bottom-left pixel is transparent. Parts
// of the source picture that are less than half opaque take that place.
#pragma once

#include "TBitmap32.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

class TMyButton2 : public QWidget {
    Q_OBJECT
public:
    explicit TMyButton2(QWidget* parent = nullptr);

    // The source picture. Setting it sizes the button to the picture plus 2
    // pixels each way (room for the shadow).
    const QImage& Image() const { return FImage; }
    void SetImage(const QImage& picture);
    bool Down() const { return FDown; }
    void SetDown(bool down);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool show);
    QString Caption() const { return FCaption; }
    // "&" marks the accelerator: Alt and that letter click the button.
    void SetCaption(const QString& caption);
    bool Shadow() const { return FShadow; }
    void SetShadow(bool shadow);
    QColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(const QColor& color);
    QColor ShadowBackColor() const { return FShadowBackColor; }
    void SetShadowBackColor(const QColor& color);
    // Tint of the normal picture: the background of the parent unless set.
    QColor Color() const;
    void SetColor(const QColor& color);
    int Intensity() const { return FIntensity; }  // percent
    void SetIntensity(int percent);
    QColor HoverColor() const { return FHoverColor; }
    void SetHoverColor(const QColor& color);
    int HoverIntensity() const { return FHoverIntensity; }  // percent
    void SetHoverIntensity(int percent);

    // The state pictures as last built (empty while there is no picture).
    const TBitmap32& NormalBitmap() const { return FNormal; }
    const TBitmap32& HoverBitmap() const { return FHover; }
    const TBitmap32& PressedBitmap() const { return FPressed; }

signals:
    void clicked();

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
    void BuildStateBitmaps();
    void DrawCaption(QPainter& painter, int dx, int dy);

    QImage FImage;
    bool FDown = false;
    bool FShowCaption = true;
    bool FShadow = true;
    QColor FShadowColor;
    QColor FShadowBackColor = Qt::black;
    QColor FColor;  // invalid: the parent's background
    int FIntensity = 60;
    QColor FHoverColor;
    int FHoverIntensity = 60;
    QString FCaption;
    int FShortcutId = 0;

    TBitmap32 FNormal, FHover, FPressed;
    QImage FNormalImage, FHoverImage, FPressedImage;  // the same with their transparent colour
    bool FMouseInside = false;
    bool FButtonPressed = false;
};

// The colour helpers of the button. Channels are limited to 0..255; the
// fourth byte of the result is 0xFF.
// percent % of c1 and the rest of c2, mixed on the inverted channels.
TColor32 MixColors(TColor32 c1, TColor32 c2, int percent);
// color darkened by percent % of the complement of tint (white changes nothing).
TColor32 TintColor(TColor32 tint, TColor32 color, int percent);
// Tints every pixel that differs from the bottom-left one.
void TintBitmap(TBitmap32& bitmap, TColor32 tint, int percent);
// A two-layer drop shadow under the picture (everything but the bottom-left
// colour), drawn from a mask of the picture: white where the picture is
// transparent, black elsewhere. For the far layer (two pixels down and
// right) the mask's area of its bottom-left colour that holds the centre is
// filled with MixColors(shadowColor, shadowBackColor, 80) (nothing when the
// centre has another colour), and the mask drawn with its bottom-left
// colour transparent; then the same for the near layer (one pixel, the 60 %
// mix); the picture goes over both. So a picture over its centre casts a
// black shadow.
void AddShadow(TBitmap32& bitmap, TColor32 shadowColor, TColor32 shadowBackColor);
