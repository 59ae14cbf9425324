/*
 * Draws the creator's icons and the monitor picture as vector shapes on transparent images. Each
 * public function takes a cleared image from Blank, turns on smoothing with Smooth, and then
 * paints the shape its argument selects. Navigation icons scale with the requested size, while
 * tool and small glyphs use fixed coordinates for 24 and 16 pixels and must be redrawn if those
 * sizes change. Shapes are painted back to front, so the order of the calls decides what covers
 * what. MonitorPicture also reports where its screen lies, so a caller can place a picture there.
 */
#include "CreatorGlyphs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Clears the image because a new QImage holds undefined pixels, which would show wherever a glyph
// paints nothing.
QImage Blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void Smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// A small photograph: white frame, sky, a hill and a sun.
void PaintPhoto(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(96, 104, 128), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    // The gap of 2 forms the white frame: a photo of 17 x 14 has a picture of 13 x 10 inside.
    const QRectF in = r.adjusted(2, 2, -2, -2);
    QLinearGradient sky(in.topLeft(), in.bottomLeft());
    sky.setColorAt(0, QColor(90, 150, 230));
    sky.setColorAt(1, QColor(190, 220, 250));
    p.fillRect(in, sky);
    QPainterPath hill;
    hill.moveTo(in.left(), in.bottom());
    // The outline climbs the left side, runs over two curved crests to the right side and closes
    // along the bottom, so the hill has no gap at the frame.
    hill.lineTo(in.left(), in.top() + in.height() * 0.65);
    hill.quadTo(in.left() + in.width() * 0.35, in.top() + in.height() * 0.25, in.left() + in.width() * 0.7,
                in.top() + in.height() * 0.7);
    hill.quadTo(in.left() + in.width() * 0.85, in.top() + in.height() * 0.55, in.right(), in.top() + in.height() * 0.6);
    hill.lineTo(in.right(), in.bottom());
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 150, 84));
    p.drawPath(hill);
    p.setBrush(QColor(255, 214, 80));
    // Both radii come from the height, which keeps the sun round in photos that are wider than
    // high.
    p.drawEllipse(QPointF(in.right() - in.width() * 0.22, in.top() + in.height() * 0.28), in.height() * 0.14,
                  in.height() * 0.14);
}

// A round badge with a white sign: plus, minus or cross.
enum class TBadge { Plus, Minus, Cross };
// Draws the disc first and the sign over it. All of the sign's measures follow from radius; centre
// and radius must leave room in the image for half of the outline's width as well.
void PaintBadge(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour, TBadge sign) {
    // The white outline sets the badge apart from the photo it overlaps.
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(Qt::white, radius * 0.38, Qt::SolidLine, Qt::RoundCap));
    // Half the length of a plus or minus stroke: radius 6 gives strokes reaching 3 from the
    // centre, drawn about 2.3 wide.
    const qreal a = radius * 0.5;
    switch (sign) {
        case TBadge::Plus:
            p.drawLine(QPointF(centre.x() - a, centre.y()), QPointF(centre.x() + a, centre.y()));
            p.drawLine(QPointF(centre.x(), centre.y() - a), QPointF(centre.x(), centre.y() + a));
            break;
        case TBadge::Minus:
            p.drawLine(QPointF(centre.x() - a, centre.y()), QPointF(centre.x() + a, centre.y()));
            break;
        case TBadge::Cross:
            // A diagonal of 0.8a in x and y is about 1.13a long, so the cross looks nearly as
            // large as the plus.
            p.drawLine(QPointF(centre.x() - a * 0.8, centre.y() - a * 0.8),
                       QPointF(centre.x() + a * 0.8, centre.y() + a * 0.8));
            p.drawLine(QPointF(centre.x() + a * 0.8, centre.y() - a * 0.8),
                       QPointF(centre.x() - a * 0.8, centre.y() + a * 0.8));
            break;
    }
}

