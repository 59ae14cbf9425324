/*
 * Paints pictures at the size asked for: banners start from the rendered lake scene and get shade
 * and text on top, while bullets are drawn on a transparent square.
 */
#include "PlayerArt.h"

#include "BitmapImage.h"
#include "SceneArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

void DrawLakePicture(TBitmap32& out, int width, int height) { RenderLakePreview(out, width, height); }

QImage LakePictureImage(int width, int height) {
    TBitmap32 bmp;
    DrawLakePicture(bmp, width, height);
    // The copy owns its pixels, so the returned image does not depend on bmp, which ends with this
    // function.
    return WrapBitmap(bmp).copy();
}

QImage MakeBanner(int width, int height, const QString& title, const QString& subtitle) {
    QImage image = LakePictureImage(width, height).convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The shade runs out at 70% of the width; beyond that the gradient's last, fully transparent
    // colour carries on.
    QLinearGradient shade(0, 0, width * 0.7, 0);
    shade.setColorAt(0.0, QColor(10, 25, 50, 190));
    shade.setColorAt(1.0, QColor(10, 25, 50, 0));
    p.fillRect(image.rect(), shade);

    QFont big("Tahoma");
    big.setPixelSize(std::max(12, height / 4));
    big.setBold(true);
    p.setFont(big);
    p.setPen(Qt::white);
    const int margin = std::max(8, height / 8);
    p.drawText(QRect(margin, margin, width - 2 * margin, height / 2), Qt::AlignLeft | Qt::AlignVCenter, title);
    QFont small("Tahoma");
    // At height 80 the title is 20 px, but 80 / 9 gives 8, so the subtitle takes its minimum of
    // 10.
    small.setPixelSize(std::max(10, height / 9));
    p.setFont(small);
    p.setPen(QColor(225, 235, 250));
    p.drawText(QRect(margin, height / 2 + margin / 2, width - 2 * margin, height / 2 - margin),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, subtitle);
    return image;
}

QImage MakeBullet(int size, QRgb color) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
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
