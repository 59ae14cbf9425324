/*
 * Paints icons from plain shapes at run time, so no picture files are loaded. Draw starts with a
 * transparent pixmap, branches on the requested kind and paints onto it; the landscape, the badge
 * and the arrow are helpers that work on the same painter, because several kinds share them.
 * Helpers leave their own pen and brush set, so code that follows one must choose its own again.
 * No finished icon is kept: each request paints a new one.
 */
#include "FScrConfig_Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <QPixmap>

namespace {

// The shapes below use fixed coordinates on a 32 x 32 area, so a new size here would not scale
// them.
constexpr int kSize = 32;

const QColor kInk(70, 80, 95);
const QColor kPaper(250, 250, 252);
const QColor kSky(110, 165, 220);
const QColor kWater(40, 110, 175);
const QColor kHill(90, 150, 90);
const QColor kGreen(40, 150, 60);
const QColor kRed(200, 50, 45);

// A small landscape picture in a frame: sky, hill, water.
void DrawPicture(QPainter& p, const QRectF& r) {
    p.setPen(Qt::NoPen);
    p.setBrush(kSky);
    p.drawRect(r);
    QPainterPath hill;
    hill.moveTo(r.left(), r.top() + r.height() * 0.62);
    // The curve reaches only halfway to its control point: the top of the hill lies at 0.41 of the
    // height, not 0.2, and at 0.35 of the width.
    hill.quadTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.2, r.left() + r.width() * 0.7,
                r.top() + r.height() * 0.62);
    hill.closeSubpath();
    p.setBrush(kHill);
    p.drawPath(hill);
    p.setBrush(kWater);
    // The water starts at the foot of the hill and fills the rest, 0.62 + 0.38 = 1.
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.62, r.width(), r.height() * 0.38));
    p.setBrush(QColor(255, 220, 90));
    // Both radii come from the width, so the sun stays round in a picture that is not square.
    p.drawEllipse(QPointF(r.right() - r.width() * 0.22, r.top() + r.height() * 0.25), r.width() * 0.08,
                  r.width() * 0.08);
    // The frame is drawn last so that it covers the edges of the filled areas.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 1.5));
    p.drawRect(r);
}

// A round badge for the lower right corner, with a plus or a minus sign. Its radius of 7 around
// (24, 24) plus half the pen ends at 31.75, just inside the icon.
void DrawBadge(QPainter& p, const QColor& color, bool plus) {
    const QPointF c(24, 24);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(color);
    p.drawEllipse(c, 7, 7);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c.x() - 4, c.y()), QPointF(c.x() + 4, c.y()));
    if (plus) p.drawLine(QPointF(c.x(), c.y() - 4), QPointF(c.x(), c.y() + 4));
}

void DrawArrow(QPainter& p, bool up) {
    QPainterPath path;
    // The down arrow mirrors the up arrow about the middle line at 16, so each pair adds up to 32:
    // 5 and 27, 17 and 15, 27 and 5.
    const double tip = up ? 5 : 27, base = up ? 17 : 15, tail = up ? 27 : 5;
    path.moveTo(16, tip);
    path.lineTo(27, base);
    path.lineTo(20, base);
    path.lineTo(20, tail);
    path.lineTo(12, tail);
    path.lineTo(12, base);
    path.lineTo(5, base);
    path.closeSubpath();
    p.setPen(QPen(QColor(30, 95, 160), 1.2));
    p.setBrush(QColor(80, 150, 215));
    p.drawPath(path);
}

