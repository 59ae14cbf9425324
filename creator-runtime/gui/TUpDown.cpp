/*
 * Keeps a position within a range and mirrors it as text in the associate. Arrow clicks and the
 * filtered Up and Down keys meet in StepBy, which passes its result to SetPosition, where the
 * limits are applied and the text is written.
 */
#include "TUpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // Clicking an arrow leaves the keyboard focus where it was, for instance in the text box.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setFixedWidth(16);
    return button;
}

}  // namespace

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), FUp(ArrowButton(Qt::UpArrow, this)), FDown(ArrowButton(Qt::DownArrow, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FUp);
    layout->addWidget(FDown);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(FUp, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(FDown, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

void TUpDown::SetAssociate(QLineEdit* edit) {
    if (FAssociate) FAssociate->removeEventFilter(this);
    FAssociate = edit;
    if (FAssociate) {
        FAssociate->installEventFilter(this);
        SetPosition(FPosition);
    }
}

void TUpDown::SetRange(int min, int max) {
    FMin = min;
    // A maximum below the minimum is raised to it: 5 and 2 give the range 5 to 5.
    FMax = std::max(min, max);
    SetPosition(FPosition);
}

void TUpDown::SetPosition(int position) {
    FPosition = std::clamp(position, FMin, FMax);
    if (FAssociate) FAssociate->setText(QString::number(FPosition));
}

void TUpDown::StepBy(int delta) {
    bool ok = false;
    const int typed = FAssociate ? FAssociate->text().toInt(&ok) : 0;
    // In a range of 0 to 100, a typed 250 counts as 100, so a step down gives 99. Text that is no
    // integer steps from FPosition.
    SetPosition((ok ? std::clamp(typed, FMin, FMax) : FPosition) + delta);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FAssociate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
            // Keeps the key from the text box itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