// Paints one page's icon into a square of side s starting at the origin, with every position a
// fraction of s. Pages 1 to 5 have their own case; any other number gets the parcel. The pen set
// before the switch serves all cases until one changes it.
void PaintNavIcon(QPainter& p, int page, qreal s) {
    const QColor ink(255, 255, 255, 235);
    const QColor soft(255, 255, 255, 120);
    // The stroke is a fourteenth of the size, 2 at size 28, but at least 1.2 so that small icons
    // keep visible lines.
    QPen pen(ink, qMax<qreal>(1.2, s / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (page) {
        case 1: {  // general: a sheet with written lines
            p.setBrush(soft);
            p.drawRoundedRect(QRectF(s * 0.2, s * 0.1, s * 0.6, s * 0.8), s * 0.06, s * 0.06);
            // Rows at 30, 44, 58 and 72% of the height; the last one stops at 52% instead of 68%,
            // like the end of a paragraph.
            for (int k = 0; k < 4; ++k)
                p.drawLine(QPointF(s * 0.32, s * (0.3 + 0.14 * k)),
                           QPointF(s * (k == 3 ? 0.52 : 0.68), s * (0.3 + 0.14 * k)));
            break;
        }
        case 2: {  // images list: two photographs
            p.setBrush(soft);
            p.drawRect(QRectF(s * 0.08, s * 0.12, s * 0.6, s * 0.46));
            // More opaque than the photograph behind it, so the overlap reads as one lying on top
            // of the other.
            p.setBrush(QColor(255, 255, 255, 200));
            p.drawRect(QRectF(s * 0.3, s * 0.4, s * 0.6, s * 0.46));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(102, 123, 216));
            QPainterPath hill;
            // The ridge stands on a base line just inside the front photograph's lower edge.
            hill.moveTo(s * 0.34, s * 0.82);
            hill.lineTo(s * 0.5, s * 0.6);
            hill.lineTo(s * 0.62, s * 0.72);
            hill.lineTo(s * 0.72, s * 0.62);
            hill.lineTo(s * 0.86, s * 0.82);
            hill.closeSubpath();
            p.drawPath(hill);
            break;
        }
        case 3: {  // settings: three sliders
            for (int k = 0; k < 3; ++k) {
                // The sliders lie at 24, 50 and 76% of the height, with knobs at different places
                // along them.
                const qreal y = s * (0.24 + 0.26 * k);
                p.drawLine(QPointF(s * 0.12, y), QPointF(s * 0.88, y));
                const qreal x = s * (k == 0 ? 0.32 : (k == 1 ? 0.66 : 0.46));
                p.setBrush(QColor(102, 123, 216));
                // Drawn after its line, so the opaque knob covers the part of the line beneath it.
                p.drawEllipse(QPointF(x, y), s * 0.09, s * 0.09);
                p.setBrush(Qt::NoBrush);
            }
            break;
        }
        case 4: {  // user interface: a window with a title bar and a button
            p.setBrush(soft);
            p.drawRoundedRect(QRectF(s * 0.1, s * 0.16, s * 0.8, s * 0.68), s * 0.06, s * 0.06);
            p.drawLine(QPointF(s * 0.1, s * 0.34), QPointF(s * 0.9, s * 0.34));
            p.setBrush(ink);
            p.drawRect(QRectF(s * 0.56, s * 0.62, s * 0.24, s * 0.12));
            break;
        }
        case 5: {  // preview: a screen with a play sign
            p.setBrush(soft);
            p.drawRoundedRect(QRectF(s * 0.08, s * 0.14, s * 0.84, s * 0.56), s * 0.05, s * 0.05);
            // The neck starts at the screen's lower edge, 0.14 + 0.56 = 0.7, and the foot lies
            // just below its end.
            p.drawLine(QPointF(s * 0.5, s * 0.7), QPointF(s * 0.5, s * 0.84));
            p.drawLine(QPointF(s * 0.32, s * 0.86), QPointF(s * 0.68, s * 0.86));
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            QPolygonF play;
            play << QPointF(s * 0.42, s * 0.28) << QPointF(s * 0.62, s * 0.42) << QPointF(s * 0.42, s * 0.56);
            p.drawPolygon(play);
            break;
        }
        default: {  // build: a parcel tied with a ribbon
            p.setBrush(soft);
            p.drawRect(QRectF(s * 0.14, s * 0.36, s * 0.72, s * 0.5));
            // The lid is wider than the box and overlaps its top by 2% of the size, so no gap
            // shows between them.
            p.drawRect(QRectF(s * 0.1, s * 0.22, s * 0.8, s * 0.16));
            p.drawLine(QPointF(s * 0.5, s * 0.22), QPointF(s * 0.5, s * 0.86));
            p.drawEllipse(QRectF(s * 0.32, s * 0.06, s * 0.18, s * 0.16));
            p.drawEllipse(QRectF(s * 0.5, s * 0.06, s * 0.18, s * 0.16));
            break;
        }
    }
}

}  // namespace

