/*
 * Implements three small widgets and a helper that ties a label to its control. The arrow buttons
 * hold no value of their own: they change the slider they were given, whose signals then tell the
 * rest of the program. The marked slider and the pen-size sample store one number each, and
 * setting it requests a repaint that derives the drawing from it.
 */
#include "uPanelWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>

void NameAfterLabel(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    control->setAccessibleName(label->text().simplified());
}

TUpDown::TUpDown(QSlider* slider, QWidget* parent) : QWidget(parent), FSlider(slider) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    btnLeft = new QToolButton(this);
    btnRight = new QToolButton(this);
    btnLeft->setArrowType(Qt::LeftArrow);
    btnRight->setArrowType(Qt::RightArrow);
    for (QToolButton* b : {btnLeft, btnRight}) {
        b->setFixedSize(14, 18);
        b->setAutoRaise(true);
        // A click leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    connect(btnLeft, &QToolButton::clicked, this, [this] { Step(-1); });
    connect(btnRight, &QToolButton::clicked, this, [this] { Step(+1); });
}

void TUpDown::NameAfter(const QString& name) {
    btnLeft->setAccessibleName(QStringLiteral("Decrease ") + name);
    btnRight->setAccessibleName(QStringLiteral("Increase ") + name);
}

// QSlider limits the value to its range, so a step at either end changes nothing and emits no
// valueChanged.
void TUpDown::Step(int delta) { FSlider->setValue(FSlider->value() + delta); }

TMarkedSlider::TMarkedSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void TMarkedSlider::SetMark(int value) {
    FMark = value;
    update();
}

void TMarkedSlider::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    // A mark outside the range is not drawn, which is how -1 hides it on a slider that starts at
    // 0.
    if (FMark < minimum() || FMark > maximum()) return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The handle's centre travels only the groove's width less one handle. With a groove of 100 at
    // 0, a handle of 10 and a range of 0 to 100, mark 50 gives 5 + 45 = 50, right under the handle
    // at that value.
    const int span = groove.width() - handle.width();
    const int x = groove.left() + handle.width() / 2 +
                  QStyle::sliderPositionFromValue(minimum(), maximum(), FMark, span, option.upsideDown);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawLine(x, height() - 4, x, height() - 1);
}

TPenSizeSample::TPenSizeSample(QWidget* parent) : QWidget(parent) { setFixedSize(kSide, kSide); }

void TPenSizeSample::SetPenSize(int size) {
    FPenSize = size;
    update();
}

void TPenSizeSample::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    // An outline would make the disc wider than its diameter.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const int d = Diameter();
    // Pen size 10 gives a diameter of 40 and an offset of 40; above size 30 the offset turns
    // negative and the widget's edge cuts the disc.
    const int at = (kSide - d) / 2;
    painter.drawEllipse(at, at, d, d);
}
