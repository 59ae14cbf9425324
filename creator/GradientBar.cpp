/*
 * Computes a dithered two-colour gradient pixel by pixel and shows it in a widget. Each setter
 * stores its value and repaints at once; paintEvent then recomputes the whole bitmap at the
 * widget's current size. The generator moves on with every channel drawn, so the noise can differ
 * between two paints with the same settings.
 */
#include "GradientBar.h"

#include "BitmapImage.h"
#include "Rounding.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

uint8_t DitheredChannel(int from, int to, double t, TRandom& random) {
    const int dither = random.Random(10);
    const int value = dither + int(RoundHalfEven((to - from) * t + from)) - 5;
    // The clamp comes before the cast because the dither can leave the byte range: a channel of 0
    // with dither 0 gives -5, which would wrap to 251.
    return uint8_t(std::clamp(value, 0, 255));
}

}  // namespace

void PaintGradient(TBitmap32& bitmap, int width, int height, int length, int direction, TColor32 color1,
                   TColor32 color2, TRandom& random) {
    bitmap.SetSize(width, height);
    const double angle = direction * std::numbers::pi / 180.0;
    const double along = std::cos(angle), across = std::sin(angle);
    // For 200 x 100 at 90 degrees and length 75, scale is 0.75 * 200 = 150: column 75 gets t =
    // 0.5, and from column 150 on t stays 1.
    const double scale = length / 100.0 * (height * along + width * across);
    // The corner projected to (nearly) 0: the direction has no extent to spread over.
    const bool flat = std::abs(scale) < 1e-6;
    for (int y = 0; y < bitmap.Height(); ++y) {
        TColor32* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            const double t = flat ? 0.0 : std::clamp((y * along + x * across) / scale, 0.0, 1.0);
            const uint8_t r = DitheredChannel(RedOf(color1), RedOf(color2), t, random);
            const uint8_t g = DitheredChannel(GreenOf(color1), GreenOf(color2), t, random);
            const uint8_t b = DitheredChannel(BlueOf(color1), BlueOf(color2), t, random);
            row[x] = Color32(r, g, b);
        }
    }
}

TGradientBar::TGradientBar(QWidget* parent)
    : QWidget(parent), FColor1(palette().color(QPalette::Dark)), FColor2(palette().color(QPalette::Button)) {
    FRandom.SeedFromClock();
    resize(150, 150);
}

void TGradientBar::SetLength(int percent) {
    // A length of 0 would make the scale 0 and leave the whole bar in the first colour.
    FLength = percent <= 0 ? 1 : percent;
    repaint();
}

void TGradientBar::SetDirection(int degrees) {
    FDirection = degrees;
    repaint();
}

void TGradientBar::SetColor1(const QColor& color) {
    FColor1 = color;
    repaint();
}

void TGradientBar::SetColor2(const QColor& color) {
    FColor2 = color;
    repaint();
}

void TGradientBar::paintEvent(QPaintEvent*) {
    PaintGradient(FBitmap, width(), height(), FLength, FDirection, ToColor32(FColor1), ToColor32(FColor2), FRandom);
    QPainter painter(this);
    painter.drawImage(0, 0, WrapBitmap(FBitmap));
}
