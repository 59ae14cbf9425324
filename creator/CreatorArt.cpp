/*
 * Paints the logo, a desktop preview and a wizard preview, each into a fresh QImage returned by
 * value. The public functions own the image and its painter, while the helpers paint into a
 * rectangle or position handed to them. PaintLakeScene is common to all three pictures; the wizard
 * reaches it through PaintMarkedPicture. Most measures are fractions of the requested size, with
 * qMax floors for parts that would vanish in a small picture. PaintLakeScene restores the painter
 * state, but the other helpers leave their pen and brush set, so callers must choose their own
 * before drawing on.
 */
#include "CreatorArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// The lake scene of the logo and the wizard pictures inside rect: sky,
// sun, hills and water with a few ripples.
void PaintLakeScene(QPainter& p, const QRectF& rect) {
    // The save and restore pair keeps the clip, pen and brush set here from reaching the caller.
    p.save();
    // The sun is sized from the height, so a narrow rect cannot hold it: at 60 x 120 its centre is
    // at x 40.8 with radius 26.4, reaching 67.2. The clip cuts that off.
    p.setClipRect(rect);
    const qreal w = rect.width(), h = rect.height();
    // Sky and hills end on this line and the water starts on it: with top 0 and height 100 it lies
    // at 58.
    const qreal horizon = rect.top() + h * 0.58;

    QLinearGradient sky(rect.topLeft(), QPointF(rect.left(), horizon));
    sky.setColorAt(0, QColor(58, 96, 196));
    sky.setColorAt(0.7, QColor(150, 182, 240));
    sky.setColorAt(1, QColor(255, 214, 150));
    p.fillRect(QRectF(rect.left(), rect.top(), w, horizon - rect.top()), sky);

    QRadialGradient sun(QPointF(rect.left() + w * 0.68, rect.top() + h * 0.36), h * 0.22);
    sun.setColorAt(0, QColor(255, 250, 220));
    sun.setColorAt(0.45, QColor(255, 222, 120));
    // The outer stop repeats the yellow with alpha 0, and the ellipse has the gradient's radius,
    // so the glow fades out exactly at its edge.
    sun.setColorAt(1, QColor(255, 222, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(sun.center(), h * 0.22, h * 0.22);

    QPainterPath hills;
    hills.moveTo(rect.left(), horizon);
    // The two curves join at 48% of the width. The control points only pull the curve, so the
    // crests stay lower than the offsets given here.
    hills.cubicTo(rect.left() + w * 0.18, horizon - h * 0.26, rect.left() + w * 0.34, horizon - h * 0.12,
                  rect.left() + w * 0.48, horizon - h * 0.06);
    hills.cubicTo(rect.left() + w * 0.62, horizon - h * 0.18, rect.left() + w * 0.84, horizon - h * 0.2,
                  rect.right(), horizon - h * 0.04);
    hills.lineTo(rect.right(), horizon);
    hills.closeSubpath();
    p.setBrush(QColor(46, 92, 84));
    p.drawPath(hills);

    QLinearGradient water(QPointF(rect.left(), horizon), rect.bottomLeft());
    water.setColorAt(0, QColor(74, 122, 200));
    water.setColorAt(1, QColor(20, 46, 120));
    p.fillRect(QRectF(rect.left(), horizon, w, rect.bottom() - horizon), water);

    // The sun's reflection and the ripples.
    p.setPen(QPen(QColor(255, 236, 180, 200), qMax<qreal>(1.0, h / 40)));
    // The same 0.68 as the sun's centre; change both together or the reflection no longer lies
    // under the sun.
    const qreal cx = rect.left() + w * 0.68;
    for (int k = 0; k < 4; ++k) {
        // Strokes lie at 18, 40, 62 and 84% of the water's depth, and their half width shrinks
        // from 14% to 6.5% of w.
        const qreal y = horizon + (rect.bottom() - horizon) * (0.18 + 0.22 * k);
        const qreal half = w * (0.14 - 0.025 * k);
        p.drawLine(QPointF(cx - half, y), QPointF(cx + half, y));
    }
    p.setPen(QPen(QColor(190, 214, 250, 150), qMax<qreal>(1.0, h / 60)));
    for (int k = 0; k < 3; ++k) {
        // Depths of 30, 55 and 80% fall between the reflection's strokes. The ripples end at 48%
        // of the width at most, left of the reflection, which begins at 54%.
        const qreal y = horizon + (rect.bottom() - horizon) * (0.3 + 0.25 * k);
        const qreal x = rect.left() + w * (0.1 + 0.08 * k);
        p.drawLine(QPointF(x, y), QPointF(x + w * 0.22, y));
    }
    p.restore();
}

// A window frame with a title bar; returns the client rectangle.
QRectF PaintWindowFrame(QPainter& p, const QRectF& r, const QColor& title) {
    p.setPen(QColor(90, 90, 90));
    p.setBrush(QColor(236, 233, 224));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const qreal bar = qMax<qreal>(5, r.height() / 11);
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, title);
    g.setColorAt(1, title.lighter(160));
    p.fillRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, bar), g);
    // Close box.
    p.fillRect(QRectF(r.right() - bar - 1, r.top() + 2, bar - 2, bar - 2), QColor(200, 70, 60));
    // Leaves one unit of border on each side. A frame 132 high has a bar of 12, so the client area
    // starts at 13 and is 118 high, ending at 131.
    return QRectF(r.left() + 1, r.top() + 1 + bar, r.width() - 2, r.height() - bar - 2);
}

