#include "FrameWidget.h"

#include "BitmapImage.h"
#include "FrameStats.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

TFrameWidget::TFrameWidget(QWidget* parent) : QWidget(parent), FStats(TFrameStats::FromEnvironment()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

TFrameWidget::~TFrameWidget() = default;

void TFrameWidget::ShowFrame(const TBitmap32* frame) {
    FFrame = frame;
    update();
}

QRect TFrameWidget::WidgetRectOf(const TRect& changed) const {
    if (changed.Width() <= 0 || changed.Height() <= 0) return {};
    if (!FStretched) return QRect(changed.Left + FOffsetX, changed.Top + FOffsetY, changed.Width(), changed.Height()) & rect();
    if (!FFrame || FFrame->Empty()) return rect();
    // Scaled out to whole widget pixels, with one more on each side: the
    // scaled drawing may take a neighbouring column of the frame for a
    // widget pixel at the edge of the part.
    const int64_t fw = FFrame->Width(), fh = FFrame->Height(), ww = width(), wh = height();
    const auto down = [](int64_t v, int64_t to, int64_t from) { return int(v * to / from) - 1; };
    const auto up = [](int64_t v, int64_t to, int64_t from) { return int((v * to + from - 1) / from) + 1; };
    const int x0 = down(changed.Left, ww, fw), x1 = up(changed.Right, ww, fw);
    const int y0 = down(changed.Top, wh, fh), y1 = up(changed.Bottom, wh, fh);
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)) & rect();
}

void TFrameWidget::ShowChanged(const TRect& changed) {
    const QRect r = WidgetRectOf(changed);
    if (!r.isEmpty()) update(r);
}

void TFrameWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QImage image = FFrame ? WrapBitmap(*FFrame) : QImage();
    if (image.isNull()) {
        for (const QRect& r : event->region()) p.fillRect(r, Qt::black);
        return;
    }
    if (FStats) FStats->Count();
    if (FStretched) {
        // The painter is clipped to the part asked for.
        p.drawImage(rect(), image);
        return;
    }
    // Only the part asked for: black around the picture, the picture's own
    // pixels copied opaque from its memory.
    const QRect target(FOffsetX, FOffsetY, image.width(), image.height());
    for (const QRect& r : event->region()) {
        const QRect inside = r & target;
        if (inside != r)
            for (const QRect& around : QRegion(r).subtracted(QRegion(inside))) p.fillRect(around, Qt::black);
        if (!inside.isEmpty()) p.drawImage(inside.topLeft(), image, inside.translated(-target.topLeft()));
    }
}
