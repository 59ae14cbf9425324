// Small controls of the studio's left panel: the pair of arrow buttons that
// steps a slider by one, a slider with one mark at a chosen value, and the
// pen-size sample.
#pragma once

#include <QSlider>
#include <QWidget>

class QLabel;
class QToolButton;

// Names a control after the label beside it, as assistive technology
// announces it: the label becomes the control's buddy and its text (a line
// break read as a space) the control's accessible name.
void NameAfterLabel(QLabel* label, QWidget* control);

// Two small arrow buttons side by side: the left one steps its slider down
// by one, the right one up by one (the slider's own change handler runs).
class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QSlider* slider, QWidget* parent = nullptr);
    QSlider* Slider() const { return FSlider; }
    // The two buttons' accessible names, after the slider's name.
    void NameAfter(const QString& name);
    QToolButton* btnLeft = nullptr;
    QToolButton* btnRight = nullptr;

private:
    void Step(int delta);
    QSlider* FSlider;
};

// A horizontal slider that draws one tick mark under one value.
class TMarkedSlider : public QSlider {
    Q_OBJECT
public:
    explicit TMarkedSlider(QWidget* parent = nullptr);
    // The value marked; -1 for no mark.
    void SetMark(int value);
    int Mark() const { return FMark; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FMark = -1;
};

// The pen-size sample: a white square of 120 x 120 with a black disc of
// diameter 4 x the pen size in its middle.
class TPenSizeSample : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 120;
    explicit TPenSizeSample(QWidget* parent = nullptr);
    void SetPenSize(int size);
    int Diameter() const { return 4 * FPenSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FPenSize = 0;
};
