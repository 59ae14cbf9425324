/*
 * Paints the player's artwork in code: a lake scene, a banner with text over that scene, and a
 * round bullet. DrawLakePicture gets the scene from SceneArt.h when that header exists at build
 * time, otherwise from PaintLake. LakePictureImage turns its bitmap into a QImage, and MakeBanner
 * shades that image and writes on it. MakeBullet stands apart, and no state is kept between calls.
 */
#include "PlayerArt.h"

#include "BitmapImage.h"

#if __has_include("SceneArt.h")
#include "SceneArt.h"
#define ORVANE_HAVE_SCENE_ART 1
#endif

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

#ifndef ORVANE_HAVE_SCENE_ART
// A plain painted lake: sky, sun, hills, a far shore of trees and the lake
// mirroring them.
QImage PaintLake(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double horizon = height * 0.55;

    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0.0, QColor(70, 120, 190));
    sky.setColorAt(0.7, QColor(240, 190, 140));
    sky.setColorAt(1.0, QColor(250, 215, 160));
    p.fillRect(QRectF(0, 0, width, horizon), sky);

    QRadialGradient sun(width * 0.68, horizon * 0.72, height * 0.12);
    sun.setColorAt(0.0, QColor(255, 250, 225));
    sun.setColorAt(0.4, QColor(255, 235, 180, 200));
    sun.setColorAt(1.0, QColor(255, 220, 160, 0));
    // Beyond its radius the gradient keeps its last, fully transparent colour, so filling the
    // whole sky leaves no edge around the sun.
    p.fillRect(QRectF(0, 0, width, horizon), sun);

    QPainterPath hills;
    hills.moveTo(0, horizon);
    hills.lineTo(0, horizon * 0.70);
    hills.cubicTo(width * 0.18, horizon * 0.45, width * 0.30, horizon * 0.62, width * 0.45, horizon * 0.58);
    hills.cubicTo(width * 0.60, horizon * 0.52, width * 0.78, horizon * 0.80, width, horizon * 0.66);
    hills.lineTo(width, horizon);
    hills.closeSubpath();
    p.fillPath(hills, QColor(95, 105, 130));

    QPainterPath shore;
    shore.moveTo(0, horizon);
    for (int i = 0; i <= 24; ++i) {
        const double x = width * i / 24.0;
        // (i * 7) % 5 cycles through 0, 2, 4, 1, 3, giving an uneven but repeatable tree line: at
        // height 200 the trees are 7 to 13 pixels tall.
        const double h = height * (0.035 + 0.03 * ((i * 7) % 5) / 4.0);
        shore.lineTo(x, horizon - h);
    }
    shore.lineTo(width, horizon);
    shore.closeSubpath();
    p.fillPath(shore, QColor(40, 70, 50));
    p.end();

    // The lake: the scene above the horizon mirrored and darkened.
    const int top = int(horizon);
    for (int y = top; y < height; ++y) {
        // At height 200 top is 110, so row 110 copies row 109 and row 199 copies row 20. The clamp
        // matters for tiny images: at height 3 the last row would otherwise read row -1.
        const int src = std::max(0, 2 * top - y - 1);
        const double depth = double(y - top) / std::max(1, height - top);
        const QRgb* from = reinterpret_cast<const QRgb*>(image.constScanLine(src));
        QRgb* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double k = 0.72 - 0.25 * depth;
            // The blue gain is the largest, so deeper water turns bluer. White becomes 183 in each
            // channel at depth 0; the falling k outweighs the gains, so no channel passes 255.
            to[x] = qRgb(int(qRed(from[x]) * k + 10 * depth), int(qGreen(from[x]) * k + 25 * depth),
                         int(qBlue(from[x]) * k + 45 * depth));
        }
    }
    return image;
}
#endif

}  // namespace

void DrawLakePicture(TBitmap32& out, int width, int height) {
#ifdef ORVANE_HAVE_SCENE_ART
    RenderLakePreview(out, width, height);
#else
    ImageToBitmap(PaintLake(width, height), out);
#endif
}

QImage LakePictureImage(int width, int height) {
    TBitmap32 bmp;
    DrawLakePicture(bmp, width, height);
    // The deep copy lets the image outlive bmp, which is destroyed on return.
    return WrapBitmap(bmp).copy();
}

QImage MakeBanner(int width, int height, const QString& title, const QString& subtitle) {
    QImage image = LakePictureImage(width, height).convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient shade(0, 0, width * 0.7, 0);
    shade.setColorAt(0.0, QColor(10, 25, 50, 190));
    shade.setColorAt(1.0, QColor(10, 25, 50, 0));
    p.fillRect(image.rect(), shade);

    QFont big("Tahoma");
    // The floors keep text legible on low banners: height 120 gives 30 pixels, while anything
    // under 48 gives 12.
    big.setPixelSize(std::max(12, height / 4));
    big.setBold(true);
    p.setFont(big);
    p.setPen(Qt::white);
    const int margin = std::max(8, height / 8);
    p.drawText(QRect(margin, margin, width - 2 * margin, height / 2), Qt::AlignLeft | Qt::AlignVCenter, title);
    QFont small("Tahoma");
    small.setPixelSize(std::max(10, height / 9));
    p.setFont(small);
    p.setPen(QColor(225, 235, 250));
    p.drawText(QRect(margin, height / 2 + margin / 2, width - 2 * margin, height / 2 - margin),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, subtitle);
    return image;
}

QImage MakeBullet(int size, QRgb color) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the corners outside the circle must be cleared.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(size * 0.35, size * 0.35, size * 0.6);
    g.setColorAt(0.0, QColor(color).lighter(170));
    g.setColorAt(1.0, QColor(color));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    // The half-pixel inset keeps the smoothed edge inside the image.
    p.drawEllipse(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
    return image;
}
