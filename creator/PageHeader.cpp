/*
 * Paints a title and word-wrapped text on a grey band with a rule along its bottom edge. The
 * setters only store a value and call update, so several changes in a row can end in one paint.
 * paintEvent works out the layout anew from the current size and fonts.
 */
#include "PageHeader.h"

#include <QPainter>

namespace {

const QColor kBand(240, 240, 240);
const QColor kTitle(79, 99, 191);
const QColor kRule(208, 210, 220);
constexpr int kLeft = 14;

}  // namespace

TPageHeader::TPageHeader(QWidget* parent) : QWidget(parent) {}

void TPageHeader::setTitle(const QString& title) {
    FTitle = title;
    update();
}

void TPageHeader::setText(const QString& text) {
    FText = text;
    update();
}

void TPageHeader::setTitlePixelSize(int size) {
    FTitlePixelSize = size;
    update();
}

void TPageHeader::SetRightMargin(int pixels) {
    FRightMargin = pixels;
    update();
}

void TPageHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBand);
    p.setPen(kRule);
    p.drawLine(0, height() - 1, width(), height() - 1);

    QFont title = font();
    title.setPixelSize(FTitlePixelSize);
    title.setBold(true);
    title.setItalic(true);
    p.setFont(title);
    p.setPen(kTitle);
    const int titleHeight = QFontMetrics(title).height();
    const QRect titleRect(kLeft, 8, width() - kLeft - 8 - FRightMargin, titleHeight);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, FTitle);

    p.setFont(font());
    p.setPen(QColor(64, 64, 64));
    // The text follows the title's height. A title 20 pixels high has its bottom at 27, so the
    // text starts at 31 and is height() - 35 high, which leaves 4 pixels free below.
    const QRect textRect(kLeft + 8, titleRect.bottom() + 4, width() - kLeft - 16 - FRightMargin,
                         height() - titleRect.bottom() - 8);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, FText);
}
