/*
 * Draws a caption and, with FAutoSize on, fits the widget to it. Setters that change the text's
 * size call AdjustBounds, which measures the same DisplayText that paintEvent draws, so both agree
 * about ampersands. FCaption keeps the filled-in ampersands as a special character; they are
 * turned into ordinary ones only on the way out.
 */
#include "TLabel.h"

#include "FormValues.h"
#include "uAction.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

TLabel::TLabel(QWidget* parent) : QWidget(parent) {}

void TLabel::SetCaption(const QString& caption) {
    FCaption = caption;
    AdjustBounds();
    update();
}

void TLabel::SetAlignment(Qt::Alignment horizontal) {
    // Vertical bits are dropped here, since FLayout decides the vertical place.
    FAlignment = horizontal & Qt::AlignHorizontal_Mask;
    update();
}

void TLabel::SetLayout(TTextLayout layout) {
    FLayout = layout;
    update();
}

void TLabel::SetAutoSize(bool autoSize) {
    FAutoSize = autoSize;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool wrap) {
    FWordWrap = wrap;
    AdjustBounds();
    update();
}

void TLabel::SetTransparent(bool transparent) {
    FTransparent = transparent;
    update();
}

void TLabel::SetShowAccelChar(bool show) {
    FShowAccelChar = show;
    AdjustBounds();
    update();
}

QString TLabel::Caption() const {
    QString caption = FCaption;
    return caption.replace(QChar(kFilledAmpersand), QLatin1Char('&'));
}

QString TLabel::DisplayText() const {
    QString text = FCaption;
    // Has to come before the filled-in ones are replaced: in the other order their "&&" would be
    // doubled again and show as two.
    if (!FShowAccelChar) text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // An "&" filled in for a placeholder is shown as it is.
    return text.replace(QChar(kFilledAmpersand), QStringLiteral("&&"));
}

int TLabel::TextFlags() const {
    int flags = int(FAlignment) | Qt::TextShowMnemonic | Qt::TextExpandTabs;
    if (FWordWrap) flags |= Qt::TextWordWrap;
    switch (FLayout) {
        case tlTop: flags |= Qt::AlignTop; break;
        case tlCenter: flags |= Qt::AlignVCenter; break;
        case tlBottom: flags |= Qt::AlignBottom; break;
    }
    return flags;
}

void TLabel::AdjustBounds() {
    if (!FAutoSize) return;
    // An empty caption still takes the height of a line.
    const QString text = FCaption.isEmpty() ? QStringLiteral(" ") : DisplayText();
    const QFontMetrics metrics(font());
    // A wrapped label keeps its width and asks only for the height; an unwrapped one asks for
    // both. At least 1 pixel is given, as a width of 0 leaves no room to wrap in.
    const QRect bounds = FWordWrap ? QRect(0, 0, std::max(width(), 1), 0) : QRect(0, 0, 0, 0);
    const QRect needed = metrics.boundingRect(bounds, TextFlags() & ~Qt::AlignHorizontal_Mask & ~Qt::AlignVertical_Mask, text);
    const int w = FWordWrap ? width() : needed.width();
    const int h = needed.height();
    int left = x();
    // Keeps the right edge in place: at x 10 and 80 wide, a text of 50 moves the label to x 40,
    // and the edge stays at 90.
    if (!FWordWrap && FAlignment == Qt::AlignRight) left += width() - w;
    setGeometry(left, y(), w, h);
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!FTransparent) painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setFont(font());
    const QString text = DisplayText();
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));
        painter.drawText(rect(), TextFlags(), text);
        return;
    }
    // Disabled: the text embossed, a light copy one pixel down and right
    // under a shadow-coloured one.
    painter.setPen(ToQColor(clBtnHighlight));
    painter.drawText(rect().translated(1, 1), TextFlags(), text);
    painter.setPen(ToQColor(clBtnShadow));
    painter.drawText(rect(), TextFlags(), text);
}

void TLabel::changeEvent(QEvent* event) {
    // The text's size depends on the font, so a font inherited from the parent also refits the
    // label.
    if (event->type() == QEvent::FontChange) AdjustBounds();
    QWidget::changeEvent(event);
}

void TLabel::mousePressEvent(QMouseEvent* event) { TrackClickPress(event); }

void TLabel::mouseReleaseEvent(QMouseEvent* event) { TrackClickRelease(event); }
