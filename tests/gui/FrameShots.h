// Screenshots of a playing window as the window system holds it (what its
// painting left in the window's buffer), the parts its frame widget was
// asked to paint, and where two screenshots differ.
#pragma once

#include "BitmapImage.h"
#include "FrameWidget.h"
#include "TBitmap32.h"

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QWidget>

inline TBitmap32 Screenshot(QWidget& window) {
    TBitmap32 shot;
    ImageToBitmap(window.screen()->grabWindow(window.winId()).toImage(), shot);
    return shot;
}

// Collects the region of every paint the widget gets.
class TPaintRecorder : public QObject {
public:
    explicit TPaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QRegion Painted;
    int Paints = 0;
    void Clear() {
        Painted = QRegion();
        Paints = 0;
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            Painted += static_cast<QPaintEvent*>(e)->region();
            ++Paints;
        }
        return false;
    }
};

// Pixels that differ between two screenshots inside and outside a rectangle.
struct TShotDiff {
    int Inside = 0, Outside = 0;
};
inline TShotDiff DiffShots(const TBitmap32& a, const TBitmap32& b, const QRect& r) {
    TShotDiff d;
    for (int y = 0; y < a.Height() && y < b.Height(); ++y)
        for (int x = 0; x < a.Width() && x < b.Width(); ++x) {
            if ((a.Pixel(x, y) & 0xFFFFFF) == (b.Pixel(x, y) & 0xFFFFFF)) continue;
            ++(r.contains(x, y) ? d.Inside : d.Outside);
        }
    return d;
}

// Pixels of a screenshot outside the rectangle r that are not the picture
// placed at (px, py) (black around it).
inline int NotThePicture(const TBitmap32& shot, const TBitmap32& picture, int px, int py, const QRect& r) {
    int n = 0;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            if (r.contains(x, y)) continue;
            const int fx = x - px, fy = y - py;
            const bool onPicture = fx >= 0 && fy >= 0 && fx < picture.Width() && fy < picture.Height();
            const TColor32 expected = onPicture ? picture.Pixel(fx, fy) : 0;
            n += (shot.Pixel(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF);
        }
    return n;
}