QImage NavigationIcon(int page, int size) {
    QImage image = Blank(size, size);
    QPainter p(&image);
    Smooth(p);
    PaintNavIcon(p, page, size);
    return image;
}

QImage ToolGlyph(TToolGlyph glyph) {
    constexpr int kSize = 24;
    QImage image = Blank(kSize, kSize);
    QPainter p(&image);
    Smooth(p);
    switch (glyph) {
        case TToolGlyph::ListView:
            for (int k = 0; k < 4; ++k) {
                // Rows start at 3.5, 8.5, 13.5 and 18.5. Half-pixel positions centre a one-pixel
                // outline on whole pixels, which keeps it sharp under antialiasing.
                const qreal y = 3.5 + 5 * k;
                p.setPen(QPen(QColor(96, 104, 128), 1));
                p.setBrush(QColor(120, 160, 230));
                p.drawRect(QRectF(2.5, y, 5, 4));
                p.setPen(QPen(QColor(70, 78, 96), 1.6, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(10, y + 2), QPointF(k % 2 ? 17 : 21, y + 2));
            }
            break;
        case TToolGlyph::ThumbnailsView:
            // The remainder gives the column and the quotient the row: k = 2 lands at 2.5, 12.5.
            // Cells are 10 apart and photos 9 wide.
            for (int k = 0; k < 4; ++k) PaintPhoto(p, QRectF(2.5 + 10 * (k % 2), 2.5 + 10 * (k / 2), 9, 9));
            break;
        case TToolGlyph::AddImage:
            PaintPhoto(p, QRectF(1.5, 3.5, 17, 14));
            // The disc spans 11 to 23, over the photo's lower right corner and, with its outline,
            // still within the 24 pixels. It must follow the photo to lie on top.
            PaintBadge(p, QPointF(17, 17), 6, QColor(46, 160, 70), TBadge::Plus);
            break;
        case TToolGlyph::RemoveImage:
            PaintPhoto(p, QRectF(1.5, 3.5, 17, 14));
            PaintBadge(p, QPointF(17, 17), 6, QColor(214, 70, 56), TBadge::Minus);
            break;
        case TToolGlyph::ClearImages:
            // The rear photo comes first; the second one, lower and further left, partly covers
            // it.
            PaintPhoto(p, QRectF(4.5, 1.5, 15, 12));
            PaintPhoto(p, QRectF(1.5, 5.5, 15, 12));
            PaintBadge(p, QPointF(17, 17), 6, QColor(214, 70, 56), TBadge::Cross);
            break;
    }
    return image;
}

QImage SmallGlyph(TSmallGlyph glyph) {
    constexpr qreal s = 16;
    QImage image = Blank(int(s), int(s));
    QPainter p(&image);
    Smooth(p);
    const QColor blue(52, 86, 180);
    switch (glyph) {
        case TSmallGlyph::Back:
        case TSmallGlyph::Next: {
            const bool next = glyph == TSmallGlyph::Next;
            QPolygonF arrow;
            // The points describe an arrow to the right with its tip at x 14.
            arrow << QPointF(2, 6) << QPointF(8, 6) << QPointF(8, 2.5) << QPointF(14, 8) << QPointF(8, 13.5)
                  << QPointF(8, 10) << QPointF(2, 10);
            // Back mirrors the same points about the middle: the tip goes from 14 to 16 - 14 = 2
            // and the tail from 2 to 14. The gradient runs from top to bottom, so it suits both
            // directions.
            if (!next)
                for (QPointF& pt : arrow) pt.setX(s - pt.x());
            QLinearGradient g(0, 2, 0, 14);
            g.setColorAt(0, QColor(110, 190, 110));
            g.setColorAt(1, QColor(30, 130, 50));
            p.setPen(QPen(QColor(20, 90, 36), 1));
            p.setBrush(g);
            p.drawPolygon(arrow);
            break;
        }
        case TSmallGlyph::Play: {
            QPolygonF play;
            play << QPointF(4, 2.5) << QPointF(13.5, 8) << QPointF(4, 13.5);
            p.setPen(QPen(QColor(20, 90, 36), 1));
            p.setBrush(QColor(46, 160, 70));
            p.drawPolygon(play);
            break;
        }
        case TSmallGlyph::Stop:
            p.setPen(QPen(QColor(60, 60, 70), 1));
            p.setBrush(QColor(90, 96, 112));
            p.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 1.5, 1.5);
            break;
        case TSmallGlyph::Browse:
        // Both values give the same folder picture.
        case TSmallGlyph::File: {
            p.setPen(QPen(QColor(170, 120, 20), 1));
            p.setBrush(QColor(250, 206, 90));
            QPainterPath folder;
            folder.moveTo(1.5, 4);
            folder.lineTo(6, 4);
            folder.lineTo(7.5, 5.5);
            folder.lineTo(14.5, 5.5);
            folder.lineTo(14.5, 13.5);
            folder.lineTo(1.5, 13.5);
            folder.closeSubpath();
            p.drawPath(folder);
            // The lighter front panel goes over the lower part of the folder and shares its bottom
            // edge, leaving the back and its tab visible above.
            p.setBrush(QColor(255, 226, 130));
            p.drawRect(QRectF(1.5, 7.5, 13, 6));
            break;
        }
        case TSmallGlyph::Help:
        case TSmallGlyph::About: {
            p.setPen(QPen(blue.darker(130), 1));
            p.setBrush(blue);
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            QFont font;
            // A pixel size, unlike a point size, does not depend on the screen's resolution, so
            // the letter keeps fitting the 13-pixel disc.
            font.setPixelSize(11);
            font.setBold(true);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter,
                       glyph == TSmallGlyph::Help ? QStringLiteral("?") : QStringLiteral("i"));
            break;
        }
        case TSmallGlyph::Home: {
            p.setPen(QPen(QColor(150, 40, 30), 1));
            p.setBrush(QColor(210, 70, 50));
            QPolygonF roof;
            // The roof's base and the top of the wall share y 8, and the roof overhangs the wall
            // by 2.5 on each side.
            roof << QPointF(8, 1.5) << QPointF(15, 8) << QPointF(1, 8);
            p.drawPolygon(roof);
            p.setPen(QPen(QColor(120, 110, 100), 1));
            p.setBrush(QColor(245, 238, 220));
            p.drawRect(QRectF(3.5, 8, 9, 6.5));
            p.setBrush(blue);
            p.drawRect(QRectF(7, 10, 3, 4.5));
            break;
        }
    }
    return image;
}

