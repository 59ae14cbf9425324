// A small control that paints a two-colour gradient along a direction with
// a slight random dither: the installer builder's preview of the setup's
// full-screen background.
#pragma once

#include "Random.h"
#include "TBitmap32.h"

#include <QColor>
#include <QWidget>

class TGradientBar : public QWidget {
    Q_OBJECT
public:
    // 150 x 150; Color1 the palette's button shadow, Color2 its button face.
    explicit TGradientBar(QWidget* parent = nullptr);

    // Percent of the extent over which the colour changes; values of 0 or
    // less are stored as 1.
    int Length() const { return FLength; }
    void SetLength(int percent);
    // Direction of the gradient in degrees: 0 runs from top to bottom, 90
    // from left to right.
    int Direction() const { return FDirection; }
    void SetDirection(int degrees);
    QColor Color1() const { return FColor1; }  // at the start
    void SetColor1(const QColor& color);
    QColor Color2() const { return FColor2; }  // at the end
    void SetColor2(const QColor& color);

    // The dither's generator, seeded from the clock when the bar is made.
    TRandom& RandomGenerator() { return FRandom; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FLength = 75;
    int FDirection = 45;
    QColor FColor1, FColor2;
    TRandom FRandom;
    TBitmap32 FBitmap;  // the gradient as last painted
};

// Paints the gradient into bitmap, sized width x height. A point's position
// along the direction is row x cos(direction) + column x sin(direction); the
// colour moves from color1 to color2 over length percent of the position of
// the bottom-right corner (the extent), then stays color2. Each channel gets
// a random -5 .. +4. When the extent is 0 (the corner lies across the
// direction, or the bitmap is empty) every pixel is color1 with the dither.
void PaintGradient(TBitmap32& bitmap, int width, int height, int length, int direction, TColor32 color1,
                   TColor32 color2, TRandom& random);
