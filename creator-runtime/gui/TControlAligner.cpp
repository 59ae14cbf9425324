/*
 * Lays out the children of a container, either when called directly or through an event filter
 * when a watched container is resized. One pass places the anchored children and groups the
 * aligned ones by edge; a second lets each group cut its strip off the remaining area. Realign
 * then descends into the children. Nothing is remembered between runs: the inputs are the designed
 * bounds and the current geometry.
 */
#include "TControlAligner.h"

#include "TDesignedControl.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

struct TAligned {
    QWidget* Widget;
    TDesignedControl* Control;
};

// A designed control may reserve part of itself, so it is asked for its area; a plain Qt widget
// offers its whole rectangle.
QRect ChildAreaOf(QWidget* container) {
    if (TDesignedControl* c = DesignedControl(container)) return c->ChildArea();
    return container->rect();
}

// The anchored place of a control that is not aligned.
QRect Anchored(const TDesignedControl& c, const QSize& area) {
    // Starts from the designed bounds, not the current ones, so rounding and clamping do not add
    // up over many resizes.
    const QRect& d = c.DesignedBounds;
    const int dw = area.width() - c.DesignedParentSize.width();
    const int dh = area.height() - c.DesignedParentSize.height();
    int left = d.left(), width = d.width(), top = d.top(), height = d.height();
    const bool l = c.Anchors & akLeft, r = c.Anchors & akRight, t = c.Anchors & akTop, b = c.Anchors & akBottom;
    // With a parent designed 200 wide and now 260, dw is 60. A control at left 10, width 50
    // becomes 110 wide when anchored on both sides, moves to 70 with only the right anchor, and to
    // 40 with neither.
    if (l && r)
        width = std::max(0, width + dw);
    else if (r)
        left += dw;
    else if (!l)
        left += dw / 2;
    if (t && b)
        height = std::max(0, height + dh);
    else if (b)
        top += dh;
    else if (!t)
        top += dh / 2;
    return QRect(left, top, width, height);
}

}  // namespace

void TControlAligner::Watch(QWidget* container) { container->installEventFilter(this); }

bool TControlAligner::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched->isWidgetType()) Realign(static_cast<QWidget*>(watched));
    // The event is passed on, so the container still handles its own resize.
    return QObject::eventFilter(watched, event);
}

void TControlAligner::Realign(QWidget* container) {
    QRect area = ChildAreaOf(container);
    // Anchored controls are measured against the whole area, not against what the aligned ones
    // leave.
    const QSize areaSize = area.size();
    std::vector<TAligned> byAlign[5];
    std::vector<QWidget*> placed;
    for (QObject* o : container->children()) {
        if (!o->isWidgetType()) continue;
        auto* w = static_cast<QWidget*>(o);
        // A child that is a window of its own has its own place on the screen.
        if (w->isWindow()) continue;
        placed.push_back(w);  // its own children are placed after it (tab pages sit inside Qt's own widgets)
        TDesignedControl* c = DesignedControl(w);
        if (!c) continue;
        switch (c->Align) {
            case TAlign::Top: byAlign[0].push_back({w, c}); break;
            case TAlign::Bottom: byAlign[1].push_back({w, c}); break;
            case TAlign::Left: byAlign[2].push_back({w, c}); break;
            case TAlign::Right: byAlign[3].push_back({w, c}); break;
            case TAlign::Client: byAlign[4].push_back({w, c}); break;
            case TAlign::None:
                // Anchored to the left and top it stays where it is.
                if (c->Anchors != (akLeft | akTop) && c->DesignedParentSize.isValid()) {
                    const QRect r = Anchored(*c, areaSize);
                    if (r != w->geometry()) w->setGeometry(r);
                }
                break;
            case TAlign::Custom: break;
        }
    }
    // Top ones by their top, bottom ones lowest first, left ones by their
    // left, right ones rightmost first; equal places keep creation order.
    const auto sortBy = [](std::vector<TAligned>& v, auto key) {
        std::stable_sort(v.begin(), v.end(), [&](const TAligned& a, const TAligned& b) { return key(a) < key(b); });
    };
    sortBy(byAlign[0], [](const TAligned& a) { return a.Widget->y(); });
    // Negated so that the lowest edge sorts first: bottoms at 100 and 80 give -100 and -80.
    sortBy(byAlign[1], [](const TAligned& a) { return -(a.Widget->y() + a.Widget->height()); });
    sortBy(byAlign[2], [](const TAligned& a) { return a.Widget->x(); });
    sortBy(byAlign[3], [](const TAligned& a) { return -(a.Widget->x() + a.Widget->width()); });
    for (int kind = 0; kind < 5; ++kind) {
        for (const TAligned& a : byAlign[kind]) {
            // isHidden() is false for a child that is invisible only because its window is not
            // shown yet, so a layout before showing works.
            if (a.Widget->isHidden()) continue;
            const int h = a.Widget->height(), w = a.Widget->width();
            QRect r;
            switch (kind) {
                case 0:
                    r = QRect(area.left(), area.top(), area.width(), h);
                    area.setTop(area.top() + h);
                    break;
                case 1:
                    // QRect's bottom() is the last row inside: in an area of rows 0 to 99, a
                    // control 20 high starts at 80 and leaves 0 to 79. The right edge below works
                    // the same way.
                    r = QRect(area.left(), area.bottom() + 1 - h, area.width(), h);
                    area.setBottom(area.bottom() - h);
                    break;
                case 2:
                    r = QRect(area.left(), area.top(), w, area.height());
                    area.setLeft(area.left() + w);
                    break;
                case 3:
                    r = QRect(area.right() + 1 - w, area.top(), w, area.height());
                    area.setRight(area.right() - w);
                    break;
                // The area is not reduced here, so several Client controls get the same rectangle
                // and overlap.
                default: r = area; break;
            }
            // Once the strips have used up the area, its size can be negative.
            r.setWidth(std::max(0, r.width()));
            r.setHeight(std::max(0, r.height()));
            if (r != a.Widget->geometry()) a.Widget->setGeometry(r);
        }
    }
    // Done for every child, because one whose size did not change gets no resize event, though its
    // own children may still need placing.
    for (QWidget* w : placed) Realign(w);
}