// Works outward from screenSize to the size of the whole image, paints stand, bezel, screen and
// light in that order, and sets screen in the image's pixel coordinates. The argument's former
// value is not read.
QImage MonitorPicture(const QSize& screenSize, QRect& screen) {
    constexpr int kMargin = 10;
    constexpr int kChin = 6;
    constexpr int kStand = 32;
    // A screen of 320 x 240 gives a width of 340, a body height of 266 and a total height of 298.
    const int width = screenSize.width() + 2 * kMargin;
    const int bodyHeight = screenSize.height() + 2 * kMargin + kChin;
    const int height = bodyHeight + kStand;
    QImage image = Blank(width, height);
    QPainter p(&image);
    Smooth(p);
    const QRectF body(0.5, 0.5, width - 1, bodyHeight - 1);
    // The stand: a neck and a foot.
    QLinearGradient metal(0, body.bottom(), 0, height);
    metal.setColorAt(0, QColor(150, 154, 164));
    metal.setColorAt(1, QColor(96, 100, 110));
    p.setPen(QPen(QColor(80, 84, 92), 1));
    p.setBrush(metal);
    // The neck starts 2 above the body's lower edge; the bezel is painted afterwards and hides
    // that end.
    p.drawRect(QRectF(width * 0.42, body.bottom() - 2, width * 0.16, kStand * 0.62));
    p.drawRoundedRect(QRectF(width * 0.22, height - kStand * 0.42, width * 0.56, kStand * 0.38), 4, 4);
    // The bezel.
    QLinearGradient bezel(0, 0, 0, body.bottom());
    bezel.setColorAt(0, QColor(72, 76, 86));
    bezel.setColorAt(1, QColor(36, 38, 44));
    p.setPen(QPen(QColor(24, 26, 30), 1));
    p.setBrush(bezel);
    p.drawRoundedRect(body, 7, 7);
    // The screen, and a small power light below it.
    screen = QRect(QPoint(kMargin, kMargin), screenSize);
    p.fillRect(screen, Qt::black);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 220, 120));
    // Centred in the strip below the screen, which is margin plus chin high: for the 240-high
    // screen, y 258 between 250 and 266.
    p.drawEllipse(QPointF(width - kMargin - 4, bodyHeight - (kMargin + kChin) / 2.0), 1.8, 1.8);
    return image;
}