// Grey text lines standing for words.
void PaintTextLines(QPainter& p, qreal x, qreal y, qreal width, int lines, qreal step, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (int k = 0; k < lines; ++k) {
        // The test for every third line comes first, so five lines get 100, 85, 60, 85 and 100% of
        // width, like ragged text.
        const qreal length = width * (k % 3 == 2 ? 0.6 : (k % 2 ? 0.85 : 1.0));
        p.drawRect(QRectF(x, y + k * step, length, qMax<qreal>(1, step * 0.4)));
    }
}

// The Back, Next and Cancel buttons along the bottom of the client area.
void PaintWizardButtons(QPainter& p, const QRectF& client) {
    // WizardPicture repeats this height to find where its large picture must end, one unit above
    // the separator line. Change both together.
    const qreal bh = qMax<qreal>(5, client.height() / 10);
    const qreal bw = client.width() / 6;
    const qreal y = client.bottom() - bh - 3;
    p.setPen(QColor(150, 150, 150));
    p.drawLine(QPointF(client.left(), y - 4), QPointF(client.right(), y - 4));
    p.setPen(QColor(110, 110, 110));
    p.setBrush(QColor(244, 242, 236));
    for (int k = 0; k < 3; ++k) {
        // Counted from the right edge: the last button ends 3 units before it, and the same gap
        // parts the buttons.
        const qreal x = client.right() - (3 - k) * (bw + 3);
        p.drawRoundedRect(QRectF(x, y, bw, bh), 1.5, 1.5);
    }
}

// A marked picture: the lake scene inside a dashed highlight.
void PaintMarkedPicture(QPainter& p, const QRectF& r) {
    PaintLakeScene(p, r);
    // With a brush still set, the rectangle below would be filled and hide the scene.
    p.setBrush(Qt::NoBrush);
    QPen pen(QColor(255, 140, 0), 2, Qt::DashLine);
    p.setPen(pen);
    // Moved in by one, half the pen's width, so the dashes stay inside r.
    p.drawRect(r.adjusted(1, 1, -1, -1));
}

}  // namespace

QImage CreatorLogo(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything translucent is
    // blended in.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // A slightly turned back card, then the picture card in front of it.
    p.setPen(Qt::NoPen);
    // A translucent black card lies under everything as a shadow, 6% right of and below the front
    // card.
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(s * 0.1, s * 0.12, s * 0.86, s * 0.84), s * 0.1, s * 0.1);
    p.save();
    // Rotation turns about the origin, so the origin goes to the image's centre first and the card
    // is given relative to it.
    p.translate(s * 0.5, s * 0.5);
    p.rotate(-8);
    p.setBrush(QColor(250, 250, 255));
    p.drawRoundedRect(QRectF(-s * 0.44, -s * 0.44, s * 0.84, s * 0.84), s * 0.08, s * 0.08);
    p.restore();
    const QRectF card(s * 0.04, s * 0.06, s * 0.86, s * 0.84);
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, s * 0.08, s * 0.08);
    // Leaves a white border of 6%: at size 100 the card is 86 x 84 and the picture 74 x 72.
    const QRectF picture = card.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06);
    QPainterPath clip;
    clip.addRoundedRect(picture, s * 0.04, s * 0.04);
    p.save();
    p.setClipPath(clip);
    PaintLakeScene(p, picture);
    p.restore();
    return image;
}