QPixmap Draw(TScrConfigIcon kind) {
    QPixmap pixmap(kSize, kSize);
    // A new pixmap has undefined contents, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    // Declared after the pixmap, the painter is destroyed before it and never outlives what it
    // paints on.
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // There is no default branch: a kind without a case here would give an empty, transparent
    // icon.
    switch (kind) {
        case TScrConfigIcon::Playlist:
            p.setPen(QPen(kInk, 1.5));
            p.setBrush(kPaper);
            p.drawRoundedRect(QRectF(5, 3, 22, 26), 2, 2);
            for (int i = 0; i < 4; ++i) {
                p.setPen(Qt::NoPen);
                p.setBrush(kWater);
                p.drawEllipse(QPointF(10, 9.5 + i * 5.5), 1.8, 1.8);
                p.setPen(QPen(kInk, 1.6));
                p.drawLine(QPointF(14, 9.5 + i * 5.5), QPointF(23, 9.5 + i * 5.5));
            }
            break;
        case TScrConfigIcon::Add:
            DrawPicture(p, QRectF(2, 5, 24, 18));
            // The badge must follow the picture, since it overlaps the picture's lower right
            // corner.
            DrawBadge(p, kGreen, true);
            break;
        case TScrConfigIcon::Remove:
            DrawPicture(p, QRectF(2, 5, 24, 18));
            DrawBadge(p, kRed, false);
            break;
        case TScrConfigIcon::Edit: {
            p.setPen(QPen(kInk, 1.5));
            p.setBrush(kPaper);
            p.drawRect(QRectF(4, 4, 20, 24));
            p.setPen(QPen(QColor(150, 155, 165), 1.4));
            for (int i = 0; i < 4; ++i) p.drawLine(QPointF(8, 10 + i * 4.5), QPointF(19, 10 + i * 4.5));
            p.save();
            // The pencil is drawn upright around its own origin, then turned by 45 degrees and
            // moved. Its point at (0, 9) lands near (15.6, 24.4), so it points to the lower left.
            // The restore afterwards ends the shift and the turn.
            p.translate(22, 18);
            p.rotate(45);
            p.setPen(QPen(QColor(120, 80, 20), 1));
            p.setBrush(QColor(240, 190, 60));
            p.drawRect(QRectF(-3, -12, 6, 16));
            p.setBrush(QColor(240, 200, 170));
            QPainterPath tipPath;
            // The point starts at 4, where the shaft ends (-12 + 16), so the two join without a
            // gap.
            tipPath.moveTo(-3, 4);
            tipPath.lineTo(3, 4);
            tipPath.lineTo(0, 9);
            tipPath.closeSubpath();
            p.drawPath(tipPath);
            p.restore();
            break;
        }
        case TScrConfigIcon::Studio: {
            // A painter's palette.
            QPainterPath palette;
            palette.addEllipse(QRectF(3, 5, 26, 22));
            QPainterPath hole;
            hole.addEllipse(QRectF(17, 17, 6, 5));
            p.setPen(QPen(QColor(120, 85, 45), 1.5));
            p.setBrush(QColor(220, 175, 115));
            // Cutting the hole out of the shape leaves it transparent; painting it in a colour
            // would hide the background behind the icon.
            p.drawPath(palette.subtracted(hole));
            const QColor paints[] = {kRed, QColor(240, 200, 40), kGreen, kWater};
            const QPointF spots[] = {{9, 12}, {15, 9}, {22, 11}, {9, 19}};
            p.setPen(Qt::NoPen);
            // Colours and spots are matched by index, so both arrays need an entry for each of the
            // four rounds.
            for (int i = 0; i < 4; ++i) {
                p.setBrush(paints[i]);
                p.drawEllipse(spots[i], 2.6, 2.6);
            }
            break;
        }
        case TScrConfigIcon::Wallpaper:
            p.setPen(QPen(kInk, 1.5));
            p.setBrush(QColor(60, 65, 75));
            p.drawRoundedRect(QRectF(2, 4, 28, 20), 2, 2);
            // The picture leaves an even border of 2.5 on all sides of the screen.
            DrawPicture(p, QRectF(4.5, 6.5, 23, 15));
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawRect(QRectF(13, 24, 6, 3));
            p.drawRoundedRect(QRectF(9, 27, 14, 2.5), 1, 1);
            break;
        case TScrConfigIcon::Up: DrawArrow(p, true); break;
        case TScrConfigIcon::Down: DrawArrow(p, false); break;
        case TScrConfigIcon::Position: {
            QFont f(QStringLiteral("Tahoma"));
            // A size in pixels keeps the sign the same on every screen; a size in points would
            // grow with the resolution.
            f.setPixelSize(20);
            f.setBold(true);
            p.setFont(f);
            p.setPen(QColor(30, 95, 160));
            p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("#"));
            break;
        }
        case TScrConfigIcon::FullScreen:
            p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            // Each entry is a corner and the direction inwards from it. The one at (27, 5) with
            // (-1, 1) draws lines to (19, 5) and (27, 13) and a diagonal to (21, 11).
            for (const auto& [x, y, dx, dy] : {std::array<int, 4>{5, 5, 1, 1}, std::array<int, 4>{27, 5, -1, 1},
                                               std::array<int, 4>{5, 27, 1, -1}, std::array<int, 4>{27, 27, -1, -1}}) {
                p.drawLine(QPointF(x, y), QPointF(x + dx * 8, y));
                p.drawLine(QPointF(x, y), QPointF(x, y + dy * 8));
                p.drawLine(QPointF(x, y), QPointF(x + dx * 6, y + dy * 6));
            }
            break;
        case TScrConfigIcon::Sound: {
            QPainterPath speaker;
            speaker.moveTo(4, 12);
            speaker.lineTo(10, 12);
            speaker.lineTo(17, 5);
            speaker.lineTo(17, 27);
            speaker.lineTo(10, 20);
            speaker.lineTo(4, 20);
            speaker.closeSubpath();
            p.setPen(QPen(kInk, 1.3));
            p.setBrush(QColor(120, 130, 145));
            p.drawPath(speaker);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kWater, 2, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, from three o'clock and
            // anticlockwise. Starting at -50 and spanning 100, both waves bulge to the right, away
            // from the speaker.
            p.drawArc(QRectF(14, 10, 8, 12), -50 * 16, 100 * 16);
            p.drawArc(QRectF(14, 6, 14, 20), -50 * 16, 100 * 16);
            break;
        }
    }
    return pixmap;
}

}  // namespace

QIcon ScrConfigIcon(TScrConfigIcon kind) { return QIcon(Draw(kind)); }