QImage DesktopPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Integer division comes first: a height of 240 gives a bar of 21, and heights below 99 get
    // the minimum of 8.
    const qreal taskbar = qMax(8, height / 11);
    const QRectF wallpaper(0, 0, width, height - taskbar);
    PaintLakeScene(p, wallpaper);
    // Icons down the left edge.
    const qreal icon = qMax(6, height / 14);
    for (int k = 0; k < 4; ++k) {
        // Rows are two icon heights apart, which leaves room for the label bar under each icon.
        const QRectF r(5, 5 + k * (icon * 2), icon, icon);
        p.setPen(QColor(255, 255, 255, 160));
        p.setBrush(k % 2 ? QColor(240, 214, 110) : QColor(230, 236, 248));
        p.drawRoundedRect(r, 1.5, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 190));
        p.drawRect(QRectF(r.left() - 1, r.bottom() + 2, icon + 2, qMax<qreal>(1, icon / 4)));
    }
    // Task bar with a start button and a clock.
    QLinearGradient bar(QPointF(0, height - taskbar), QPointF(0, height));
    bar.setColorAt(0, QColor(62, 90, 170));
    bar.setColorAt(1, QColor(32, 54, 120));
    p.fillRect(QRectF(0, height - taskbar, width, taskbar), bar);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 160, 80));
    p.drawRoundedRect(QRectF(2, height - taskbar + 1.5, taskbar * 2.6, taskbar - 3), 3, 3);
    p.setBrush(QColor(86, 124, 210));
    // Starts 2.6 bar heights from the right edge and is 2.4 wide, so a small gap remains at the
    // right.
    p.drawRect(QRectF(width - taskbar * 2.6, height - taskbar + 1.5, taskbar * 2.4, taskbar - 3));
    return image;
}

QImage WizardPicture(TWizardPage page, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The frame comes first because everything after it is placed inside the client rectangle it
    // returns.
    const QRectF client = PaintWindowFrame(p, QRectF(0, 0, width, height), QColor(36, 84, 180));
    const QColor text(150, 150, 150);
    if (page == TWizardPage::Welcome) {
        // The large picture takes the left side down to the buttons.
        const qreal buttonsTop = client.bottom() - qMax<qreal>(5, client.height() / 10) - 8;
        p.fillRect(QRectF(client.left(), client.top(), client.width(), buttonsTop - client.top()), Qt::white);
        const QRectF picture(client.left(), client.top(), client.width() * 0.36, buttonsTop - client.top());
        PaintMarkedPicture(p, picture);
        PaintTextLines(p, picture.right() + 6, client.top() + 6, client.right() - picture.right() - 12, 1, 6,
                       QColor(60, 60, 60));
        PaintTextLines(p, picture.right() + 6, client.top() + 16, client.right() - picture.right() - 12, 5, 5, text);
    } else {
        // A white header band with the small picture at its right.
        const qreal header = client.height() * 0.26;
        p.fillRect(QRectF(client.left(), client.top(), client.width(), header), Qt::white);
        p.setPen(QColor(160, 160, 160));
        p.drawLine(QPointF(client.left(), client.top() + header), QPointF(client.right(), client.top() + header));
        // A square with 2 units free above and below: a header of 26 holds a picture of 22.
        const qreal side = header - 4;
        PaintMarkedPicture(p, QRectF(client.right() - side - 3, client.top() + 2, side, side));
        PaintTextLines(p, client.left() + 6, client.top() + 5, client.width() * 0.5, 2, 6, QColor(60, 60, 60));
        PaintTextLines(p, client.left() + 12, client.top() + header + 8, client.width() * 0.7, 5, 5, text);
    }
    PaintWizardButtons(p, client);
    return image;
}
